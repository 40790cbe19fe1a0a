#pragma once
// The stored window placement "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d": flags, show
// command, minimised position, maximised position, normal rectangle and one
// extra value.

#include <cstdint>
#include <string>
#include <string_view>

namespace curves {

struct WindowPlacement {
  std::uint32_t flags = 0;
  std::uint32_t showCmd = 1;
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// True only when all eleven numbers parse.
bool parsePlacement(std::string_view text, WindowPlacement& placement, int& extra);
std::string formatPlacement(const WindowPlacement& placement, int extra);

}  // namespace curves
