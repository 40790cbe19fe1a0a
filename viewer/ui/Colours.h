#pragma once
// Curve colours are stored as 0x00BBGGRR; widgets want QColor.

#include <QColor>

#include <cstdint>

namespace viewer::ui {

inline QColor toQColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                static_cast<int>((bgr >> 16) & 0xFFu));
}

inline constexpr std::uint32_t kRed = 0x000000FF;
inline constexpr std::uint32_t kGridOnBlack = 0x00808080;
inline constexpr std::uint32_t kGridOnWhite = 0x00C0C0C0;

}  // namespace viewer::ui
