// The chart's arithmetic without a chart: reasons, 1-2-5 factors, range
// padding, norming by unit, cursor steps, nearest samples, value texts and
// symbol figures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/core/ChangeKind.h"
#include "viewer/core/ChangeReason.h"
#include "viewer/core/CursorMath.h"
#include "viewer/core/CurveValueText.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/Norming.h"
#include "viewer/core/SymbolShape.h"

namespace viewer {
namespace {

// The numbers are pinned one by one because they follow no formula. Kinds 2 and 18 have no reason
// and give an empty result, which callers must test before use.
TEST(ChartMathTest, KindsBecomeReasons) {
  const std::pair<int, int> table[] = {{0, 1},   {1, 6},   {3, 4},   {4, 5},   {5, 14},  {6, 15},
                                       {7, 7},   {8, 20},  {9, 8},   {10, 9},  {11, 10}, {12, 11},
                                       {13, 12}, {14, 19}, {15, 17}, {16, 16}, {17, 2}};
  for (auto [kind, reason] : table) EXPECT_EQ(ReasonForKind(kind), reason) << kind;
  EXPECT_FALSE(ReasonForKind(2));
  EXPECT_FALSE(ReasonForKind(18));
}

// The factor comes from the quotient of both arguments, rounded down within 1-2-5 times a power of
// ten: 3.33 gives 2, 250 gives 200. A negative or zero quotient, or a zero divisor, gives no
// factor.
TEST(ChartMathTest, StepFactorTakesTheLargestSequenceValueNotAbove) {
  const std::pair<double, double> cases[] = {{3.33, 2}, {1, 1}, {0.5, 0.5}, {7, 5}, {0.19, 0.1}, {250, 200}};
  for (auto [ratio, factor] : cases) {
    auto f = StepFactor(ratio, 1.0);
    ASSERT_TRUE(f) << ratio;
    EXPECT_DOUBLE_EQ(*f, factor) << ratio;
  }
  EXPECT_FALSE(StepFactor(-3, 1));
  EXPECT_FALSE(StepFactor(3, 0));
  EXPECT_FALSE(StepFactor(0, 3));
}

TEST(ChartMathTest, PadRangeKeepsZeroAndThirtyPerCent) {
  struct Case {
    double min, max;
    bool keepZero;
    double outMin, outMax;
  } cases[] = {
      {0, 0, true, -1.22, 1.2},    // -1..1, then 10 per cent each way
      {2, 10, true, -3.3, 11},     // zero included, smaller side raised to 30 per cent
      {2, 10, false, 1.12, 10.8},  // plain padding
      {-10, -2, true, -11.1, 3.33},
  };
  for (const auto& c : cases) {
    const MinMax r = PadRange(c.min, c.max, c.keepZero);
    EXPECT_NEAR(r.min, c.outMin, 1e-12) << c.min << " " << c.max;
    EXPECT_NEAR(r.max, c.outMax, 1e-12) << c.min << " " << c.max;
  }
}

// Only the first curve sets the recording's length; later ones should bring as many values as the
// first. The tests use the returned pointer while the set lives and don't delete it.
TKurve* addCurve(TKurven& set, const std::string& unit, std::vector<double> values) {
  if (set.Werteanzahl() == 0) set.WerteanzahlAendern(true, static_cast<int>(values.size()));
  TKurve* k = set.Hinzufuegen();
  k->SetEinheit(unit);
  for (std::size_t i = 0; i < values.size(); ++i) k->SetzeWert(static_cast<int>(i), values[i]);
  return k;
}

TEST(ChartMathTest, AutoNormFitsCurvesAndUnitGroupsShareTheSmallestFactor) {
  TKurven set;
  addCurve(set, "bar", {0, 100});  // current: axis -30..110
  addCurve(set, "mm", {0, 7});     // fits by 10
  addCurve(set, "mm", {0, 30});    // fits by 2, so the mm group takes 2
  addCurve(set, "V", {0, 0.001});  // fits by 100000
  auto plain = AutoNormFactors(set, true, false);
  ASSERT_TRUE(plain);
  // The first curve, 0..100, sets the axis: 100 + 10 = 110 above, and 30 per cent of that, 33,
  // below.
  EXPECT_NEAR(plain->yAxis.min, -33.0, 1e-9);
  EXPECT_NEAR(plain->yAxis.max, 110.0, 1e-9);
  // Each factor is the largest step that keeps the curve's top within 110: 7 * 10 = 70 fits but 7
  // * 20 = 140 doesn't, and 30 * 2 = 60 fits but 30 * 5 = 150 doesn't.
  EXPECT_EQ(plain->faktoren, (std::vector<double>{1, 10, 2, 100000}));
  auto byUnit = AutoNormFactors(set, true, true);
  ASSERT_TRUE(byUnit);
  // With grouping by unit, the mm curves share the smaller of 10 and 2, so their heights stay
  // comparable and neither leaves the axis.
  EXPECT_EQ(byUnit->faktoren, (std::vector<double>{1, 2, 2, 100000}));
  TKurven empty;
  EXPECT_FALSE(AutoNormFactors(empty, true, false));
}

TEST(ChartMathTest, FailingSamplesAreLeftOutOfTheRange) {
  TKurven set;
  addCurve(set, "", {1, 0, 4});
  TKurve* ln = set.Hinzufuegen();
  ln->SetFormel("LN(VALUE(0,N))");  // LN(0) fails at sample 1
  // First and last both 0 ask for the whole curve. The formula gives 0, a failure and ln 4, about
  // 1.386; the failure must not count as a value.
  const MinMax mm = CurveMinMax(*ln, 0, 0, false);
  EXPECT_DOUBLE_EQ(mm.min, 0.0);
  EXPECT_DOUBLE_EQ(mm.max, std::log(4.0));
  // 1.386 * 5 is about 6.9 and stays below 10, while the next step, 10, would reach 13.9.
  EXPECT_DOUBLE_EQ(FitFactor(*ln, false, 0, 10), 5.0);
}

// A stored curve is read in place; a formula reading the same samples takes
// the sample-by-sample way. Both give the same range, NaN samples included.
TEST(ChartMathTest, StoredAndComputedCurvesGiveTheSameRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TKurven set;
  TKurve* stored = addCurve(set, "", {3, -2, nan, 8, 5, -7, 1, 4, 9, 0, nan});
  TKurve* computed = set.Hinzufuegen();
  computed->SetFormel("VALUE(0,N)");
  struct Case {
    int first, last;
    double min, max;
  } cases[] = {
      {0, 0, -7, 9},   // the whole curve
      {1, 4, -2, 8},   // a NaN inside is left out
      {5, 5, -7, -7},  // one sample
      {3, 8, -7, 9},   // a piece shorter than the scan's lanes at its end
      {9, 10, 0, 0},   // a NaN at the end
  };
  for (const Case& c : cases) {
    for (TKurve* k : {stored, computed}) {
      // Because 0..0 means the whole curve, sample 0 can't be asked for alone; the first case
      // would otherwise give 3..3. The comparison is exact, since both ways read the same doubles.
      const MinMax mm = CurveMinMax(*k, c.first, c.last, false);
      EXPECT_EQ(mm.min, c.min) << c.first << ".." << c.last << (k == stored ? " stored" : " computed");
      EXPECT_EQ(mm.max, c.max) << c.first << ".." << c.last << (k == stored ? " stored" : " computed");
    }
  }
}

TEST(ChartMathTest, ZeroShiftAndCentringOffset) {
  // The width stays 13 and is divided so that the smaller side is 30 per cent of the larger: 10
  // and 3. A range below zero is treated as the mirror image.
  const MinMax up = ShiftToIncludeZero({10, 23});
  EXPECT_NEAR(up.min, -3.0, 1e-12);
  EXPECT_NEAR(up.max, 10.0, 1e-12);
  const MinMax down = ShiftToIncludeZero({-23, -10});
  EXPECT_NEAR(down.min, -10.0, 1e-12);
  EXPECT_NEAR(down.max, 3.0, 1e-12);
  // The middle of 0..10 is 5, so an offset of -5 brings it to zero. A factor of 0 gives offset 0
  // instead of an infinite value.
  EXPECT_DOUBLE_EQ(CenteringOffset({0, 10}, 2.0, 0.0), -5.0);
  EXPECT_DOUBLE_EQ(CenteringOffset({0, 10}, 0.0, 3.0), 0.0);
}

// Samples stop at the ends while curves wrap round, here with 10 samples and 4 curves. A step
// landing on the x curve goes one further in the same direction: back from 0 reaches 3, the x
// curve, and so ends on 2. The huge delta would overflow a plain int addition to index 5.
TEST(ChartMathTest, MoveCursorClampsWrapsAndSkipsTheXCurve) {
  struct Case {
    const char* name;
    CursorPosition from;
    int delta, curveDelta, xCurve;
    CursorPosition to;
  } cases[] = {
      {"right on the last sample", {9, 0}, 1, 0, -1, {9, 0}},
      {"left on the first", {0, 0}, -10, 0, -1, {0, 0}},
      {"curve -1 on curve 0", {3, 0}, 0, -1, -1, {3, 3}},
      {"curve +1 on the last", {3, 3}, 0, 1, -1, {3, 0}},
      {"backwards over the x curve", {3, 0}, 0, -1, 3, {3, 2}},
      {"forwards over the x curve", {3, 1}, 0, 1, 2, {3, 3}},
      {"huge delta", {5, 0}, std::numeric_limits<int>::max(), 0, -1, {9, 0}},
  };
  for (const auto& c : cases) {
    const CursorPosition to = MoveCursor(c.from, c.delta, c.curveDelta, 10, 4, c.xCurve);
    EXPECT_EQ(to.index, c.to.index) << c.name;
    EXPECT_EQ(to.curve, c.to.curve) << c.name;
  }
  // With no samples there is no last index to clamp to, so the index stays at 2 rather than
  // becoming -1.
  const CursorPosition none = MoveCursor({2, 1}, 1, 1, 0, 4, -1);
  EXPECT_EQ(none.index, 2);
}

// Numbers count from 1, and 0 means no sample, as for positions outside the axis range. At x = 1,
// halfway between samples 1 and 2, the earlier one wins; 1.01 already gives 2.
TEST(ChartMathTest, NearestSampleWalksToTheCloserNeighbour) {
  const std::vector<double> xs{0, 2, 4, 6};
  struct Case {
    double x;
    int number;
  } cases[] = {{-1, 0}, {0, 1}, {1, 1}, {1.01, 2}, {2, 2}, {3.5, 3}, {6, 4}, {7, 0}};
  for (auto c : cases) {
    EXPECT_EQ(NearestSampleAt(xs, c.x, -0.5, 6.5), c.number) << c.x;
    // Evenly spaced samples must give the same answers from count and spacing alone, without an x
    // array.
    EXPECT_EQ(NearestSampleAtTime(4, 2.0, c.x, -0.5, 6.5), c.number) << c.x;
  }
  EXPECT_EQ(NearestSampleAt({}, 1, 0, 2), 0);
  // A spacing of 0 puts all samples at the same time; the last one is named.
  EXPECT_EQ(NearestSampleAtTime(4, 0.0, 1, 0, 2), 4);
  // An XY series is walked in its order, not sorted.
  EXPECT_EQ(NearestSampleAt(std::vector<double>{5, 1, 9}, 6, 0, 10), 3);
}

// A NaN cursor position (a chart without range) or a NaN first point of an
// x curve names no sample before the first; the callers index with number - 1.
TEST(ChartMathTest, NearestSampleOfNaNIsNoneOrTheFirst) {
  const double nan = std::nan("");
  const std::vector<double> xs{0, 2, 4, 6};
  const std::vector<double> nanFirst{nan, 2, 4};
  struct Case {
    const char* name;
    std::span<const double> xs;
    double x, axisMin, axisMax;
    int number;
  } cases[] = {
      {"x NaN", xs, nan, -0.5, 6.5, 0},
      {"axis NaN", xs, 1, nan, nan, 0},
      {"first point NaN", nanFirst, 3.5, 0, 5, 1},
  };
  // Comparisons with NaN are false, so a range check asking only whether x lies outside would let
  // these cases through.
  for (const auto& c : cases) EXPECT_EQ(NearestSampleAt(c.xs, c.x, c.axisMin, c.axisMax), c.number) << c.name;
  EXPECT_EQ(NearestSampleAtTime(4, 2.0, nan, -0.5, 6.5), 0);
  EXPECT_EQ(NearestSampleAtTime(4, 2.0, 1, nan, nan), 0);
}

TEST(ChartMathTest, CurveValueTextsByFormat) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"EF10.3", 3.14159, "     3.142"},
      {"EF8.2", -1.5, "   -1.50"},
      {"EF", 1.0, "1.00"},
      {"EFx", 1.0, "1.00"},
      {"AW", 2.5, "2"},
      {"ED4,0", 3.5, "4"},
      {"EU2", -1.0, "18446744073709551615"},
      {"BB0,3", 1.0, "1"},
      {"EH4", 255.0, "      FFh"},
      {"AB", 4096.0, "    1000h"},
      {"ES", 2.0, "2.00"},
      {"ED4", 1e30, "1000000000000000019884624838656.00"},
      {"EU4", std::nan(""), "nan"},
  };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Unsigned -1 wraps to 2^64 -
  // 1. A value too large for 64 bits, such as 1e30, falls back to two decimals, as does an unknown
  // code.
  for (const auto& c : cases) EXPECT_EQ(FormatCurveValue(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(TriggerCaption(0.0), "Trigger 0.00ms");
  EXPECT_EQ(TriggerCaption(194.5), "Trigger 194.50ms");
}

TEST(ChartMathTest, LegendNumberCells) {
  // Column 4 also rounds halves to even. Column 6 shows the reciprocal, so 2 reads 0.5, and column
  // 7 always signs its number except for zero. Column 2 has no number text.
  EXPECT_EQ(LegendCellText(4, 2.5), "2");
  EXPECT_EQ(LegendCellText(5, 7), "7");
  EXPECT_EQ(LegendCellText(6, 2), "0.5");
  EXPECT_EQ(LegendCellText(6, 3), "0.333333");
  EXPECT_EQ(LegendCellText(7, 2), "+2.000");
  EXPECT_EQ(LegendCellText(7, -2), "-2.000");
  EXPECT_EQ(LegendCellText(7, 0), "0.000");
  EXPECT_EQ(LegendCellText(2, 1), "");
}

TEST(ChartMathTest, SymbolFigures) {
  EXPECT_EQ(SymbolShape(-1, 10, 5, 5).kind, SymbolFigure::Kind::None);
  // Shape numbers wrap after ten, but a negative one means no symbol. Size 10 round centre (5, 5)
  // gives a box from 0 to 10.
  const SymbolFigure square = SymbolShape(10, 10, 5, 5);  // shape 10 is shape 0
  EXPECT_EQ(square.kind, SymbolFigure::Kind::Square);
  EXPECT_EQ(square.left, 0);
  EXPECT_EQ(square.bottom, 10);
  const SymbolFigure up = SymbolShape(2, 10, 5, 5);
  // This must stop the test on failure, as the lines below index into the points.
  ASSERT_EQ(up.points.size(), 4u);
  EXPECT_EQ(up.points[0].y, 0);
  EXPECT_EQ(up.points[1].x, 10);
  const SymbolFigure quarter = SymbolShape(8, 10, 5, 5);
  EXPECT_EQ(quarter.kind, SymbolFigure::Kind::QuarterPie);
  // The pie's circle is twice the symbol's size and centred on a corner of its box, so one quarter
  // fills the box. Shape 9 uses a circle centred on x = 0, hence its left edge at -10.
  EXPECT_EQ(quarter.left, 0);  // centre (10, 10), radius 10
  EXPECT_EQ(quarter.right, 20);
  EXPECT_EQ(quarter.startDeg, 90);
  EXPECT_EQ(SymbolShape(9, 10, 5, 5).left, -10);
}

}  // namespace
}  // namespace viewer
