#pragma once
// Reply parsers of the single-telegram requests. Each writes through
// GetResultBuffer, never beyond the size it reports, and returns 1.

#include <string_view>

#include "iflib/contract/ProtoHostServices.h"

namespace iflib::selvar {

// Status block: n, 4, n status bytes, then the ST/SY/AX/EC flag entries.
int parseStatus(std::string_view text, void* host, const ProtoHostServices* services, int* code);
// "@a" + replying station + the reply text behind the echoed command.
int parseIdentification(std::string_view text, void* host, const ProtoHostServices* services, int* code);
// The monitor's answer behind the echoed command, NUL-terminated.
int parseMonitorAnswer(std::string_view text, void* host, const ProtoHostServices* services, int* code);
// The 16-bit NC line numbers into 32-bit entries.
int parseNcLine(std::string_view text, void* host, const ProtoHostServices* services, int* code);

}  // namespace iflib::selvar
