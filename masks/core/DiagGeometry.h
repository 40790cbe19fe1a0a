#pragma once
// Geometry of the diagnostics windows in logical units, as plain functions
// on a list: measuring, placing unset entries, automatic arrangement, the
// tab order, the contents extent, hit tests and moving entries. The
// parameter window shows name, value (right-aligned before the unit) and
// unit; the I/O window a square of the name's height and the name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "masks/core/DiagRecords.h"

namespace masks::diag {

struct TextSize {
  int width = 0;
  int height = 0;
};
// The extent of a text in the view's font (Windows-1252 bytes).
using MeasureText = std::function<TextSize(const std::string&)>;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Extent {
  int width = 0;
  int height = 0;
};

// Which part of a parameter entry: the name, or the value with its unit.
enum class DragPart { None = 0, Name = 1, ValueUnit = 2 };

struct Hit {
  int index = -1;
  DragPart part = DragPart::None;
};

// Measuring (all entries, or those whose name width is unset).
void MeasureParaEntry(ParaBeschreibung& d, const MeasureText& measure);
void MeasureEAEntry(ParaBeschreibung& d, const MeasureText& measure);
void MeasureAll(ParamListe& list, int kind, const MeasureText& measure, bool onlyUnset = false);
// Places entries whose x is unset below `height`, in list order.
void PlaceUnset(ParamListe& list, int kind, int height);

void ArrangeParaEntries(ParamListe& list, const std::vector<std::uint8_t>& tabOrder);
// The list is sorted by identifier, axis and number; a column per identifier.
void ArrangeEAEntries(ParamListe& list);
// List positions sorted by name y, then name x; equal keys keep list order.
std::vector<std::uint8_t> BuildTabOrder(const ParamListe& list);
// Where a list position stands in the tab order; -1 when not there.
int TabPosition(const std::vector<std::uint8_t>& order, std::size_t listPosition);
Extent ContentsExtent(const ParamListe& list, int kind);

// Rectangles of an entry.
Rect NameRect(const ParaBeschreibung& d);
Rect ValueRect(const ParaBeschreibung& d);      // parameter value, before the unit
Rect ValueUnitRect(const ParaBeschreibung& d);  // value's left edge to the unit's right edge
Rect SquareRect(const ParaBeschreibung& d);     // I/O square
Rect FlagEntryRect(const ParaBeschreibung& d);  // I/O square and name
Hit HitTest(const ParamListe& list, int kind, int x, int y);

// Moves an entry (I/O entry, or the part of a parameter entry) by dx, dy. A
// coordinate that would become negative is clamped (the value's left edge
// stops at 0); the result says whether it was clamped, which ends a drag.
bool MoveEntry(ParaBeschreibung& d, int kind, DragPart part, int dx, int dy);
// One arrow-key step: left and up do nothing when the coordinate (the
// value's left edge) is already below 1. False when nothing moved.
bool StepEntry(ParaBeschreibung& d, int kind, DragPart part, int dx, int dy);

}  // namespace masks::diag
