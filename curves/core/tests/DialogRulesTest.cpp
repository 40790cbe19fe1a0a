// The rules of the curve parameter dialog and of the point editor.
#include <gtest/gtest.h>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveParameterRules.h"
#include "curves/core/PointEditor.h"
#include "curves/core/tests/CurveTestSupport.h"

namespace curves {
namespace {

using testing::RecordingSink;

// Limits that differ from those in ValidKuDef, for example a scale from 0.5 to 20. The point
// maximum is not set here, so the 400 expected by the range test does not come from this function.
KuDefinition definition() {
  KuDefinition d;
  d.yMin = -100;
  d.yMax = 100;
  d.xMin = -50;
  d.xMax = 1000;
  d.GeberAuflMin = 0.5;
  d.GeberAuflMax = 20;
  d.DigGeberNrMin = 1;
  d.DigGeberNrMax = 4;
  d.AnalogGeberNrMin = 11;
  d.AnalogGeberNrMax = 12;
  return d;
}

TEST(CurveParameterRules, PointRangeOfANewCurve) {
  const struct {
    int inUse, min, max;
    bool allowed;
  } cases[] = {{398, 0, 0, false}, {397, 2, 3, true}, {0, 2, 400, true}, {400, 0, 0, false}};
  for (const auto& c : cases) {
    // Starting from -1 shows that a refusal really writes the zeros.
    int lo = -1, hi = -1;
    EXPECT_EQ(CurveParameterRules::DefinePointRange(definition(), c.inUse, lo, hi), c.allowed) << c.inUse;
    EXPECT_EQ(lo, c.min) << c.inUse;
    EXPECT_EQ(hi, c.max) << c.inUse;
  }
}

TEST(CurveParameterRules, LimitsAreStrictAgainstTheOtherLimit) {
  RecordingSink sink;
  // The last two arguments are the smallest and largest point count that SetPointCount accepts
  // below.
  CurveParameterRules rules(definition(), CurveParameters{}, 2, 3);
  const struct {
    const char* name;
    bool (CurveParameterRules::*set)(double);
    double value;
    // The cases share one rules object, so their order matters: yMax is refused at -100 because
    // the first case has set yMin to -100, and yMin is tried at 10 before a later case raises yMax
    // to 100.
    bool taken;
  } cases[] = {
      {"yMin at the definition's", &CurveParameterRules::SetYMin, -100, true},
      {"yMin below it", &CurveParameterRules::SetYMin, -100.5, false},
      {"yMin equal to yMax", &CurveParameterRules::SetYMin, 10, false},
      {"yMax equal to yMin", &CurveParameterRules::SetYMax, -100, false},
      {"yMax at the definition's", &CurveParameterRules::SetYMax, 100, true},
      {"xMin negative for a time axis", &CurveParameterRules::SetXMin, -1, false},
      {"xMin zero", &CurveParameterRules::SetXMin, 0, true},
      {"xMax above the definition's", &CurveParameterRules::SetXMax, 1000.5, false},
      {"y scale at the limit", &CurveParameterRules::SetYScale, 20, true},
      {"y scale beyond", &CurveParameterRules::SetYScale, 0.4, false},
  };
  for (const auto& c : cases) {
    sink.shown.clear();
    EXPECT_EQ((rules.*c.set)(c.value), c.taken) << c.name;
    // A refusal must come with a message and an accepted value without one.
    EXPECT_EQ(sink.shown.empty(), c.taken) << c.name;
  }
  EXPECT_FALSE(rules.SetPointCount(4));
  EXPECT_EQ(sink.shown.back(), "<14001>2<14002>3");
  EXPECT_TRUE(rules.SetPointCount(3));
  rules.SetYMin(-100);
  EXPECT_FALSE(rules.SetYMin(-101));
  EXPECT_EQ(sink.shown.back(), "<14001>   -100.00<14002>    100.00");
  // The refused -101 has left the earlier value in place.
  EXPECT_EQ(rules.Values().yMin, -100);
}

TEST(CurveParameterRules, TypeChangesSetScalesAndLimits) {
  RecordingSink sink;
  CurveParameters p;
  p.xTyp = 3;
  p.xUmrech = 2;
  p.xMin = -20;
  // The x scale field has two meanings: for the time types 1 and 2 it is a factor, for type 3 an
  // encoder number. Starting with type 3 and number 2 makes both changes of meaning visible.
  CurveParameterRules rules(definition(), p);
  // With an encoder on the x axis the definition's -50 is the limit; a time axis starts at 0.
  EXPECT_EQ(rules.LowerXLimit(), -50);
  EXPECT_EQ(rules.Values().xUmrech, 2);
  rules.SetXType(1);
  EXPECT_EQ(rules.Values().xUmrech, 1000.0);
  // The change to a time type has also lifted the stored xMin from -20 to 0, as it would lie below
  // the new limit.
  EXPECT_EQ(rules.Values().xMin, 0.0);
  EXPECT_EQ(rules.LowerXLimit(), 0.0);
  rules.SetXType(2);
  EXPECT_EQ(rules.Values().xUmrech, 60000.0);
  rules.SetXType(3);  // 60000 is no encoder number
  EXPECT_EQ(rules.Values().xUmrech, 1.0);
  // 12 is a valid encoder number, so setting type 3 again keeps it, unlike the 60000 before.
  rules.SetXEncoder(12);
  rules.SetXType(3);
  EXPECT_EQ(rules.Values().xUmrech, 12.0);
  // The digital range 1 to 4 and the analog range 11 to 12 are joined, with nothing in between.
  EXPECT_EQ(rules.EncoderNumbers(), (std::vector<int>{1, 2, 3, 4, 11, 12}));

  // 7.5 is a legal scale but no encoder number, so the change to y type 1 replaces it with 1.
  rules.SetYScale(7.5);
  rules.SetYType(1);
  EXPECT_EQ(rules.Values().yUmrech, 1.0);
  EXPECT_EQ(rules.ShownYScale(), 1.0);
  EXPECT_TRUE(rules.YEncoderShown());
  EXPECT_FALSE(rules.EepromShown());
}

// --- point editor --------------------------------------------------------------------

class PointEditorTest : public ::testing::Test {
 protected:
  // Order matters: the sink is in place before the document is built, and the folder with its
  // ku.def exists before doc opens it.
  RecordingSink sink;
  testing::ControllerFolder ctl;
  CKUDoc doc{ctl.folder.path()};
};

TEST_F(PointEditorTest, InsertPlacesThePointAndRefusesWithoutRoom) {
  testing::SetPoints(doc, 0, {{0, 1}, {2, 2}, {4, 3}, {10, 4}});
  {
    PointEditor editor(doc);
    EXPECT_FALSE(editor.Insert());  // point 1 lies at xMin: no room before it
    EXPECT_EQ(sink.shown.back(), "<14024><14040>");
  }
  PointEditor editor(doc);
  // The new point goes before the selected one, halfway between its neighbours: between x = 2 and
  // x = 4 it gets 3 and becomes number 3 itself.
  editor.EnterNumber(3);
  EXPECT_TRUE(editor.Insert());
  double y = 0, x = 0;
  doc.GetPoint(3, y, x);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(doc.GetPointCount(), 5);
  // One more than the five points, since the number after the last may be selected in order to
  // append.
  EXPECT_EQ(editor.Highest(), 6);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(PointEditorTest, ApplyOnTheNumberAfterTheLastAppends) {
  testing::SetPoints(doc, 0, {{0, 1}, {5, 2}});
  PointEditor editor(doc);
  editor.EnterNumber(3);
  // The lower limit is the x of the point before, 5, plus a step of 0.001, so two points cannot
  // share an x.
  EXPECT_EQ(editor.XLower(), 5.001);
  editor.EnterX(8);  // the field loses the focus before the button acts
  EXPECT_TRUE(editor.Apply(7, 8));
  EXPECT_EQ(doc.GetPointCount(), 3);
  double y = 0, x = 0;
  doc.GetPoint(3, y, x);
  EXPECT_EQ(x, 8.0);
  EXPECT_EQ(y, 7.0);
  // The editor stays on the appended point 3: its lower neighbour is still point 2, and with no
  // point after it the upper limit is the curve's own 10.
  EXPECT_EQ(editor.XLower(), 5.001);
  EXPECT_EQ(editor.XUpper(), 10.0);
}

TEST_F(PointEditorTest, ApplyWithABadXKeepsThePreviousX) {
  testing::SetPoints(doc, 0, {{0, 1}, {5, 2}, {10, 3}});
  PointEditor editor(doc);
  editor.EnterNumber(2);
  // Apply succeeds although x = 11 is refused: the message names the range between the neighbours
  // at 0 and 10, y is stored and x stays 5. A y out of range, as below, makes Apply fail.
  EXPECT_TRUE(editor.Apply(4, 11));
  EXPECT_EQ(sink.shown.back(), "<14024><14001>     0.001<14002>     9.999");
  double y = 0, x = 0;
  doc.GetPoint(2, y, x);
  EXPECT_EQ(y, 4.0);
  EXPECT_EQ(x, 5.0);
  EXPECT_FALSE(editor.Apply(11, 5));
  EXPECT_EQ(sink.shown.back(), "<14025><14001>     0.000<14002>    10.000");
}

TEST_F(PointEditorTest, DeleteAndTheLimitsOfTheCurve) {
  testing::SetPoints(doc, 0, {{0, 1}, {10, 2}});
  PointEditor two(doc);
  // A curve keeps at least two points.
  EXPECT_FALSE(two.Delete());
  EXPECT_EQ(sink.ids.back(), std::vector<int>{14023});
  // Lowered before the curve is built again, so that three points already fill it and Insert has
  // to refuse.
  doc.Definition().MaxKurvenPunkte = 3;
  testing::SetPoints(doc, 0, {{0, 1}, {5, 2}, {10, 3}});
  PointEditor full(doc);
  full.EnterNumber(2);
  EXPECT_FALSE(full.Insert());
  EXPECT_EQ(sink.ids.back(), std::vector<int>{14022});
  // Changing an existing point adds none, so it works on a full curve as well.
  EXPECT_TRUE(full.Apply(2.5, 6));
  EXPECT_TRUE(full.Delete());
  EXPECT_EQ(doc.GetPointCount(), 2);
  // After point 2 is deleted the editor stands on the point before it.
  EXPECT_EQ(full.Number(), 1);
  // Two points are left of the three allowed, so numbers up to 3 can be entered and 9 is reported
  // with that range.
  full.EnterNumber(9);
  EXPECT_EQ(sink.shown.back(), "<14001>1<14002>3");
}

TEST_F(PointEditorTest, GetPointOnAnEmptyCurveGivesMinusOne) {
  doc.SetCurrentCurve(4);
  double y = 0, x = 0;
  EXPECT_EQ(doc.GetPoint(1, y, x), -1);
  testing::SetPoints(doc, 4, {{0, 1}, {5, 2}});
  // One past the last point is still answered, with the values of the last point; only the number
  // after that gives -1.
  EXPECT_EQ(doc.GetPoint(3, y, x), 0);
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(doc.GetPoint(4, y, x), -1);
  double lo = 0, hi = 0;
  testing::SetPoints(doc, 4, {{3, 1}});
  // A single point has no edit range, which has its own code, apart from the -1 of GetPoint.
  EXPECT_EQ(doc.GetEditRange(1, lo, hi), -2);
}

}  // namespace
}  // namespace curves
