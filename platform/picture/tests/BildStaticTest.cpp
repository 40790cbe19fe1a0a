// The picture control: background, placement of the picture, "No bitmap".

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/picture/ui/CBildStatic.h"
#include "platform/picture/ui/PictureImage.h"

namespace platform::picture {
namespace {

// Widgets need a QApplication, and a process may have only one, so the tests share this one. Its
// arguments are static because QApplication keeps references to them.
QApplication& app() {
  static int argc = 1;
  static char name[] = "picture-test";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

TEST(BildStaticTest, DrawsThePictureAtItsPlaceOrNoBitmap) {
  app();
  QWidget parent;
  CBildStatic centred(&parent);
  centred.SetBkColor(0x0000FF);  // red, stored with red in the low byte
  centred.Create("", CBildStatic::kCentreImage, QRect(0, 0, 20, 10), &parent, -1);
  // Larger than the control by odd amounts, to show the rounding: (20 - 31) / 2 gives -5 and (10 -
  // 15) / 2 gives -2.
  QImage big(31, 15, QImage::Format_RGB888);
  big.fill(Qt::blue);
  centred.SetBitmap(&big);
  EXPECT_EQ(centred.pictureOrigin(), QPoint(-5, -2));  // toward zero, clipped
  EXPECT_EQ(centred.offscreen().toImage().pixelColor(0, 0), QColor(Qt::blue));

  CBildStatic plain(&parent);
  plain.Create("", 0, QRect(0, 0, 20, 10), &parent, 7);
  EXPECT_EQ(plain.objectName(), "id7");
  QImage small(4, 4, QImage::Format_RGB888);
  small.fill(Qt::green);
  plain.SetBitmap(&small);
  EXPECT_EQ(plain.pictureOrigin(), QPoint(0, 0));
  // This point lies outside the 4 x 4 picture, and no background colour was set, so it shows the
  // default.
  EXPECT_EQ(plain.offscreen().toImage().pixelColor(10, 8), QColor(Qt::white));

  centred.SetBitmap(nullptr);
  const QImage drawn = centred.offscreen().toImage();
  bool text = false;  // "No bitmap" leaves non-background pixels at the top left
  // Searches the whole area, since where the glyphs fall depends on the font.
  for (int x = 0; x < 20 && !text; ++x)
    for (int y = 0; y < 10 && !text; ++y) text = drawn.pixelColor(x, y) != QColor(Qt::red);
  EXPECT_TRUE(text);
}

TEST(BildStaticTest, RgbImagesBecomeQImages) {
  RgbImage img;
  img.resize(2, 1);
  // Three different values, so that swapped channels would show.
  img.set(1, 0, 10, 20, 30);
  const QImage q = toQImage(img);
  EXPECT_EQ(q.size(), QSize(2, 1));
  EXPECT_EQ(q.pixelColor(1, 0), QColor(10, 20, 30));
  EXPECT_TRUE(toQImage(RgbImage()).isNull());
}

}  // namespace
}  // namespace platform::picture
