#pragma once
// A program of the program folder run to its end as a caller starts it:
// hidden, with its arguments, answering packets to a window of the caller's
// (an argument "%HANDLE%" becomes that window's handle in hexadecimal).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/copydata/CopyDataEndpoint.h"

namespace scenario {

struct ProgramResult {
  bool ended = false;  // false: it did not end within the limit and was killed
  int exitCode = -1;
  std::string errors;  // its standard error: a hidden program's boxes land there
  std::vector<platform::copydata::Packet> packets;
};

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace scenario
