// The terminal's command line: a table of argument vectors, and the script
// generated for a monitor command.

#include <gtest/gtest.h>

#include "kvxtty/core/TerminalCommandLine.h"

namespace kvxtty {
namespace {

// Feeds argument vectors to ParseTerminalCommandLine and compares the parsed fields, then has
// MonitorScript turn a parsed line into the numbered lines of a script. The row without arguments
// shows the defaults, and the other rows differ from it in what their options set. An option with
// an unusable value leaves its field as it was. The script test parses once and then exchanges
// only the monitor command.
TEST(TerminalCommandLine, OptionsByPrefixLaterOnesWin) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Addresses stay text as typed, without conversion: the controller address is "00" by default
    // but "0" when given so.
    std::string port, language, file, first, second, window, address;
    int mode;
    // Read as hex without a prefix: "1a2b" gives 0x1A2B.
    std::uint32_t handle;
    // Follows from the language prefix: 0 for "d_" and 2000 for "e_".
    int offset;
  } cases[] = {
      {"none", {}, "", "d_", "", "10000", "4ffff", "show", "00", TerminalMode::kNone, 0, 0},
      {"the link's command line",
       {"/COM3", "/language:e_", "/file:/p/c/BustabelleHolen.script", "/script", "/window:hide",
        "/handle:1a2b", "/kvxadresse:0"},
       "COM3",
       "e_",
       "/p/c/BustabelleHolen.script",
       "10000",
       "4ffff",
       "hide",
       "0",
       TerminalMode::kScript,
       0x1A2B,
       2000},
      {"COM 0 and 129 are ignored",
       {"/COM0", "/COM129"},
       "",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
      {"COM 128, later wins",
       {"/COM2", "/COM128"},
       "COM128",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
      {"no number behind COM",
       {"/COM", "/COMx"},
       "",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
      {"/scriptx is /script",
       {"/scriptx"},
       "",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kScript,
       0,
       0},
      {"/adr2: apart from /adr:",
       {"/adr2:20000", "/adr:a0000"},
       "",
       "d_",
       "",
       "a0000",
       "20000",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
      {"monitor command",
       {"/monitor:du", "/file:x.s28"},
       "",
       "d_",
       "x.s28",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kMonitor,
       0,
       0},
      {"letter case counts",
       {"/com1", "/Script", "/LANGUAGE:e_"},
       "",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
      {"bad handle keeps 0",
       {"/handle:zz"},
       "",
       "d_",
       "",
       "10000",
       "4ffff",
       "show",
       "00",
       TerminalMode::kNone,
       0,
       0},
  };
  // Options are matched by their beginning, so "/scriptx" still counts as "/script". That is why
  // "/adr2:" has to be told apart from "/adr:"; its row gives the second address first, so that a
  // mix-up would show in both fields.
  for (const Case& c : cases) {
    const TerminalCommandLine l = ParseTerminalCommandLine(c.args);
    // One argument is enough, even one that is then ignored such as "/COM0".
    EXPECT_EQ(l.commandLineMode, !c.args.empty()) << c.name;
    EXPECT_EQ(l.portName, c.port) << c.name;
    EXPECT_EQ(l.languagePrefix, c.language) << c.name;
    EXPECT_EQ(l.file, c.file) << c.name;
    EXPECT_EQ(l.firstAddress, c.first) << c.name;
    EXPECT_EQ(l.secondAddress, c.second) << c.name;
    EXPECT_EQ(l.window, c.window) << c.name;
    EXPECT_EQ(l.controllerAddress, c.address) << c.name;
    EXPECT_EQ(l.mode, c.mode) << c.name;
    EXPECT_EQ(l.callerHandle, c.handle) << c.name;
    EXPECT_EQ(l.LanguageOffset(), c.offset) << c.name;
  }
}

TEST(TerminalCommandLine, MonitorScriptsQuoteTheirTextsAndEndWith99) {
  // The file name has a blank in it, so its quotes in the script are what keeps it one text.
  TerminalCommandLine c = ParseTerminalCommandLine({"/COM2", "/file:a b.s28", "/adr:a0000", "/adr2:a0bb3"});
  struct Case {
    const char* command;
    // What stands between the fixed opening and the closing "99". "lb" uses the first address
    // alone and adds a line "2"; "lo" uses no address but keeps the blank behind the file name;
    // "lf" and "du" use both. Other commands, such as "md 10000", are passed on whole, with
    // neither file nor addresses.
    std::vector<std::string> middle;
  } cases[] = {
      {"lb", {"4 \"a b.s28\" a0000", "2"}},  {"lo", {"5 \"a b.s28\" "}},
      {"lf", {"6 \"a b.s28\" a0000 a0bb3"}}, {"du", {"8 \"a b.s28\" a0000 a0bb3"}},
      {"md 10000", {"7 \"md 10000\""}},
  };
  for (const Case& k : cases) {
    c.monitorCommand = k.command;
    // Each script opens with the same three lines, and the second names the port from the command
    // line.
    std::vector<std::string> expected = {"0", "1 COM2", "3"};
    expected.insert(expected.end(), k.middle.begin(), k.middle.end());
    expected.push_back("99");
    EXPECT_EQ(MonitorScript(c), expected) << k.command;
  }
}

}  // namespace
}  // namespace kvxtty
