#pragma once
// A frame's place as stored window placements hold it: the show command
// (1 normal, 2 minimised, 3 maximised) and the normal rectangle, its right
// and bottom one past the frame. Any placement record with the fields
// showCmd, minX, minY, maxX, maxY, left, top, right and bottom serves.

#include <QRect>
#include <QWidget>

#include <cstdint>

namespace platform::ui {

inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

// The normal rectangle first, so that a restored frame returns to it.
template <class Placement>
void placeFrame(QWidget& frame, const Placement& p) {
  frame.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
  if (p.showCmd == kShowMaximized) frame.showMaximized();
  if (p.showCmd == kShowMinimized) frame.showMinimized();
}

// Where the frame stands; it keeps no minimised or maximised position (-1).
template <class Placement>
Placement placementOfFrame(const QWidget& frame) {
  Placement p;
  const QRect r = frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry();
  p.showCmd = frame.isMaximized() ? kShowMaximized : frame.isMinimized() ? kShowMinimized : kShowNormal;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  p.left = r.left();
  p.top = r.top();
  p.right = r.right() + 1;
  p.bottom = r.bottom() + 1;
  return p;
}

}  // namespace platform::ui
