/*
 * Measures, places and hit-tests the entries of the diagnostics windows, working on the layout
 * numbers kept in each entry. Measuring comes first, because placing adds up the measured widths
 * and heights; rectangles, extent and hit test are then derived from the stored positions. In the
 * parameter window the name moves separately from value and unit, and the value hangs on the
 * unit's x. In the flag window an entry is one piece, a square and a name.
 */
#include "masks/core/DiagGeometry.h"

#include <algorithm>

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"

namespace masks::diag {

void MeasureParaEntry(ParaBeschreibung& d, const MeasureText& measure) {
  const TextSize name = measure(d.name.value_or(""));
  // A zero padded to the full width stands in for the value: digits 5 and decimals 2 measure
  // "000.00", so the column does not depend on the current reading.
  const TextSize value = measure(formatValue(0.0, d.digits, d.decimals, true));
  const TextSize unit = measure(d.unit.value_or(""));
  d.at(kNameW) = name.width, d.at(kNameH) = name.height;
  d.at(kValueW) = value.width, d.at(kValueH) = value.height;
  d.at(kUnitW) = unit.width, d.at(kUnitH) = unit.height;
}

void MeasureEAEntry(ParaBeschreibung& d, const MeasureText& measure) {
  const TextSize name = measure(d.name.value_or(""));
  d.at(kNameW) = name.width, d.at(kNameH) = name.height;
}

void MeasureAll(ParamListe& list, int kind, const MeasureText& measure, bool onlyUnset) {
  for (ParaBeschreibung& d : list.descs) {
    // The name width alone marks an entry as measured.
    if (onlyUnset && d.at(kNameW) != kUnset) continue;
    if (kind == kKindParams)
      MeasureParaEntry(d, measure);
    else
      MeasureEAEntry(d, measure);
  }
}

// height is the lower edge of what is already placed, and each new entry pushes it down. Starting
// at 100 with names 16 high, the first entry gets y 102 and the next 120.
void PlaceUnset(ParamListe& list, int kind, int height) {
  for (ParaBeschreibung& d : list.descs) {
    if (d.at(kNameX) != kUnset) continue;
    d.at(kNameX) = kMarginX;
    d.at(kNameY) = height + kRowGap;
    if (kind == kKindParams) {
      d.at(kUnitY) = height + kRowGap;
      // Uses the entry's own widths, so units need not line up. A name 50 and a value 30 wide put
      // the unit at 92 and the value at 58 to 88, while the name ends at 54.
      d.at(kUnitX) = d.at(kNameW) + d.at(kValueW) + kUnitGap;
    }
    height += d.at(kNameH) + kRowGap;
  }
}

void ArrangeParaEntries(ParamListe& list, const std::vector<std::uint8_t>& tabOrder) {
  int w1 = 0, w2 = 0;
  for (const ParaBeschreibung& d : list.descs) {
    // The widest name and widest value decide one common unit x, which puts the units in a single
    // column.
    w1 = std::max(w1, d.at(kNameW));
    w2 = std::max(w2, d.at(kValueW));
  }
  int y = kRowGap;
  for (std::uint8_t position : tabOrder) {
    // A tab order built for a longer list can name positions that no longer exist. Entries missing
    // from the order keep their old place.
    if (position >= list.size()) continue;
    ParaBeschreibung& d = list.descs[position];
    d.at(kNameX) = kMarginX;
    d.at(kNameY) = y;
    d.at(kUnitX) = w1 + w2 + kUnitGap;
    d.at(kUnitY) = y;
    y += d.at(kNameH) + kRowGap;
  }
}

void ArrangeEAEntries(ParamListe& list) {
  int x = kMarginX, y = kRowGap, column = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    ParaBeschreibung& d = list.descs[i];
    // Only neighbours are compared, so entries of one identifier must be adjacent in the list to
    // share a column.
    if (i > 0 && list.refs[i].identifier != list.refs[i - 1].identifier) {
      // The name height makes room for the square, whose side it is. From x 4, a widest name of 40
      // and a height of 16 put the next column at 68.
      x += column + d.at(kNameH) + kColumnGap;
      y = kRowGap;
      column = 0;
    }
    d.at(kNameX) = x;
    d.at(kNameY) = y;
    y += d.at(kNameH) + kRowGap;
    column = std::max(column, d.at(kNameW));
  }
}

std::vector<std::uint8_t> BuildTabOrder(const ParamListe& list) {
  // Positions are stored as bytes; the cap of 256 keeps the highest at 255. Entries beyond it get
  // no tab position.
  const std::size_t n = std::min(list.size(), kMaxListEntries);
  std::vector<std::uint8_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint8_t>(i);
  // Sorts by row, then from left to right; the stable sort keeps list order for entries at the
  // same spot.
  std::stable_sort(order.begin(), order.end(), [&](std::uint8_t a, std::uint8_t b) {
    const ParaBeschreibung& x = list.descs[a];
    const ParaBeschreibung& y = list.descs[b];
    if (x.at(kNameY) != y.at(kNameY)) return x.at(kNameY) < y.at(kNameY);
    return x.at(kNameX) < y.at(kNameX);
  });
  return order;
}

int TabPosition(const std::vector<std::uint8_t>& order, std::size_t listPosition) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == listPosition) return static_cast<int>(i);
  }
  return -1;
}

Extent ContentsExtent(const ParamListe& list, int kind) {
  // Entries still at kUnset lie far on the negative side and so do not enlarge the result.
  Extent e;
  for (const ParaBeschreibung& d : list.descs) {
    if (kind == kKindParams) {
      e.width = std::max({e.width, d.at(kNameX) + d.at(kNameW), d.at(kUnitX) + d.at(kUnitW)});
      e.height = std::max({e.height, d.at(kNameY) + d.at(kNameH), d.at(kUnitY) + d.at(kUnitH)});
    } else {
      // Name height counts as the square's width; kValueGap reaches slightly further than the
      // kSquareGap in FlagEntryRect.
      e.width = std::max(e.width, d.at(kNameX) + d.at(kNameW) + d.at(kNameH) + kValueGap);
      e.height = std::max(e.height, d.at(kNameY) + d.at(kNameH));
    }
  }
  return e;
}

Rect NameRect(const ParaBeschreibung& d) {
  return {d.at(kNameX), d.at(kNameY), d.at(kNameX) + d.at(kNameW), d.at(kNameY) + d.at(kNameH)};
}

// Ends kValueGap before the unit and extends left by the measured width, so moving the unit moves
// the value with it.
Rect ValueRect(const ParaBeschreibung& d) {
  return {d.at(kUnitX) - d.at(kValueW) - kValueGap, d.at(kUnitY), d.at(kUnitX) - kValueGap,
          d.at(kUnitY) + d.at(kValueH)};
}

Rect ValueUnitRect(const ParaBeschreibung& d) {
  return {d.at(kUnitX) - d.at(kValueW) - kValueGap, d.at(kUnitY), d.at(kUnitX) + d.at(kUnitW),
          d.at(kUnitY) + d.at(kUnitH)};
}

Rect SquareRect(const ParaBeschreibung& d) {
  return {d.at(kNameX), d.at(kNameY), d.at(kNameX) + d.at(kNameH), d.at(kNameY) + d.at(kNameH)};
}

Rect FlagEntryRect(const ParaBeschreibung& d) {
  return {d.at(kNameX), d.at(kNameY), d.at(kNameX) + d.at(kNameW) + d.at(kNameH) + kSquareGap,
          d.at(kNameY) + d.at(kNameH)};
}

// Where entries overlap, the first in list order wins, and within an entry the name wins over the
// value.
Hit HitTest(const ParamListe& list, int kind, int x, int y) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ParaBeschreibung& d = list.descs[i];
    if (kind == kKindFlags) {
      if (FlagEntryRect(d).contains(x, y)) return {static_cast<int>(i), DragPart::Name};
      continue;
    }
    if (NameRect(d).contains(x, y)) return {static_cast<int>(i), DragPart::Name};
    if (ValueUnitRect(d).contains(x, y)) return {static_cast<int>(i), DragPart::ValueUnit};
  }
  return {};
}

// Changes the position in place and returns true when it had to be held at the border. With a
// value width of 30, minX is 34: a unit dragged to 20 ends at 34, and the value's left edge is at
// 0.
bool MoveEntry(ParaBeschreibung& d, int kind, DragPart part, int dx, int dy) {
  const bool unitPart = kind == kKindParams && part == DragPart::ValueUnit;
  int& x = d.at(unitPart ? kUnitX : kNameX);
  int& y = d.at(unitPart ? kUnitY : kNameY);
  // The value's left edge is the unit's x less the value width and the gap.
  const int minX = unitPart ? d.at(kValueW) + kValueGap : 0;
  bool clamped = false;
  x += dx;
  y += dy;
  if (x < minX) x = minX, clamped = true;
  if (y < 0) y = 0, clamped = true;
  return clamped;
}

bool StepEntry(ParaBeschreibung& d, int kind, DragPart part, int dx, int dy) {
  const bool unitPart = kind == kKindParams && part == DragPart::ValueUnit;
  const int left = unitPart ? d.at(kUnitX) - d.at(kValueW) - kValueGap : d.at(kNameX);
  const int top = d.at(unitPart ? kUnitY : kNameY);
  // Refuses the whole step only if the part already touches the border it would move towards. A
  // step that overshoots is accepted and cut by MoveEntry: from left 3, a dx of -5 ends at 0.
  if ((dx < 0 && left < 1) || (dy < 0 && top < 1)) return false;
  MoveEntry(d, kind, part, dx, dy);
  return true;
}

}  // namespace masks::diag
