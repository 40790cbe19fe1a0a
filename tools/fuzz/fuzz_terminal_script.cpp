// kvxtty's terminal scripts: the script text (before the separator line)
// run to its end against an engine double whose transfers end with the
// codes and replies the rest of the input gives, one per transfer. Files a
// script names lie in a folder of the scratch area, which is the current
// folder while the harness runs; names with a folder part are skipped, so
// a script never reaches outside it.

#include <unistd.h>

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvxtty/core/TerminalScript.h"
#include "kvxtty/core/TerminalScriptRunner.h"
#include "kvxtty/core/tests/support/ScriptDoubles.h"
#include "platform/msg/ManualClock.h"
#include "platform/testing/FileBytes.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

namespace {

constexpr int kPasses = 400;
constexpr std::int64_t kStepMs = 5000;

// The folder the scripts run in, with a record file and a binary image to name.
const std::string& scriptFolder() {
  static const std::string folder = [] {
    static int argc = 1;
    static char name[] = "fuzz_terminal_script";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    const auto dir = fuzz::scratch().path() / "script";
    std::filesystem::create_directories(dir);
    suite::testing::writeBytes(dir / "a.abs", "S2080A000001020304E3\r\nS804000000FB\r\n");
    suite::testing::writeBytes(dir / "b.bin", std::string(300, '\x5A'));
    if (::chdir(dir.c_str()) != 0) std::abort();
    return dir.string();
  }();
  return folder;
}

bool staysInside(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    bool complete = false;
    for (const std::string& arg : kvxtty::QuotedArguments(line, complete))
      if (arg.find_first_of("/\\") != std::string::npos || arg.find("..") != std::string::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = scriptFolder();
  const std::vector<std::string> parts = fuzz::splitFiles(data, size, 2);
  kvxtty::TerminalScript script;
  script.SetText(parts[0], folder);
  if (!staysInside(script.Lines())) return 0;

  auto replies = std::make_shared<fuzz::InputReader>(reinterpret_cast<const std::uint8_t*>(parts[1].data()),
                                                     parts[1].size());
  kvxtty::testing::ScriptedEngine engine;
  engine.outcome = [replies](const std::string&) {
    const std::uint8_t b = replies->byte();
    return kvxtty::testing::Outcome{b < 200 ? 0 : b - 210, replies->text()};
  };
  kvxtty::testing::RecordingPackets packets;
  kvxtty::testing::RecordingUi ui;
  platform::msg::ManualClock clock{0};
  kvxtty::TerminalScriptRunner runner(engine, ui, packets, &clock);
  runner.SetCommandLine("COM2", "5");
  runner.StartScript(script.Lines(), folder);
  for (int i = 0; i < kPasses && runner.Running(); ++i) {
    QCoreApplication::processEvents();
    if (runner.Running()) clock.advance(kStepMs);
  }
  return 0;
}
