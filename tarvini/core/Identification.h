#pragma once
// What a run reads from a controller's identification text: its station
// ("@a"), its firmware ("@i") and its axis count ("@A").

#include <optional>
#include <string>
#include <string_view>

namespace tarvini {

// The number after the first "@a"; -1 when there is none.
int ReportedAddress(std::string_view identification);
// The text after the first "@i" up to the next "@" marker (or the end);
// nullopt when "@i" is missing.
std::optional<std::string> ReportedFirmware(std::string_view identification);
// The one digit after the first "@A"; 1 when there is none or it is no digit.
int ReportedAxisCount(std::string_view identification);
// The controller runs the project's firmware only when both texts are equal
// as a whole; an empty project version matches nothing.
bool FirmwareMatches(std::string_view projectVersion, std::string_view reported);

}  // namespace tarvini
