#pragma once
// Checks on a received reply (ACK, ENQ, station, STX, text, ETX, checks).

#include <string_view>

#include "iflib/selvar/HostLink.h"

namespace iflib::selvar {

// Reports the station character behind the first ENQ through
// SetReplyStation; 105 when the request names a station (not 0) and the
// reply came from another one, 102 when there is no station character.
int checkStation(const HostLink& link, std::string_view received);

// The text between the first STX and the first ETX behind it (empty when
// the frame is incomplete).
std::string_view replyText(std::string_view received);

// The hexadecimal NAK reason in the characters after the first NAK:
// leading blanks skipped, at most four characters read, no digit -> 0.
unsigned nakReason(std::string_view received);

}  // namespace iflib::selvar
