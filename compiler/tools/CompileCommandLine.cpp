/*
 * Sorts the arguments into the language, table path, options text and module paths of a compile.
 * The loop tries an argument first as a named option, then as a switch, and takes what is left as
 * a module. The checks that need the complete picture, such as whether a module or a table path
 * was given, follow the loop, so the arguments may come in any order.
 */
#include "compiler/tools/CompileCommandLine.h"

#include <filesystem>
#include <string_view>

namespace ostrel::tool {
namespace {

constexpr std::string_view kSwitchLetters = "abdeflmoprswz";
constexpr char kTableBesideModule[] = "/o";

// A longer argument is a path, unless it starts with "/a/".
constexpr std::size_t kLongestSwitch = 7;  // "/defpro"

// "/e", "/w1", "/defpro", "/a/e"; "/opt/prog.ncp" is a path.
bool isSwitch(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '/' || kSwitchLetters.find(arg[1]) == std::string_view::npos) return false;
  // This form has a second slash, which the test below would refuse, so it is accepted first.
  if (arg.starts_with("/a/")) return true;
  // "/opt/prog.ncp" passes the letter test through its "o" but fails here on its 13 characters.
  // For a short one such as "/dev" only the file system can tell: if it exists, it is a path.
  return arg.size() <= kLongestSwitch && arg.find('/', 1) == std::string::npos &&
         !std::filesystem::exists(arg);
}

// Joins with one space: "/e", then "/a/e", then "/l" gives "/a/e /e /l".
void appendOption(std::string& options, const std::string& text) {
  if (text.empty()) return;
  // "/a" must stay in front: it picks the event interface.
  if (text == "/a" || text.starts_with("/a/")) {
    options = text + (options.empty() ? "" : " " + options);
    return;
  }
  options += (options.empty() ? "" : " ") + text;
}

}  // namespace

std::optional<CompileCommand> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CompileCommand c;
  bool appGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valued = a == "--lang" || a == "--app" || a == "--options";
    // Checked once for the three options, so each args[++i] below stays in range.
    if (valued && i + 1 == args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    if (a == "--lang") {
      const std::string& v = args[++i];
      if (v != "d" && v != "e") {
        error = "--lang takes d (German) or e (English)";
        return std::nullopt;
      }
      c.language = v == "d" ? 7 : 9;
    } else if (a == "--app") {
      c.appPath = std::filesystem::absolute(args[++i]).string();
      appGiven = true;
    } else if (a == "--options") {
      appendOption(c.options, args[++i]);
    } else if (a.starts_with("--") || a == "-h") {
      // An empty error text means help was asked for; main then prints the usage to stdout and
      // exits with 0.
      error = a == "--help" || a == "-h" ? std::string() : "unknown option " + a;
      return std::nullopt;
    } else if (isSwitch(a)) {
      appendOption(c.options, a);
    } else {
      c.modules.push_back(std::filesystem::absolute(a).string());
    }
  }
  if (c.modules.empty()) {
    error = "no module given";
    return std::nullopt;
  }
  if (!appGiven) appendOption(c.options, kTableBesideModule);
  return c;
}

std::string usageText() {
  return "usage: ostrel-compile [--lang d|e] [--app <table path>] [--options \"<text>\"] [/<switch>...] "
         "<module>...\n"
         "Compiles NC programs (modules) into one code file beside the first module.\n"
         "  --lang d|e   language of the messages (German, the default, or English)\n"
         "  --app PATH   the syntax table is looked for in the folder of PATH; without it\n"
         "               the table lies beside the first module (<name>.pro, or DEF.PRO with /defpro)\n"
         "  switches     /e error file  /l listing  /p buffer files  /r cross reference\n"
         "               /z debug file  /m mix file  /f rewrite sources with their messages\n"
         "               /w? warnings too  /b no error lines here  /s syntax check only\n"
         "               /defpro table DEF.PRO  /o table beside the module\n"
         "Every output file lies beside the first module, LINK.ERR (with /f) too.\n"
         "Exit code: 0 compiled, 1 compiled with errors, 2 options invalid, 3 not compiled.\n"
         "Ctrl-C stops the compile.\n";
}

}  // namespace ostrel::tool
