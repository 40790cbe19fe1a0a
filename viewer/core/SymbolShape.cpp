/*
 * Turns a symbol number, a size and a centre into one figure to draw, either a box with a kind or
 * a list of points. All shapes are built from the same half size, so they cover the same square
 * around the centre.
 */
#include "viewer/core/SymbolShape.h"

#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

SymbolFigure box(SymbolFigure::Kind kind, int cx, int cy, int r) {
  SymbolFigure f;
  f.kind = kind;
  f.left = cx - r;
  f.top = cy - r;
  f.right = cx + r;
  f.bottom = cy + r;
  return f;
}

SymbolFigure line(std::vector<SymbolPoint> points) {
  SymbolFigure f;
  f.kind = SymbolFigure::Kind::Polyline;
  f.points = std::move(points);
  return f;
}

}  // namespace

// Note the order: y comes before x here, while box takes the x centre first.
SymbolFigure SymbolShape(int shape, int size, int y, int x) {
  if (shape < 0) return {};
  // Rounds down, so size 7 gives h = 3 and a figure 6 wide.
  const int h = size / 2;
  switch (shape % kSymbolShapes) {
    case 0:
      return box(SymbolFigure::Kind::Square, x, y, h);
    case 1:
      return box(SymbolFigure::Kind::Circle, x, y, h);
    case 2:
      return line({{x, y - h}, {x + h, y + h}, {x - h, y + h}, {x, y - h}});
    case 3:
      return line({{x, y + h}, {x - h, y - h}, {x + h, y - h}, {x, y + h}});
    case 4:
      return line({{x - h, y - h}, {x + h, y + h}});
    case 5:
      return line({{x - h, y + h}, {x + h, y - h}});
    case 6:
      return line({{x, y - h}, {x, y + h}});
    case 7:
      return line({{x - h, y}, {x + h, y}});
    case 8: {
      // The circle's centre is the symbol's lower right corner and its radius 2h, so the visible
      // quarter exactly spans x-h to x+h and y-h to y+h.
      SymbolFigure f = box(SymbolFigure::Kind::QuarterPie, x + h, y + h, 2 * h);
      f.startDeg = 90;  // up to left: the upper-left quadrant
      return f;
    }
    default: {
      SymbolFigure f = box(SymbolFigure::Kind::QuarterPie, x - h, y - h, 2 * h);
      f.startDeg = 270;  // down to right: the lower-right quadrant
      return f;
    }
  }
}

}  // namespace viewer
