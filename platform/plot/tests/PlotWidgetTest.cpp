// The plot widget on the offscreen platform: series order and extremes,
// the rubber-band zoom and its restore, nearest point, marks, and a range
// that cannot be drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "platform/plot/PlotWidget.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::plot {
namespace {

// The application must exist before the widget.
struct AppFirst {
  AppFirst() { platform::ui::test::app(); }
};

class PlotWidgetTest : public ::testing::Test, private AppFirst {
 protected:
  void SetUp() override {
    plot_.resize(400, 300);
    plot_.setMargins(QMargins(40, 10, 20, 30));
    PlotAxis& x = plot_.axis(AxisId::X);
    x.autoSize = false;
    x.min = 0;
    x.max = 100;
    PlotAxis& y = plot_.axis(AxisId::Y);
    y.autoSize = false;
    y.min = -10;
    y.max = 10;
  }
  QImage picture(RenderMode mode = RenderMode::Screen) {
    QImage image(plot_.size(), QImage::Format_RGB32);
    QPainter p(&image);
    plot_.render(p, image.rect(), mode);
    return image;
  }
  static int count(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
  }
  PlotWidget plot_;
};

TEST_F(PlotWidgetTest, SeriesKeepNumberOrderAndPointOrder) {
  plot_.series(3).append(5, 1);
  plot_.series(1).append(1.0);
  PlotSeries& xy = plot_.series(3);
  xy.append(2, -4);
  xy.append(2, 7);  // same x: kept, not merged
  ASSERT_EQ(plot_.allSeries().size(), 2u);
  EXPECT_EQ(plot_.allSeries()[0]->number(), 1);
  EXPECT_EQ(xy.count(), 3);
  EXPECT_DOUBLE_EQ(xy.xAt(1), 2);
  EXPECT_DOUBLE_EQ(xy.extremes().yMin, -4);
  EXPECT_DOUBLE_EQ(xy.extremes().xMax, 5);
}

TEST_F(PlotWidgetTest, LeftDragZoomsAndAShortDragRestores) {
  const QRect area = plot_.plotArea();
  const QPoint from = area.topLeft() + QPoint(34, 24);
  const QPoint to = from + QPoint(170, 120);
  QTest::mousePress(&plot_, Qt::LeftButton, {}, from);
  EXPECT_TRUE(plot_.zooming());
  QTest::mouseMove(&plot_, to);
  QTest::mouseRelease(&plot_, Qt::LeftButton, {}, to);
  EXPECT_TRUE(plot_.zoomed());
  EXPECT_FALSE(plot_.zooming());
  EXPECT_NEAR(plot_.axis(AxisId::X).min, 10.0, 0.5);
  EXPECT_NEAR(plot_.axis(AxisId::X).max, 60.0, 0.5);
  EXPECT_NEAR(plot_.axis(AxisId::Y).max, 8.15, 0.1);
  EXPECT_NEAR(plot_.axis(AxisId::Y).min, -1.08, 0.1);
  QTest::mousePress(&plot_, Qt::LeftButton, {}, from);
  QTest::mouseRelease(&plot_, Qt::LeftButton, {}, from + QPoint(40, 3));
  EXPECT_FALSE(plot_.zoomed());
  EXPECT_DOUBLE_EQ(plot_.axis(AxisId::X).max, 100.0);
  EXPECT_FALSE(plot_.axis(AxisId::X).autoSize);
  // Outside the plot area the left button starts nothing.
  QTest::mousePress(&plot_, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(plot_.zooming());
}

TEST_F(PlotWidgetTest, NearestPointOverAllSeries) {
  int number = 0;
  int index = 0;
  EXPECT_FALSE(plot_.nearestPoint(QPointF(100, 100), number, index));
  PlotSeries& a = plot_.series(1);
  a.resetTime(10);
  for (double v : {0.0, 5.0, 0.0}) a.append(v);
  plot_.series(2).append(50, -5);
  ASSERT_TRUE(plot_.nearestPoint(QPointF(plot_.xToPixel(12), plot_.yToPixel(4)), number, index));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(plot_.nearestPoint(QPointF(plot_.xToPixel(48), plot_.yToPixel(-6)), number, index));
  EXPECT_EQ(number, 2);
  EXPECT_EQ(index, 0);
}

TEST_F(PlotWidgetTest, DrawsSeriesAndMarksAndRefusesEmptyRanges) {
  PlotSeries& s = plot_.series(1);
  s.hold();
  s.resetTime(1);
  for (int i = 0; i <= 100; ++i) s.append(i % 2 ? 5.0 : -5.0);
  s.setColour(QColor(0, 0, 255));
  s.release();
  plot_.addMark({50, "Trigger 50.00ms", QColor(255, 0, 0)});
  QImage image = picture();
  EXPECT_GT(count(image, QColor(0, 0, 255)), 200);
  EXPECT_GT(count(image, QColor(255, 0, 0)), 200);
  plot_.axis(AxisId::Y).max = -10;  // equal limits: the caption, no series
  image = picture();
  EXPECT_EQ(count(image, QColor(0, 0, 255)), 0);
  plot_.setPlotting(false);
  EXPECT_FALSE(plot_.plotting());
}

// Dense data is drawn a span per pixel column: each column covers exactly
// the rows from its highest value to its lowest, and a curve drawn over
// another leaves the rows it does not cover to the one beneath.
TEST_F(PlotWidgetTest, DenseColumnsCoverTheirRangeAndNothingMore) {
  struct Case {
    const char* name;
    double frontAmplitude;  // of the second series, drawn last
  };
  const Case cases[] = {{"alone", 0.0}, {"beneath a narrower curve", 2.0}};
  const QColor back(0, 0, 255);
  const QColor front(255, 0, 0);
  for (const Case& c : cases) {
    plot_.deleteAllSeries();
    // 100 samples per unit of x: a column of the 340-pixel area holds about
    // 29, alternating between -5 and 5 in the first series.
    PlotSeries& s = plot_.series(1);
    s.hold();
    s.resetTime(0.01);
    for (int i = 0; i <= 10'000; ++i) s.append(i % 2 ? 5.0 : -5.0);
    s.setColour(back);
    s.release();
    if (c.frontAmplitude > 0) {
      PlotSeries& f = plot_.series(2);
      f.hold();
      f.resetTime(0.01);
      for (int i = 0; i <= 10'000; ++i) f.append(i % 2 ? c.frontAmplitude : -c.frontAmplitude);
      f.setColour(front);
      f.release();
    }
    const QImage image = picture();
    const int top = static_cast<int>(std::floor(plot_.yToPixel(5.0)));
    const int bottom = static_cast<int>(std::floor(plot_.yToPixel(-5.0)));
    const int frontTop = static_cast<int>(std::floor(plot_.yToPixel(c.frontAmplitude)));
    const int frontBottom = static_cast<int>(std::floor(plot_.yToPixel(-c.frontAmplitude)));
    const QRect area = plot_.plotArea();
    for (int x = area.left() + 1; x < area.right() - 1; x += 7) {
      for (int y = area.top() + 1; y < area.bottom(); ++y) {
        QColor expected = y >= top && y <= bottom ? back : QColor(Qt::white);
        if (c.frontAmplitude > 0 && y >= frontTop && y <= frontBottom) expected = front;
        const QColor got = image.pixelColor(x, y);
        // Grid lines show where no curve is.
        if (expected == QColor(Qt::white) && got != back && got != front) continue;
        ASSERT_EQ(got, expected) << c.name << " at column " << x << ", row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace platform::plot
