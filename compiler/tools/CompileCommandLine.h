#pragma once
// The command line of ostrel-compile:
//   ostrel-compile [--lang d|e] [--app <table path>] [--options "<text>"]
//                  [/<switch>...] <module>...
// An argument is a compiler switch when it starts with "/" followed by one of
// the switch letters; the switches and --options make the options text.
// Without --app the table is taken beside the first module (switch /o added).

#include <optional>
#include <string>
#include <vector>

namespace ostrel::tool {

struct CompileCommand {
  int language = 7;  // 7 German, 9 English
  std::string appPath;
  std::string options;
  std::vector<std::string> modules;
};

// Nothing when the arguments are wrong; error then says why.
std::optional<CompileCommand> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}  // namespace ostrel::tool
