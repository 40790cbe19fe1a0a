#pragma once
// The legend grid's geometry: ten column kinds per curve group, groups side
// by side when the grid is wide enough, and the mapping between a cell and
// (curve, kind) both ways. A row of fixed (header) rows may precede the curves.

#include <array>

namespace viewer {

enum LegendKind : int {
  kLegendSichtbar = 0,
  kLegendSymbol = 1,
  kLegendName = 2,
  kLegendReserve = 3,
  kLegendAchse = 4,
  kLegendAdresse = 5,
  kLegendFaktor = 6,
  kLegendOffset = 7,
  kLegendWert = 8,
  kLegendEinheit = 9,
};

// Which optional kinds are hidden.
struct LegendColumns {
  bool colourDisplay = false;  // no symbol column
  bool zeigeReservespalte = false;
  bool zeigeAchse = true;
  bool zeigeAdresse = false;

  bool shown(int kind) const;
  int perGroup() const;  // columns of one group
};

struct LegendCell {
  int kind = 0;
  int curve = -1;  // -1: a header row
  bool valid = false;
};

struct LegendPlace {
  int column = 0;
  int row = 0;
};

class LegendLayout {
 public:
  LegendLayout(LegendColumns columns, int groups, int curveCount, int fixedRows);

  int groups() const { return groups_; }
  int rowsPerGroup() const;
  int columnCount() const { return groups_ * columns_.perGroup(); }
  int rowCount() const { return rowsPerGroup() + fixedRows_; }
  LegendCell cellAt(int column, int row) const;
  LegendPlace placeOf(int curve, int kind) const;

 private:
  LegendColumns columns_;
  int groups_;
  int curveCount_;
  int fixedRows_;
};

// Groups that fit side by side into a grid this wide (at least one).
int LegendGroupsFor(int widthPx, const std::array<int, 10>& kindWidthsPx, LegendColumns columns,
                    int gridLinePx);

}  // namespace viewer
