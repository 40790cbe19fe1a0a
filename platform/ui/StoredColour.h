#pragma once
// A colour as the settings and mask files store it: 0x00BBGGRR.

#include <QColor>

#include <cstdint>

namespace platform::ui {

inline QColor storedColour(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace platform::ui
