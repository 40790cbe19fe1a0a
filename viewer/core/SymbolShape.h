#pragma once
// The figures of the curve symbols that tell curves apart in black and
// white: ten shapes, outlines only, in pixel coordinates.

#include <vector>

namespace viewer {

struct SymbolPoint {
  int x = 0;
  int y = 0;
};

struct SymbolFigure {
  enum class Kind { None, Square, Circle, Polyline, QuarterPie };
  Kind kind = Kind::None;
  // Square and circle: the bounding square; quarter pie: the bounding square
  // of the full circle.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::vector<SymbolPoint> points;  // polyline
  int startDeg = 0;                 // quarter pie, counter-clockwise from 3 o'clock
};

// Shape taken modulo 10; a negative shape draws nothing. h := size / 2.
SymbolFigure SymbolShape(int shape, int size, int y, int x);

}  // namespace viewer
