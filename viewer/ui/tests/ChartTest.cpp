// The chart on the offscreen platform: cursor keys and mouse, zoom, curve
// picking, the reasons of every change kind, and recordings that must not
// break the drawing (no curves, failing formulas, huge values, empty ranges).

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QBuffer>
#include <QSvgGenerator>
#include <QTest>

#include <cmath>
#include <tuple>
#include <vector>

#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/ChangeReason.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

using platform::plot::AxisId;

// Simulated keys and mouse events, or direct changes to the curve set, drive a TZanXYGraph, and
// the tests read back its cursor, axes, series, legend texts and rendered images. The constructor
// connects the chart to a legend and to a callback that records changes in events_. Most tests
// then call fill(), which builds a known set, announces it as loaded and empties events_ again.
// Series are numbered from 1, one above the index of their curve. AppFirst is a base class because
// bases are constructed before members, and the widgets among the members need the application to
// exist.
class ChartTest : public ::testing::Test, private platform::ui::test::AppFirst {
 protected:
  ChartTest() {
    chart_.resize(500, 300);
    chart_.CursorLine = true;
    chart_.AutoNorming = true;
    chart_.show();
    chart_.SetLegendGrid(&legend_);
    chart_.Loaded();
    // Connected last, so that the setup above leaves no entries in events_.
    chart_.SetOnChange([this](int i, TReason r, int info) { events_.emplace_back(i, r, info); });
  }
  // Three curves of ten samples at 1 ms: a ramp, its negative, a square wave.
  void fill(int samples = 10) {
    TKurven& set = chart_.Kurven();
    // The number is added to the present length, and curves added afterwards start out with that
    // length. SetzeWert() below relies on it.
    set.WerteanzahlAendern(true, samples);
    set.SetZeitabstand(1.0);
    for (int c = 0; c < 3; ++c) {
      TKurve* k = set.Hinzufuegen();
      k->SetName("K" + std::to_string(c));
      // Sample 7, for example, is 7, -7 and 5 in the three curves.
      for (int j = 0; j < samples; ++j) k->SetzeWert(j, c == 0 ? j : c == 1 ? -j : (j % 2) * 5.0);
    }
    // Lets the chart take over the whole set at once. The events of filling are then dropped, so
    // tests see only their own.
    chart_.Change(0, kReasonGeladen, 0);
    events_.clear();
  }
  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&chart_, k, mods); }
  // Converts axis values to widget pixels by the axes as they are now. After a zoom the same
  // values give other pixels, so points have to be computed at the right moment.
  QPoint at(double x, double y) {
    return QPoint(static_cast<int>(std::lround(chart_.xToPixel(x))),
                  static_cast<int>(std::lround(chart_.yToPixel(y))));
  }

  // The chart refers to the legend. Declared after it, the chart is destroyed first.
  TLegendGrid legend_;
  TZanXYGraph chart_;
  std::vector<std::tuple<int, TReason, int>> events_;
};

TEST_F(ChartTest, ArrowKeysMoveTheCursorAndStopAtTheLastSample) {
  fill();
  chart_.DrawCursor(0, 0, false);
  key(Qt::Key_Right);
  EXPECT_EQ(chart_.CursorIndex(), 1);
  // With Ctrl the cursor goes from sample 1 to 9, the last of the ten, in a single key press.
  key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(chart_.CursorIndex(), 9);
  key(Qt::Key_Right);
  EXPECT_EQ(chart_.CursorIndex(), 9);
  EXPECT_EQ(chart_.TimeLabel()->text(), "9ms");
  // The legend gives the curve's own value in a field ten characters wide, whatever factor norming
  // has chosen for drawing.
  EXPECT_EQ(legend_.GetValueText(0), "     9.000");
  EXPECT_EQ(legend_.GetValueText(1), "    -9.000");
  key(Qt::Key_Left, Qt::ShiftModifier);  // other modifiers are not cursor keys
  EXPECT_EQ(chart_.CursorIndex(), 9);
  // Up on curve 0 wraps to the last curve and makes it current.
  key(Qt::Key_Up);
  EXPECT_EQ(chart_.CursorCurve(), 2);
  EXPECT_EQ(chart_.Kurven().AktuelleKurve(), 2);
  EXPECT_NE(chart_.ValueLabel()->text().indexOf("y: 5.000"), -1);  // 9 % 2 * 5
  // In XY mode the x curve is stepped over.
  chart_.SetXCurve(0);
  // Down from the last curve wraps to curve 0, but that is now the x curve, so the cursor goes on
  // to curve 1.
  key(Qt::Key_Down);
  EXPECT_EQ(chart_.CursorCurve(), 1);
}

TEST_F(ChartTest, LeftDragZoomsAShortDragRestoresAndRightClickPicks) {
  fill();
  // Both points are fixed in pixels before the zoom. The second drag uses from again only as a
  // place on the widget.
  const QPoint from = at(2, 4);
  const QPoint to = at(6, -4);
  QTest::mousePress(&chart_, Qt::LeftButton, {}, from);
  QTest::mouseMove(&chart_, to);
  QTest::mouseRelease(&chart_, Qt::LeftButton, {}, to);
  ASSERT_TRUE(chart_.zoomed());
  // Ends of a drag are whole pixels. On a chart 500 pixels wide showing 10 ms a pixel is worth at
  // least 0.02 ms, so the limits cannot be met exactly.
  EXPECT_NEAR(chart_.axis(AxisId::X).min, 2.0, 0.1);
  EXPECT_NEAR(chart_.axis(AxisId::X).max, 6.0, 0.1);
  QTest::mousePress(&chart_, Qt::LeftButton, {}, from);
  // Three pixels are too short for a zoom rectangle, and such a drag brings back the full axes.
  QTest::mouseRelease(&chart_, Qt::LeftButton, {}, from + QPoint(3, 3));
  EXPECT_FALSE(chart_.zoomed());
  // The full axis is the sample count times the interval, 10 * 1 ms, and so ends one interval
  // after the last sample at 9 ms.
  EXPECT_DOUBLE_EQ(chart_.axis(AxisId::X).max, 10.0);
  // The point nearest the click belongs to curve 1.
  const double y1 = chart_.Kurven().Kurve(1)->Faktor() * -7.0;
  QTest::mouseClick(&chart_, Qt::RightButton, {}, at(7, y1) + QPoint(2, 1));
  EXPECT_EQ(chart_.Kurven().AktuelleKurve(), 1);
}

TEST_F(ChartTest, MouseMovesTheCursorToTheNearestSample) {
  fill();
  QTest::mouseMove(&chart_, at(3.4, 0));
  EXPECT_EQ(chart_.CursorIndex(), 3);
  QTest::mouseMove(&chart_, at(3.6, 0));
  EXPECT_EQ(chart_.CursorIndex(), 4);
  ASSERT_TRUE(chart_.cursorOverlay().shown);
  // The line stands at the sample, 4 ms, and not at the 3.6 ms where the mouse is.
  EXPECT_EQ(chart_.cursorOverlay().x, at(4, 0).x());
}

TEST_F(ChartTest, EveryChangeKindReachesOnChangeWithItsReason) {
  fill();
  TKurven& set = chart_.Kurven();
  TKurve* k = set.Kurve(1);
  struct Case {
    const char* name;
    std::function<void()> change;
    // The curve concerned, or -1 where the change belongs to the set or the chart as a whole.
    int index;
    TReason reason;
  } cases[] = {
      {"offset", [&] { k->SetOffset(1); }, 1, kReasonOffset},
      {"visible", [&] { k->SetSichtbar(false); }, 1, kReasonSichtbar},
      {"colour", [&] { k->SetFarbe(0xFF); }, 1, kReasonFarbe},
      {"factor", [&] { k->SetFaktor(2); }, 1, kReasonFaktor},
      {"format", [&] { k->SetAnzeigeformat("ED4"); }, 1, kReasonAnzeigeformat},
      {"formula", [&] { k->SetFormel("N*2"); }, 1, kReasonFormel},
      {"axis", [&] { k->SetAchse(3); }, 1, kReasonAchse},
      {"address", [&] { k->SetAdresse(7); }, 1, kReasonAdresse},
      {"name", [&] { k->SetName("P"); }, 1, kReasonName},
      {"unit", [&] { k->SetEinheit("bar"); }, 1, kReasonEinheit},
      {"reserve", [&] { k->SetReservewert("r"); }, 1, kReasonReservewert},
      {"description", [&] { set.SetBeschreibung({"a"}); }, -1, kReasonBeschreibung},
      {"interval", [&] { set.SetZeitabstand(2); }, -1, kReasonZeitabstand},
      {"trigger", [&] { set.SetTriggerzeit(4); }, -1, kReasonTriggerzeit},
      {"current curve", [&] { set.SetAktuelleKurve(2); }, 2, kReasonAktuelleKurve},
      {"curve added", [&] { set.Hinzufuegen(); }, 3, kReasonKurveNeu},
      {"x curve", [&] { chart_.SetXCurve(0); }, -1, kReasonXKurve},
      {"background", [&] { chart_.SetBlackBackground(true); }, -1, kReasonHintergrund},
  };
  // The cases run in order on one chart and build on each other: the added curve gets index 3
  // because fill() made three. Only the last event is compared, since a change may raise others
  // before it.
  for (const auto& c : cases) {
    events_.clear();
    c.change();
    ASSERT_FALSE(events_.empty()) << c.name;
    EXPECT_EQ(std::get<0>(events_.back()), c.index) << c.name;
    EXPECT_EQ(std::get<1>(events_.back()), c.reason) << c.name;
  }
  // What is left in events_ comes from the last case, the change of background.
  EXPECT_EQ(std::get<2>(events_.front()), 0);
  events_.clear();
  // The current curve case above left curve 2 current, so 2 is the old index expected here.
  set.SetAktuelleKurve(0);
  EXPECT_EQ(std::get<2>(events_.back()), 2);  // the old index comes along
}

TEST_F(ChartTest, EmptyRecordingsIgnoreCursorAndMouse) {
  chart_.Change(0, kReasonGeladen, 0);
  // At first there is no curve at all, so curve 0 and sample 0 do not exist and every way of
  // moving the cursor has to do nothing.
  chart_.DrawCursor(0, 0, false);
  key(Qt::Key_Right);
  key(Qt::Key_Down);
  QTest::mouseMove(&chart_, QPoint(200, 100));
  QTest::mouseClick(&chart_, Qt::RightButton, {}, QPoint(200, 100));
  EXPECT_FALSE(chart_.cursorOverlay().shown);
  EXPECT_EQ(chart_.CursorIndex(), 0);
  chart_.Kurven().Hinzufuegen();  // a curve with 0 values
  chart_.DrawCursor(0, 0, false);
  key(Qt::Key_Right);
  EXPECT_FALSE(chart_.cursorOverlay().shown);
  EXPECT_FALSE(chart_.DrawToBitmap(QSize(200, 100), false).isNull());
}

TEST_F(ChartTest, AFailingFormulaSampleIsLeftOutAndItsValueStaysEmpty) {
  fill();
  TKurve* ln = chart_.Kurven().Hinzufuegen();
  ln->SetFormel("LN(VALUE(0,N))");  // LN(0) fails at sample 0
  // Series 4 belongs to curve 3, the formula curve just added.
  const auto& s = chart_.GetSeries(4);
  ASSERT_EQ(s.count(), 10);
  // The failing sample keeps its place as NaN. The count stays at ten, so sample numbers still
  // match those of the other curves.
  EXPECT_TRUE(std::isnan(s.yAt(0)));
  // The ramp is 1 at sample 1, and LN(1) is 0: a real zero, which the legend shows as such, unlike
  // the empty text of the failed sample.
  EXPECT_DOUBLE_EQ(s.yAt(1), 0.0);
  chart_.DrawCursor(3, 0, false);
  EXPECT_EQ(legend_.GetValueText(3), "");
  chart_.DrawCursor(3, 1, false);
  EXPECT_EQ(legend_.GetValueText(3), "     0.000");
  EXPECT_FALSE(chart_.DrawToBitmap(QSize(300, 200), true).isNull());
}

// A set large enough that stored curves are computed on several threads while
// the formula curve, which reads them, stays on the chart's thread.
TEST_F(ChartTest, ALargeSetShowsEveryCurvesDisplayedValues) {
  constexpr int kSamples = 300'000;
  fill(kSamples);
  TKurve* sum = chart_.Kurven().Hinzufuegen();
  sum->SetFormel("VALUE(0,N)+VALUE(2,N)");
  chart_.Change(0, kReasonGeladen, 0);
  for (int c = 0; c < chart_.Kurven().Anzahl(); ++c) {
    TKurve& k = *chart_.Kurven().Kurve(c);
    const auto& s = chart_.GetSeries(c + 1);
    ASSERT_EQ(s.count(), kSamples) << c;
    // Both ends and one sample well inside, which is odd so that the square wave is 5 there.
    for (int j : {0, 1, 77'777, kSamples - 1}) {
      // The drawn value is the displayed value plus the offset, times the factor. The factor is
      // read from the curve because norming may have changed it.
      EXPECT_DOUBLE_EQ(s.yAt(j), (k.Anzeigewert(j) + k.Offset()) * k.Faktor()) << c << " " << j;
    }
  }
  EXPECT_DOUBLE_EQ(sum->Anzeigewert(77'777), 77'777 + 5.0);
}

// A stored curve is drawn from its own values, held once: offset and factor
// apply as it is drawn, a value changed in the curve shows at once, and the
// curve's values moved by a resize are never read where they were.
TEST_F(ChartTest, StoredCurvesAreShownInPlaceWithOffsetAndFactor) {
  fill();
  TKurve& ramp = *chart_.Kurven().Kurve(0);
  ramp.SetOffset(2.0);
  ramp.SetFaktor(-3.0);
  // The reference is kept through all the changes below and has to follow them without being
  // fetched again.
  const auto& s = chart_.GetSeries(1);
  EXPECT_DOUBLE_EQ(s.yAt(4), (4.0 + 2.0) * -3.0);
  // A negative factor swaps the extremes: the largest sample 9 gives the minimum -33, and the
  // smallest sample 0 gives the maximum -6.
  EXPECT_DOUBLE_EQ(s.extremes().yMin, (9.0 + 2.0) * -3.0);
  EXPECT_DOUBLE_EQ(s.extremes().yMax, (0.0 + 2.0) * -3.0);
  ramp.SetzeWert(4, 100.0);
  EXPECT_DOUBLE_EQ(s.yAt(4), (100.0 + 2.0) * -3.0) << "the curve's own value, not a copy";
  chart_.Kurven().WerteanzahlAendern(true, 100'000);  // the values move
  // The 10 samples from fill() plus 100,000.
  EXPECT_EQ(s.count(), 100'010);
  EXPECT_FALSE(chart_.DrawToBitmap(QSize(300, 200), false).isNull());
}

TEST_F(ChartTest, ExtremeValuesEqualLimitsAndZeroIntervalStillDraw) {
  TKurven& set = chart_.Kurven();
  set.WerteanzahlAendern(true, 3);
  TKurve* k = set.Hinzufuegen();
  // The two values lie 3.4e38 apart, close to the largest number a float can hold.
  k->SetzeWert(0, -1.7e38);
  k->SetzeWert(1, 1.7e38);
  chart_.Change(0, kReasonGeladen, 0);  // interval 0: the x axis is 0 to 0
  EXPECT_FALSE(chart_.DrawToBitmap(QSize(300, 200), false).isNull());
  chart_.DrawCursor(0, 1, true);
  set.SetZeitabstand(1);
  chart_.Change(0, kReasonGeladen, 0);
  // An axis without height, for which a scale in pixels per unit would mean dividing by zero. It
  // is set after Change(), which may scale the axes anew.
  chart_.axis(AxisId::Y).min = chart_.axis(AxisId::Y).max = 5;
  EXPECT_FALSE(chart_.DrawToBitmap(QSize(300, 200), false).isNull());
  ASSERT_EQ(chart_.marks().size(), 1u);
  EXPECT_EQ(chart_.marks()[0].caption, "Trigger 0.00ms");
  EXPECT_DOUBLE_EQ(chart_.marks()[0].x, 0.0);
}

TEST_F(ChartTest, PrintRenderingUsesPaperColoursAndBlackAndWhite) {
  fill();
  // The lowest byte of a colour is red and the third is blue, the reverse of the usual RRGGBB
  // notation.
  for (int i = 0; i < 3; ++i) chart_.Kurven().Kurve(i)->SetDruckfarbe(0x00FF0000);  // blue on paper
  // Only exact matches count. Pixels blended at the edge of a line would not be included.
  auto count = [](const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
  };
  EXPECT_GT(count(chart_.DrawToBitmap(QSize(400, 300), true), QColor(0, 0, 255)), 50);
  chart_.PrintSeriesBlackWhite = true;
  // Black and white takes precedence over the print colours of the curves, so no blue pixel may
  // remain.
  EXPECT_EQ(count(chart_.DrawToBitmap(QSize(400, 300), true), QColor(0, 0, 255)), 0);
  QBuffer svg;
  QSvgGenerator generator;
  generator.setOutputDevice(&svg);
  generator.setSize(QSize(400, 300));
  chart_.DrawToMetafile(generator, QSize(400, 300), true);
  EXPECT_TRUE(svg.data().contains("<svg"));
  // The caption is found as readable text, so the trigger mark reaches the vector output as text
  // and not as a picture.
  EXPECT_TRUE(svg.data().contains("Trigger 0.00ms"));
}

TEST_F(ChartTest, XYModeLeavesTheXCurveEmptyButUpdatesItsValue) {
  fill();
  chart_.SetXCurve(0);
  // The x curve supplies the x values of the others and has no line of its own.
  EXPECT_EQ(chart_.GetSeries(1).count(), 0);
  EXPECT_EQ(chart_.GetSeries(2).count(), 10);
  EXPECT_DOUBLE_EQ(chart_.GetSeries(2).xAt(4), 4.0);
  EXPECT_TRUE(chart_.CursorCross);
  // The cursor is on curve 1, but the legend row of the x curve has to follow it too, since both
  // values belong to the same point.
  chart_.DrawCursor(1, 6, false);
  EXPECT_EQ(legend_.GetValueText(0), "     6.000");
  EXPECT_NE(chart_.ValueLabel()->text().indexOf("x: 6.000"), -1);
  chart_.SetXCurve(-1);
  EXPECT_EQ(chart_.GetXCurve(), -1);
  EXPECT_EQ(chart_.GetSeries(1).count(), 10);
}

TEST_F(ChartTest, NormingChoosesOneTwoFiveFactors) {
  fill();
  chart_.Kurven().SetAktuelleKurve(0);
  chart_.Kurven().Kurve(2)->SetFaktor(1);
  chart_.AutoNorm();  // ramp 0..9: axis -3.3 to 11.0 (keep zero)
  // The largest ramp value 9 plus a tenth of it.
  EXPECT_NEAR(chart_.axis(AxisId::Y).max, 9.9, 1e-9);
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(0)->Faktor(), 1.0);
  // Factor 2 would take the square wave to 10, just beyond 9.9, so the next lower step of the
  // series, 1, is used.
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(2)->Faktor(), 1.0);  // 0..5 fits 9.9 by 1
  chart_.Kurven().Kurve(0)->SetFaktor(0.5);
  chart_.NormToCurrentCurve();
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(0)->Faktor(), 1.0);
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(2)->Faktor(), 2.0);
  chart_.SetVerticalCentering(true);
  const double middle = (chart_.axis(AxisId::Y).min + chart_.axis(AxisId::Y).max) / 2;
  TKurve& k = *chart_.Kurven().Kurve(0);
  // Lowest and highest point of the ramp as drawn. When their sum is twice the middle of the axis,
  // the curve lies evenly around it. Centring does this through the offset, which returns to 0
  // when it is switched off.
  EXPECT_NEAR((0 + k.Offset()) * k.Faktor() + (9 + k.Offset()) * k.Faktor(), 2 * middle, 1e-9);
  chart_.SetVerticalCentering(false);
  EXPECT_DOUBLE_EQ(k.Offset(), 0.0);
}

TEST_F(ChartTest, MaximizingACurveFitsItsFactorAndCentresTheAxis) {
  fill();
  chart_.Kurven().SetAktuelleKurve(0);
  chart_.AutoNorm();  // axis -2.97 to 9.9
  chart_.Kurven().SetAktuelleKurve(2);
  // The next step, factor 5, would need 25 and does not fit.
  chart_.MaximizeCurrentCurve(0);  // 0..5 into a span of 12.87: factor 2, then centred on 0..10
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(2)->Faktor(), 2.0);
  // The sum of the limits is twice the centre, and the curve drawn from 0 to 10 has its centre at
  // 5.
  EXPECT_NEAR(chart_.axis(AxisId::Y).min + chart_.axis(AxisId::Y).max, 10.0, 1e-9);
  // A span of 13 without zero in it. The limits expected below are 13 apart as well, so the axis
  // is moved and not stretched.
  chart_.axis(AxisId::Y).min = 2;
  chart_.axis(AxisId::Y).max = 15;
  chart_.MaximizeCurrentCurve(1);  // the axis takes in zero first: -3 to 10
  EXPECT_NEAR(chart_.axis(AxisId::Y).min, -3.0, 1e-9);
  EXPECT_NEAR(chart_.axis(AxisId::Y).max, 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(chart_.Kurven().Kurve(2)->Faktor(), 2.0);  // 10 / 5
}

}  // namespace
}  // namespace viewer::ui
