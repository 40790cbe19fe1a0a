// [ComSettings] of the settings file.
#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace kvxtty {

namespace {

// An absent key reads as "" and so ends in def, just as a blank one does; a stored "0" is a value
// and stays 0.
std::uint32_t readUnsigned(const std::string& path, const char* key, std::uint32_t def) {
  const std::string s = platform::profile::getString(path, kComSection, key, "");
  if (platform::text::trim(s).empty()) return def;
  return static_cast<std::uint32_t>(platform::text::toLong(s));
}

}  // namespace

void CKvxTty::ReadSettings(const std::string& path) {
  baudRate_ = readUnsigned(path, "BaudRate", kDefaultBaudRate);
  sendBinBaud_ = readUnsigned(path, "SendBinBaud", kDefaultBaudRate);
  // The three line parameters are narrowed to one byte each, so a stored value has to lie within 0
  // to 255 to survive the read unchanged.
  byteSize_ = static_cast<std::uint8_t>(readUnsigned(path, "ByteSize", 8));
  parity_ = static_cast<std::uint8_t>(readUnsigned(path, "Parity", 2));
  stopBits_ = static_cast<std::uint8_t>(readUnsigned(path, "StopBits", 0));
  portName_ =
      platform::profile::getString(path, kComSection, "ComPort", kDefaultPortName, kPortNameChars + 1);
}

// Stops at the first key that cannot be written and returns that code; the keys before it have
// been written by then, with ComPort the last in the order.
int CKvxTty::WriteSettings(const std::string& path) const {
  using platform::text::format;
  const std::pair<const char*, std::string> values[] = {
      {"Baudrate", format("%ld", static_cast<long>(baudRate_))},
      {"SendBinBaud", format("%ld", static_cast<long>(sendBinBaud_))},
      {"ByteSize", format("%d", byteSize_)},
      {"Parity", format("%d", parity_)},
      {"StopBits", format("%d", stopBits_)},
      {"ComPort", portName_},
  };
  for (const auto& [key, value] : values) {
    if (const int r = platform::profile::writeString(path, kComSection, key, value); r != 0) return r;
  }
  return 0;
}

}  // namespace kvxtty
