/*
 * Picks single values out of a controller's identification text by searching for two-character
 * markers; each lookup searches from the start and shares no state with the others. Case counts,
 * so "@a" and "@A" are different markers.
 */
#include "tarvini/core/Identification.h"

#include "platform/text/Text.h"

namespace tarvini {

int ReportedAddress(std::string_view identification) {
  const std::size_t at = identification.find("@a");
  if (at == std::string_view::npos) return -1;
  return static_cast<int>(platform::text::toLong(identification.substr(at + 2)));
}

std::optional<std::string> ReportedFirmware(std::string_view identification) {
  const std::size_t at = identification.find("@i");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = identification.substr(at + 2);
  // Without a further '@', find gives npos and substr then takes the whole rest.
  return std::string(rest.substr(0, rest.find('@')));
}

int ReportedAxisCount(std::string_view identification) {
  const std::size_t at = identification.find("@A");
  if (at == std::string_view::npos || at + 2 >= identification.size()) return 1;
  // Only one digit is read: "@A12" gives 1.
  const char digit = identification[at + 2];
  return digit >= '0' && digit <= '9' ? digit - '0' : 1;
}

bool FirmwareMatches(std::string_view projectVersion, std::string_view reported) {
  return !projectVersion.empty() && projectVersion == reported;
}

}  // namespace tarvini
