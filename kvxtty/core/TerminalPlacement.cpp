/*
 * Reads and writes a window placement as a single line of ten comma-separated numbers, in the same
 * order both ways.
 */
#include "kvxtty/core/TerminalPlacement.h"

#include <cstdio>

namespace kvxtty {

std::optional<TerminalPlacement> ParseTerminalPlacement(const std::string& text) {
  TerminalPlacement p;
  unsigned flags = 0;
  unsigned show = 0;
  // sscanf returns the number of values converted, so a text that breaks off early is refused as a
  // whole.
  if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &p.minX, &p.minY, &p.maxX,
                  &p.maxY, &p.left, &p.top, &p.right, &p.bottom) != 10)
    return std::nullopt;
  p.flags = flags;
  p.showCmd = show;
  return p;
}

std::string FormatTerminalPlacement(const TerminalPlacement& p) {
  // Two numbers of 10 characters, eight of 11 and nine commas need at most 117 characters and the
  // terminator.
  char text[160];
  std::snprintf(text, sizeof text, "%u,%u,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", p.flags, p.showCmd,
                static_cast<long>(p.minX), static_cast<long>(p.minY), static_cast<long>(p.maxX),
                static_cast<long>(p.maxY), static_cast<long>(p.left), static_cast<long>(p.top),
                static_cast<long>(p.right), static_cast<long>(p.bottom));
  return text;
}

}  // namespace kvxtty
