#pragma once
// A reference to one controller variable: the list element of the
// diagnostics lists, of the recording channels and of the parameter and
// I/O flag requests.

#include <cstdint>
#include <vector>

struct AufzeichnungsKanalDef {
  std::uint32_t identifier = 0;  // catalogue identifier; its low 16 bits travel
  std::uint32_t number = 0;      // variable number or address (I/O flags: bit number from 1)
  std::int8_t axis = -1;         // option value (axis), -1 none; travels as the type byte
  std::uint8_t wordSlot = 0;     // I/O lists: word of the read buffer holding the flag
  double value = 0.0;            // parameters: the value read last
  std::uint32_t bitMask = 0;     // I/O flags: the flag's bit inside its word
  std::uint8_t controller = 0;   // index of the controller in the project
};

// A list as the requests take it; the caller owns the entries.
using KanalDefListe = std::vector<AufzeichnungsKanalDef*>;
