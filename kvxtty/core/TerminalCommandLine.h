#pragma once
// The terminal's command line as the link and the initialisation program
// start it: each option one argument, recognised by its leading characters
// (case-sensitive), later options replacing earlier ones, other arguments
// ignored. Mode 1 runs the script named by "/file:"; mode 2 runs a script
// generated from a monitor command.

#include <cstdint>
#include <string>
#include <vector>

namespace kvxtty {

namespace TerminalMode {
inline constexpr int kNone = 0;
inline constexpr int kScript = 1;   // "/script"
inline constexpr int kMonitor = 2;  // "/monitor:"
}  // namespace TerminalMode

struct TerminalCommandLine {
  bool commandLineMode = false;  // at least one argument
  std::string portName;          // "COM<n>" for 1 to 128, else empty
  std::string languagePrefix = "d_";
  std::string file;
  std::string firstAddress = "10000";   // hexadecimal text, mode 2
  std::string secondAddress = "4ffff";  // hexadecimal text, mode 2
  int mode = TerminalMode::kNone;
  std::string monitorCommand;
  std::string window = "show";
  std::string controllerAddress = "00";  // decimal text
  std::uint32_t callerHandle = 0;        // "/handle:" read as "%lx"

  bool Hidden() const { return window == "hide"; }
  // String-id offset of the texts: 0 German, 2000 English.
  int LanguageOffset() const { return languagePrefix == "d_" ? 0 : 2000; }
};

// The arguments after the program's name.
TerminalCommandLine ParseTerminalCommandLine(const std::vector<std::string>& arguments);

// The lines of the script that mode 2 runs for the monitor command: "0",
// "1 <port>", "3", the command's line, and "99" (the end). The generic
// monitor command is quoted like every other text argument of a script.
std::vector<std::string> MonitorScript(const TerminalCommandLine& commandLine);

}  // namespace kvxtty
