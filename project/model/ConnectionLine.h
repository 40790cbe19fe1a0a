#pragma once
// The connection line ("Kommunikation" of a controller, "COM" of a type):
// "PEAKPAR", "PEAKUSB" or "IFAK" with two bus-setting tokens and a library
// stem, or a serial line of seven (project file: also six) tokens.

#include <cstddef>
#include <string>

#include "project/model/ProjectRecords.h"

namespace project::model {

struct ConnectionRules {
  bool allowSixSerialTokens = true;  // the project file allows it, the catalogue not
  std::size_t busSettingChars = 256;
  std::size_t stopBitsChars = 1;  // tarvini keeps "1.5"
};

// Fills the fields it could parse; false when the line is not a connection.
bool ParseConnectionLine(const std::string& line, Verbindung& out, const ConnectionRules& rules = {});
// Tokens joined by one blank.
std::string ComposeConnectionLine(const Verbindung& v);

}  // namespace project::model
