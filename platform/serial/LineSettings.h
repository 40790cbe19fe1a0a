#pragma once
// SerialSettings onto a termios record: raw 8-bit binary line by default,
// then speed, character size, parity, stop bits and flow control as asked.
// Pure, so what a pseudo-terminal cannot carry is still checked in tests.

#include <termios.h>

#include "platform/serial/SerialSettings.h"

namespace platform::serial {

// Fills `t` (already read from the device) for the settings; false when the
// baud rate or the character size has no termios form (t is then unchanged).
// One and a half stop bits become CSTOPB, which a UART sends as 1.5 with five
// data bits and as 2 otherwise.
bool applyLineSettings(termios& t, const SerialSettings& s);

// The modem lines the settings ask for: DTR is driven for the DSR handshake,
// RTS for the hardware handshake; a line that is not asked for stays low.
struct ModemLines {
  bool dtr = false;
  bool rts = false;
  bool operator==(const ModemLines&) const = default;
};
ModemLines modemLinesFor(const SerialSettings& s);

}  // namespace platform::serial
