#pragma once
// The firmware-version check hands the version's script to the terminal
// program and reads back its one answer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvini {

// "k4_v" + version + ".script"; nullopt when the version is no plain name
// (it comes from the project file and must not reach another folder).
std::optional<std::string> VersionScriptName(std::string_view firmwareVersion);

// The terminal program's arguments, one per element.
std::vector<std::string> TerminalArguments(std::string_view comPort, std::string_view languagePrefix,
                                           std::string_view scriptPath, unsigned long handle,
                                           std::string_view address);

// The result code of an answer: a decimal number alone (an optional sign,
// at most nine digits). Anything else, a title after the number included,
// is no answer.
std::optional<int> AnswerCode(std::string_view answer);

}  // namespace tarvini
