/*
 * Turns the program's arguments into a TerminalCommandLine and, for a monitor command, into the
 * lines of a script. ParseTerminalCommandLine hands each argument to takeOption, which sets the
 * fields of a recognised option and leaves the others as they are. MonitorScript then reads port,
 * file and addresses from the structure, so parsing has to be complete before it is called.
 */
#include "kvxtty/core/TerminalCommandLine.h"

#include <string_view>

#include "platform/text/Text.h"

namespace kvxtty {

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 128;

bool hasPrefix(const std::string& argument, std::string_view prefix) { return argument.starts_with(prefix); }

void takePort(TerminalCommandLine& c, std::string_view digits) {
  long value = 0;
  std::size_t pos = 0;
  // The first character must be a digit, which turns away signs and blanks before the scan. A
  // refused number keeps an earlier port: "/COM3" followed by "/COM200" leaves "COM3".
  if (digits.empty() || digits[0] < '0' || digits[0] > '9' ||
      !platform::text::scanNextLong(digits, pos, value))
    return;
  if (value >= kLowestPort && value <= kHighestPort) c.portName = "COM" + std::to_string(value);
}

// One argument; false when it is no option.
bool takeOption(TerminalCommandLine& c, const std::string& a) {
  if (hasPrefix(a, "/COM")) {
    takePort(c, std::string_view(a).substr(4));
  } else if (hasPrefix(a, "/language:")) {
    // At most two characters are taken, so "/language:e_x" gives "e_".
    c.languagePrefix = a.substr(10, 2);
  } else if (hasPrefix(a, "/file:")) {
    c.file = a.substr(6);
  } else if (hasPrefix(a, "/adr:")) {
    c.firstAddress = a.substr(5);
  } else if (hasPrefix(a, "/adr2:")) {
    c.secondAddress = a.substr(6);
  } else if (hasPrefix(a, "/scrip")) {
    c.mode = TerminalMode::kScript;
  } else if (hasPrefix(a, "/monitor:")) {
    c.mode = TerminalMode::kMonitor;
    c.monitorCommand = a.substr(9);
  } else if (hasPrefix(a, "/window:")) {
    c.window = a.substr(8);
  } else if (hasPrefix(a, "/handle:")) {
    std::uint32_t handle = 0;
    // Scanned into a local first, so an unreadable number keeps the handle set before.
    if (platform::text::scanHex32(std::string_view(a).substr(8), handle)) c.callerHandle = handle;
  } else if (hasPrefix(a, "/kvxadresse:")) {
    c.controllerAddress = a.substr(12);
  } else {
    return false;
  }
  return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

TerminalCommandLine ParseTerminalCommandLine(const std::vector<std::string>& arguments) {
  TerminalCommandLine c;
  c.commandLineMode = !arguments.empty();
  for (const std::string& a : arguments) takeOption(c, a);
  return c;
}

std::vector<std::string> MonitorScript(const TerminalCommandLine& c) {
  std::vector<std::string> lines = {"0", "1 " + c.portName, "3"};
  const std::string& m = c.monitorCommand;
  if (m == "lb") {
    lines.push_back("4 " + quoted(c.file) + " " + c.firstAddress);
    lines.push_back("2");
  } else if (m == "lo") {
    lines.push_back("5 " + quoted(c.file) + " ");
  } else if (m == "lf") {
    lines.push_back("6 " + quoted(c.file) + " " + c.firstAddress + " " + c.secondAddress);
  } else if (m == "du") {
    lines.push_back("8 " + quoted(c.file) + " " + c.firstAddress + " " + c.secondAddress);
  } else {
    // Any other command, even an empty one, is passed on as quoted text instead of being refused.
    lines.push_back("7 " + quoted(m));
  }
  lines.push_back("99");
  return lines;
}

}  // namespace kvxtty
