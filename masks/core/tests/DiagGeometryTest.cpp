// Geometry of the diagnostics windows: measuring, placing, arranging, tab
// order, extent, hit tests and moving entries.
#include <gtest/gtest.h>

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "masks/core/DiagGeometry.h"
#include "masks/core/tests/DiagTestSupport.h"

namespace masks::diag {
namespace {

using masks::testing::Ref;

// Every byte 6 units wide, lines 10 high.
TextSize fixedFont(const std::string& s) { return {static_cast<int>(6 * s.size()), 10}; }

// Checks the layout arithmetic of the diagnostics windows with a made-up font whose sizes can be
// worked out by hand. Entries are measured first, then placed one by one or arranged in columns;
// extent, hit tests and dragging build on the resulting positions. Value widths come from digits
// and decimals: 5 and 2 give six characters, so 36 units. The last test covers something else, the
// assignment of I/O entries to 32-bit words.
ParamListe paramList(std::initializer_list<const char*> names) {
  ParamListe l;
  std::uint32_t n = 1;
  for (const char* name : names) {
    ParaBeschreibung d;
    d.name = name;
    d.unit = "mm";
    d.digits = 5;
    d.decimals = 2;
    l.append(Ref(0x11, n++), d);
  }
  return l;
}

TEST(DiagGeometry, ValueTextsAreBounded) {
  EXPECT_EQ(formatValue(0.0, 5, 2, true), "000.00");
  EXPECT_EQ(formatValue(1.5, 5, 2), "  1.50");
  EXPECT_EQ(formatValue(1.5, 255, 255), "1.500000");     // 255 is "not set"
  // Written out, 1e300 has 301 digits before the point; with 120 decimals that makes 422
  // characters, so the limit really takes effect.
  EXPECT_LE(formatValue(1e300, 120, 120).size(), 360u);  // digits from a file cannot overrun
  EXPECT_EQ(formatValue(2.0, 120, 120, true).size(), static_cast<std::size_t>(kMaxValueWidth));
}

TEST(DiagGeometry, PlaceThenArrangeParameters) {
  ParamListe l = paramList({"A", "Long name"});
  MeasureAll(l, kKindParams, fixedFont);
  EXPECT_EQ(l.descs[1].at(kNameW), 54);
  EXPECT_EQ(l.descs[1].at(kValueW), 36);  // "000.00"
  // Places each entry by its own name width: "A" is 6 wide, so its unit starts at 54. Rows are 12
  // apart, a line of 10 plus 2.
  PlaceUnset(l, kKindParams, 0);
  EXPECT_EQ(l.descs[0].at(kNameX), 4);
  EXPECT_EQ(l.descs[0].at(kNameY), 2);
  EXPECT_EQ(l.descs[0].at(kUnitX), 6 + 36 + 12);
  EXPECT_EQ(l.descs[1].at(kNameY), 14);

  // Now the widest name counts for both rows, and the units line up at 102.
  ArrangeParaEntries(l, BuildTabOrder(l));
  EXPECT_EQ(l.descs[0].at(kUnitX), 54 + 36 + 12);  // widest name + widest value + 12
  EXPECT_EQ(l.descs[1].at(kUnitX), 54 + 36 + 12);
  const Extent e = ContentsExtent(l, kKindParams);
  EXPECT_EQ(e.width, 102 + 12);
  EXPECT_EQ(e.height, 24);
}

TEST(DiagGeometry, ArrangeFlagsGivesEachIdentifierAColumn) {
  ParamListe l;
  for (auto [id, n] : {std::pair{0x40u, 1u}, {0x40u, 2u}, {0x41u, 1u}}) {
    ParaBeschreibung d;
    d.name = "Flag";
    l.append(Ref(id, n), d);
  }
  MeasureAll(l, kKindFlags, fixedFont);
  ArrangeEAEntries(l);
  EXPECT_EQ(l.descs[1].at(kNameX), 4);
  EXPECT_EQ(l.descs[1].at(kNameY), 14);
  // Left margin 4, name width 24 and then 10 and 8 more put the second column at 46. It starts
  // again at the top, y = 2.
  EXPECT_EQ(l.descs[2].at(kNameX), 4 + 24 + 10 + 8);
  EXPECT_EQ(l.descs[2].at(kNameY), 2);
  EXPECT_EQ(ContentsExtent(l, kKindFlags).width, 46 + 24 + 10 + 4);
  EXPECT_EQ(HitTest(l, kKindFlags, 47, 3).index, 2);
}

TEST(DiagGeometry, TabOrderRunsByRowThenColumnAndKeepsListOrderForTies) {
  ParamListe l = paramList({"a", "b", "c", "d"});
  // c comes first with y = 2. The row at y = 10 follows: b and d share x = 4 and keep their list
  // order, then a at x = 50. That gives 2, 1, 3, 0.
  const int places[4][2] = {{50, 10}, {4, 10}, {4, 2}, {4, 10}};  // x, y
  for (int i = 0; i < 4; ++i) {
    l.descs[i].at(kNameX) = places[i][0];
    l.descs[i].at(kNameY) = places[i][1];
  }
  EXPECT_EQ(BuildTabOrder(l), (std::vector<std::uint8_t>{2, 1, 3, 0}));
}

TEST(DiagGeometry, HitTestAndDragClamp) {
  ParamListe l = paramList({"Name"});
  MeasureAll(l, kKindParams, fixedFont);
  PlaceUnset(l, kKindParams, 0);
  ParaBeschreibung& d = l.descs[0];
  EXPECT_EQ(HitTest(l, kKindParams, 5, 3).part, DragPart::Name);
  EXPECT_EQ(HitTest(l, kKindParams, d.at(kUnitX) - 5, 3).part, DragPart::ValueUnit);
  EXPECT_EQ(HitTest(l, kKindParams, 500, 3).index, -1);

  // Past the left border the name stops at 0 and the drag ends.
  EXPECT_FALSE(MoveEntry(d, kKindParams, DragPart::Name, -3, 5));
  // The move before took x from 4 to 1, so -10 would lead to -9 and is cut to 0. True means that
  // the drag is over.
  EXPECT_TRUE(MoveEntry(d, kKindParams, DragPart::Name, -10, 0));
  EXPECT_EQ(d.at(kNameX), 0);
  // The value's left edge stops at 0: unit x = value width + 4.
  EXPECT_TRUE(MoveEntry(d, kKindParams, DragPart::ValueUnit, -1000, 0));
  EXPECT_EQ(d.at(kUnitX), d.at(kValueW) + 4);
  EXPECT_EQ(ValueRect(d).left, 0);
  // Arrow keys do nothing at the border.
  EXPECT_FALSE(StepEntry(d, kKindParams, DragPart::ValueUnit, -1, 0));
  // Here true means that the entry moved, unlike the result of a drag.
  EXPECT_TRUE(StepEntry(d, kKindParams, DragPart::ValueUnit, 1, 0));
}

TEST(DiagGeometry, WordSlots) {
  ParamListe l;
  // Sorted by identifier, axis, number as the I/O window keeps it.
  for (auto [id, axis, n] : {std::tuple{0x40u, -1, 1u},
                             {0x40u, -1, 32u},
                             {0x40u, -1, 33u},
                             {0x41u, 1, 2u},
                             {0x41u, 2, 2u},
                             {0x41u, 2, 64u}}) {
    l.append(Ref(id, n, static_cast<std::int8_t>(axis)), {});
  }
  // A new word starts when identifier or axis changes, or when the number enters the next block of
  // 32: 1 and 32 share a word, 33 opens another. Slots count from 1, so five words give 6, one
  // more than the highest slot, while an empty list gives 0.
  EXPECT_EQ(BuildEAWords(l), 6u);
  const int slots[] = {1, 1, 2, 3, 4, 5};
  // The bit is the place within the block: number 2 gives bit 1, mask 2; numbers 32 and 64 give
  // the top bit.
  const std::uint32_t masks[] = {1u, 0x80000000u, 1u, 2u, 2u, 0x80000000u};
  for (std::size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l.refs[i].wordSlot, slots[i]) << i;
    EXPECT_EQ(l.refs[i].bitMask, masks[i]) << i;
  }
  ParamListe empty;
  EXPECT_EQ(BuildEAWords(empty), 0u);
}

}  // namespace
}  // namespace masks::diag
