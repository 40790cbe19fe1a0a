#pragma once
// What the simulated controller holds and what it has been told.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools::kvxsim {

struct SimState {
  std::uint8_t station = 1;

  // "SX": the character after the echo, then the status bytes as nibble pairs.
  char statusMarker = '0';
  std::vector<std::uint8_t> statusBytes = std::vector<std::uint8_t>(12, 0);

  // "PK": the identification items behind the echoed "PK".
  std::string identification = "@tKVX40-2@v0300@i0301@p20240101@NAXIS1@A1@n0@z011";

  // "BZ": '1' with the line numbers, anything else for "no line".
  bool ncLineAvailable = true;
  std::vector<std::uint16_t> ncLines = {0};

  // "MK": answers by command; commands not listed are echoed.
  std::map<std::string, std::string> monitorAnswers;

  // "sb": the last rate digit and mode received.
  char baudDigit = 0;
  char baudMode = 0;
  int baudChanges = 0;

  int resets = 0;                          // "!!" received
  std::vector<std::string> telegrams;      // every telegram text taken, in order
  int polls = 0;                           // polls addressed to this station
};

}  // namespace tools::kvxsim
