/*
 * Translates serial settings into termios flags without touching a device; the caller reads the
 * record before and applies it afterwards. Speed and size are looked up first and can refuse, then
 * the record is made raw and the options are laid over it.
 */
#include "platform/serial/LineSettings.h"

#include "platform/serial/SerialConstants.h"

namespace platform::serial {
namespace {

struct Speed {
  std::uint32_t rate;
  speed_t code;
};

constexpr Speed kSpeeds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// termios takes coded speeds, so a rate outside the table, such as 14400, is refused.
bool speedCode(std::uint32_t rate, speed_t& code) {
  for (const Speed& s : kSpeeds) {
    if (s.rate != rate) continue;
    code = s.code;
    return true;
  }
  return false;
}

bool sizeFlag(std::uint8_t bits, tcflag_t& flag) {
  switch (bits) {
    case 5:
      flag = CS5;
      return true;
    case 6:
      flag = CS6;
      return true;
    case 7:
      flag = CS7;
      return true;
    case 8:
      flag = CS8;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool applyLineSettings(termios& t, const SerialSettings& s) {
  speed_t speed = B0;
  tcflag_t size = CS8;
  // Both lookups come before the first write to t, so a refusal leaves it as it was.
  if (!speedCode(s.baudRate, speed) || !sizeFlag(s.dataBits, size)) return false;
  // Must precede the options: it sets eight data bits and clears parity and IXON, which would undo
  // them.
  cfmakeraw(&t);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  // The size is a field of several bits, so the old one is cleared first; CS7 laid over CS8 would
  // stay CS8.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CREAD turns the receiver on, and CLOCAL keeps a missing carrier signal from mattering.
  t.c_cflag |= size | CREAD | CLOCAL;
  if (s.parity != Parity::None) {
    // PARENB alone means even parity; PARODD makes it odd.
    t.c_cflag |= PARENB;
    if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
    // Parity errors are not marked into the data: the protocol's block check
    // catches a damaged telegram, and marking would insert bytes.
    t.c_iflag |= INPCK;
  }
  if (s.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
  if (s.hardwareHandshake) t.c_cflag |= CRTSCTS;
  if (s.xonXoff) {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = kXonChar;
    t.c_cc[VSTOP] = kXoffChar;
  }
  // With both at 0 a read returns at once, even with no bytes, so waiting for data must happen
  // elsewhere.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return true;
}

ModemLines modemLinesFor(const SerialSettings& s) { return ModemLines{s.dsrHandshake, s.hardwareHandshake}; }

}  // namespace platform::serial
