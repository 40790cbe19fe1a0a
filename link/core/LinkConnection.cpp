/*
 * Fills the whole connection in one call, replacing what it held before. The texts come by value
 * and are moved in; their order in settings is fixed, from the COM port at index 0 to the bus
 * setting at index 6.
 */
#include "link/core/LinkConnection.h"

#include <utility>

namespace ctrllink {

void LinkConnection::Set(std::uint32_t connectionType, std::string library, platform::msg::Hwnd parentWindow,
                         std::uint32_t notify, std::string comPort, std::string baudRate,
                         std::string dataBits, std::string parity, std::string stopBits,
                         std::string handshake, std::string busSetting) {
  type = connectionType;
  libraryPath = std::move(library);
  parent = parentWindow;
  notifyListeners = notify;
  settings = {std::move(comPort),  std::move(baudRate),  std::move(dataBits),  std::move(parity),
              std::move(stopBits), std::move(handshake), std::move(busSetting)};
}

}  // namespace ctrllink
