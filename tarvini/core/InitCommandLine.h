#pragma once
// The command line of tarvini: each option is one argument that begins with
// the option and has at least one character after it ("/j" stands alone);
// the first occurrence counts.

#include <string>
#include <vector>

namespace tarvini {

// What the command line asks to start once the project is open.
enum class StartRun { None, Initialisation, FirmwareCheck };

struct InitCommandLine {
  char language = '\0';  // "/s:"; '\0': the language dialog asks
  bool hidden = false;   // "/w:0"; otherwise shown maximised
  bool hasProject = false;
  std::string projectFile;  // "/p:", one pair of enclosing quotes removed
  // Only with "/p:":
  int controller = 0;             // "/n:", zero-based
  StartRun run = StartRun::None;  // "/f:i" or "/f:f"
  bool noQuestions = false;       // "/j"
};

// The arguments after the program's name.
InitCommandLine ParseInitCommandLine(const std::vector<std::string>& arguments);

// The language prefix: the letter and '_'.
std::string LanguagePrefix(char language);

}  // namespace tarvini
