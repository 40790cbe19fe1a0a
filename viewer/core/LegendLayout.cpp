/*
 * Converts between grid cells and (curve, kind) pairs while some column kinds are hidden. One rule
 * decides which kinds have a column, and both the column count of a group and the width
 * calculation build on it. The two mappings undo each other by shifting the kind past the hidden
 * columns, so a change to the hideable kinds has to reach shown, cellAt and placeOf together.
 */
#include "viewer/core/LegendLayout.h"

#include <algorithm>

namespace viewer {

bool LegendColumns::shown(int kind) const {
  switch (kind) {
    case kLegendSymbol:
      return !colourDisplay;
    case kLegendReserve:
      return zeigeReservespalte;
    case kLegendAchse:
      return zeigeAchse;
    case kLegendAdresse:
      return zeigeAdresse;
    default:
      return kind >= 0 && kind <= kLegendEinheit;
  }
}

int LegendColumns::perGroup() const {
  int g = 0;
  for (int kind = 0; kind <= kLegendEinheit; ++kind) g += shown(kind) ? 1 : 0;
  return g;
}

LegendLayout::LegendLayout(LegendColumns columns, int groups, int curveCount, int fixedRows)
    : columns_(columns),
      groups_(std::max(groups, 1)),
      curveCount_(std::max(curveCount, 0)),
      fixedRows_(std::max(fixedRows, 0)) {}

// Rounds up: 7 curves in 3 groups give 3 rows, and the last group holds a single curve.
int LegendLayout::rowsPerGroup() const { return (curveCount_ + groups_ - 1) / groups_; }

LegendCell LegendLayout::cellAt(int column, int row) const {
  const int g = columns_.perGroup();
  LegendCell cell;
  if (column < 0 || row < 0) return cell;
  // Each hidden kind before this one shifts the kind up by one, in order.
  int kind = column % g;
  // Each test sees the kind as already raised by the tests before it. With the default switches,
  // column 4 becomes 5 past the reserve column, then 6 past the address column, which is
  // kLegendFaktor.
  if (columns_.colourDisplay && kind > kLegendSichtbar) ++kind;
  if (!columns_.zeigeReservespalte && kind > kLegendName) ++kind;
  if (!columns_.zeigeAchse && kind > kLegendReserve) ++kind;
  if (!columns_.zeigeAdresse && kind > kLegendAchse) ++kind;
  cell.kind = kind;
  cell.curve = row < fixedRows_ ? -1 : rowsPerGroup() * (column / g) + row - fixedRows_;
  cell.valid = column / g < groups_ && cell.curve < curveCount_;
  return cell;
}

LegendPlace LegendLayout::placeOf(int curve, int kind) const {
  // Without curves there are 0 rows, and the divisions below need at least 1.
  const int rows = std::max(rowsPerGroup(), 1);
  int column = (curve / rows) * columns_.perGroup() + kind;
  if (columns_.colourDisplay && kind > kLegendSymbol) --column;
  if (!columns_.zeigeReservespalte && kind > kLegendReserve) --column;
  if (!columns_.zeigeAchse && kind > kLegendAchse) --column;
  if (!columns_.zeigeAdresse && kind > kLegendAdresse) --column;
  return {column, curve % rows + fixedRows_};
}

int LegendGroupsFor(int widthPx, const std::array<int, 10>& kindWidthsPx, LegendColumns columns,
                    int gridLinePx) {
  int sum = 0;
  for (int kind = 0; kind <= kLegendEinheit; ++kind) {
    if (columns.shown(kind)) sum += kindWidthsPx[kind] + gridLinePx;
  }
  // With no width to divide by, one group is assumed.
  if (sum <= 0) return 1;
  return std::max(widthPx / sum, 1);
}

}  // namespace viewer
