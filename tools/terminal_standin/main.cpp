// Plays the terminal program for the link's tests. It checks its command
// line as the link builds it, then acts out the lines of the script named by
// "/file:":
//   port              open the mapped COM port exclusively (the link must
//                     have let it go); failing, send result "98" and end
//   records <file>    send the file (beside the script) as S-records
//   result <text>     send a result text
//   grandchild <text> a process of its own sends the result text
//   silent            wait until ended
//   exit <code>       end at once
//   args <file>       write the arguments, one a line, beside the script
//   linger <ms> <file>  take that long, then write the file beside the
//                     script (a program saving its settings as it ends)
// Exit code 3: the command line is not the link's.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/copydata/CopyData.h"
#include "platform/serial/PortMapping.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr std::uint32_t kResultPacket = 0x03804864;
constexpr std::uint32_t kRecordsPacket = 0x01804864;

struct CommandLine {
  std::string port, script;
  std::uint32_t handle = 0;
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool parse(int argc, char** argv, CommandLine& c) {
  if (argc != 8) return false;
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (!startsWith(a[0], "/COM") || !startsWith(a[1], "/language:") || !startsWith(a[2], "/file:") ||
      a[3] != "/script" || a[4] != "/window:hide" || !startsWith(a[5], "/handle:") || a[6] != "/kvxadresse:0")
    return false;
  c.port = "COM" + a[0].substr(4);
  c.script = a[2].substr(6);
  c.handle = static_cast<std::uint32_t>(std::strtoul(a[5].c_str() + 8, nullptr, 16));
  return c.handle != 0 && !c.script.empty();
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine c;
  if (!parse(argc, argv, c)) return 3;
  using platform::copydata::Send;
  platform::serial::SerialPort port;
  std::ifstream script(c.script);
  std::string line;
  while (std::getline(script, line)) {
    std::istringstream words(line);
    std::string command, rest;
    words >> command;
    std::getline(words >> std::ws, rest);
    if (command == "port") {
      const std::string device = platform::serial::devicePath(c.port, platform::serial::defaultMainIni());
      if (port.open(device, {}, {}) != platform::serial::SerialPort::kOpened) {
        Send(c.handle, kResultPacket, "98");
        return 1;
      }
    } else if (command == "records") {
      Send(c.handle, kRecordsPacket, readAll(folderOf(c.script) + rest));
    } else if (command == "result") {
      Send(c.handle, kResultPacket, rest);
    } else if (command == "grandchild") {
      const pid_t child = ::fork();
      if (child == 0)
        _exit(Send(c.handle, kResultPacket, rest) == platform::copydata::SendResult::Delivered ? 0 : 1);
      if (child > 0) ::waitpid(child, nullptr, 0);
    } else if (command == "silent") {
      for (;;) ::pause();
    } else if (command == "exit") {
      return std::atoi(rest.c_str());
    } else if (command == "linger") {
      std::istringstream parts(rest);
      int ms = 0;
      std::string file;
      parts >> ms >> file;
      ::usleep(static_cast<useconds_t>(ms) * 1000);
      std::ofstream(folderOf(c.script) + file) << "saved\n";
    } else if (command == "args") {
      std::ofstream out(folderOf(c.script) + rest);
      for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
    }
  }
  return 0;
}
