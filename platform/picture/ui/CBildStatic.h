#pragma once
// A picture control: keeps an off-screen copy of its client area, filled with
// its background colour, with the picture drawn at the top left or, with the
// centre style bit, centred (clipped when larger). Without a picture it shows
// "No bitmap". Used by the mask windows and the project window.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace platform::picture {

class CBildStatic : public QWidget {
 public:
  static constexpr unsigned kCentreImage = 0x200;  // SS_CENTERIMAGE

  explicit CBildStatic(QWidget* parent = nullptr);

  // colour as stored: red in the low byte.
  void SetBkColor(unsigned colour);
  // Places the control on parent at rect; style bit 0x200 centres the picture.
  bool Create(const QString& text, unsigned style, const QRect& rect, QWidget* parent, int id);
  // Draws the picture (null or empty: the text "No bitmap") and repaints.
  void SetBitmap(const QImage* picture);

  QPoint pictureOrigin() const { return origin_; }
  const QPixmap& offscreen() const { return offscreen_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void clear();

  QColor background_ = Qt::white;
  bool centre_ = false;
  QPixmap offscreen_;
  QImage picture_;
  QPoint origin_;
};

}  // namespace platform::picture
