#pragma once
// What a caller hands to Connect: the connection type, the interface
// library, the owner of the link window, whether listeners are told, and the
// seven setting texts (serial: COM port number, baud rate, data bits, parity
// "n"/"o"/"e", stop bits "1"/"1.5"/"2", handshake "0"/"1"; setting 7: the bus
// setting of CAN and Profibus).

#include <array>
#include <cstdint>
#include <string>

#include "platform/msg/MsgTypes.h"

namespace ctrllink {

struct LinkConnection {
  std::array<std::string, 7> settings;
  std::uint32_t type = 0;
  std::string libraryPath;  // only its file name counts: libraries come from the program folder
  platform::msg::Hwnd parent = platform::msg::Hwnd::Null;
  std::uint32_t notifyListeners = 0;

  void Set(std::uint32_t connectionType, std::string library, platform::msg::Hwnd parentWindow,
           std::uint32_t notify, std::string comPort, std::string baudRate, std::string dataBits,
           std::string parity, std::string stopBits, std::string handshake, std::string busSetting);
};

}  // namespace ctrllink
