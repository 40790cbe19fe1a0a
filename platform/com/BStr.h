#pragma once
// Strings across the object interfaces are UTF-16; the suite's logic keeps
// Windows-1252 bytes. Characters Windows-1252 cannot hold become '?'.

#include "platform/com/Unknown.h"

#include <string>
#include <string_view>

namespace platform::com {

BStr fromAnsi(std::string_view cp1252);
std::string toAnsi(const BStr& text);

}  // namespace platform::com
