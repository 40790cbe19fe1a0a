/*
 * Builds the script name and the arguments for the terminal program and turns its answer into a
 * number; the functions share no state.
 */
#include "tarvini/core/FirmwareCheck.h"

#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

std::optional<std::string> VersionScriptName(std::string_view firmwareVersion) {
  const std::string name =
      std::string(kVersionScriptPrefix) + std::string(firmwareVersion) + kVersionScriptSuffix;
  // The whole name is checked, not just the version. Empty needs its own test, since prefix and
  // suffix alone could pass as a plain name.
  if (firmwareVersion.empty() || !platform::fs::isPlainName(name, kTextChars)) return std::nullopt;
  return name;
}

std::vector<std::string> TerminalArguments(std::string_view comPort, std::string_view languagePrefix,
                                           std::string_view scriptPath, unsigned long handle,
                                           std::string_view address) {
  // The handle is written in hexadecimal: 255 becomes "/handle:ff".
  return {"/COM" + std::string(comPort),
          "/language:" + std::string(languagePrefix),
          "/file:" + std::string(scriptPath),
          "/script",
          "/window:hide",
          platform::text::format("/handle:%lx", handle),
          "/kvxadresse:" + std::string(address)};
}

std::optional<int> AnswerCode(std::string_view answer) {
  const std::size_t digitsAt = !answer.empty() && (answer[0] == '-' || answer[0] == '+') ? 1 : 0;
  const std::size_t digits = answer.size() - digitsAt;
  // A sign alone has no digits and is refused. The digit limit keeps the value within int, so
  // strtol cannot overflow; "-12" gives -12.
  if (digits == 0 || digits > kMaxAnswerDigits) return std::nullopt;
  for (std::size_t i = digitsAt; i < answer.size(); ++i)
    if (answer[i] < '0' || answer[i] > '9') return std::nullopt;
  return static_cast<int>(std::strtol(std::string(answer).c_str(), nullptr, 10));
}

}  // namespace tarvini
