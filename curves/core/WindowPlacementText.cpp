/*
 * Turns a window placement plus one extra integer into a line of eleven comma-separated numbers
 * and back. Parsing gathers the numbers in a local array and copies them out only after the last
 * one is read, so a refused text leaves the caller's values unchanged. Both functions hold the
 * order of the numbers and must change together.
 */
#include "curves/core/WindowPlacementText.h"

#include "platform/text/Text.h"

namespace curves {

bool parsePlacement(std::string_view text, WindowPlacement& placement, int& extra) {
  long v[11] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 11; ++i) {
    if (i > 0) {
      while (pos < text.size() && text[pos] == ' ') ++pos;
      // Spaces before the comma are skipped, so "0 ,1" passes while "0 1" is refused.
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    if (!platform::text::scanNextLong(text, pos, v[i])) return false;
  }
  placement.flags = static_cast<std::uint32_t>(v[0]);
  placement.showCmd = static_cast<std::uint32_t>(v[1]);
  placement.minX = static_cast<int>(v[2]);
  placement.minY = static_cast<int>(v[3]);
  placement.maxX = static_cast<int>(v[4]);
  placement.maxY = static_cast<int>(v[5]);
  placement.left = static_cast<int>(v[6]);
  placement.top = static_cast<int>(v[7]);
  placement.right = static_cast<int>(v[8]);
  placement.bottom = static_cast<int>(v[9]);
  extra = static_cast<int>(v[10]);
  return true;
}

std::string formatPlacement(const WindowPlacement& p, int extra) {
  return platform::text::format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.minX, p.minY,
                                p.maxX, p.maxY, p.left, p.top, p.right, p.bottom, extra);
}

}  // namespace curves
