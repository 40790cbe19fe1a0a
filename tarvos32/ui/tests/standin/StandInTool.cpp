// A stand-in for tarvini and brixel in tests, copied into a test program
// folder under either name. Both write their arguments, one per line, to
// "<name>.args" beside themselves. As brixel it then sets the controller's
// versions in the project file to $STANDIN_VERSION (default "5_30") and sends
// $STANDIN_RESULT (default "0"; "none" sends nothing) to the "/h:" handle.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/copydata/CopyData.h"
#include "platform/profile/Profile.h"

namespace {

std::string option(const std::vector<std::string>& args, const std::string& name) {
  for (const auto& a : args)
    if (a.rfind(name, 0) == 0) return a.substr(name.size());
  return {};
}

std::string envOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::absolute(argv[0]);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::ofstream out(self.parent_path() / (self.filename().string() + ".args"), std::ios::binary);
  for (const auto& a : args) out << a << '\n';
  out.close();
  if (self.filename() != "brixel") return 0;
  const std::string project = option(args, "/p:");
  const std::string section = "Steuerung" + std::to_string(std::atoi(option(args, "/n:").c_str()) + 1);
  const std::string version = envOr("STANDIN_VERSION", "5_30");
  platform::profile::writeString(project, section, "SW-VersionsNr.", version);
  platform::profile::writeString(project, section, "Hauptvers", version);
  const std::string result = envOr("STANDIN_RESULT", "0");
  if (result == "none") return 0;
  const auto handle = static_cast<std::uint32_t>(std::strtoul(option(args, "/h:").c_str(), nullptr, 16));
  platform::copydata::Send(handle, 0x03834864, result);
  return 0;
}
