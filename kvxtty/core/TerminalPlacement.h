#pragma once
// Where a terminal window stands, as one settings value of ten numbers:
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" = flags, show command, minimised x and y,
// maximised x and y, normal rectangle left, top, right, bottom.

#include <cstdint>
#include <optional>
#include <string>

namespace kvxtty {

struct TerminalPlacement {
  std::uint32_t flags = 0;  // 2: restore to maximised
  std::uint32_t showCmd = 1;
  int minX = -1, minY = -1, maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr std::uint32_t kShowHide = 0;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;
inline constexpr std::uint32_t kPlacementRestoreMaximized = 2;

// Only when all ten numbers read.
std::optional<TerminalPlacement> ParseTerminalPlacement(const std::string& text);
std::string FormatTerminalPlacement(const TerminalPlacement& placement);

}  // namespace kvxtty
