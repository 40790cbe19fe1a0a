/*
 * Changes of picture or size redraw an off-screen pixmap, and painting just copies that pixmap to
 * the widget. SetBitmap keeps the picture, so that a resize can draw it again and centre it for
 * the new size. A new background colour is only stored; it shows after the next clear(), which
 * Create, SetBitmap and a resize run.
 */
#include "platform/picture/ui/CBildStatic.h"

#include <QPainter>

namespace platform::picture {

CBildStatic::CBildStatic(QWidget* parent) : QWidget(parent) {}

void CBildStatic::SetBkColor(unsigned colour) {
  // 0x0000FF gives pure red and 0xFF0000 pure blue.
  background_ = QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
}

bool CBildStatic::Create(const QString& text, unsigned style, const QRect& rect, QWidget* parent, int id) {
  centre_ = (style & kCentreImage) != 0;
  setParent(parent);
  setObjectName(id < 0 ? QStringLiteral("picture") : QStringLiteral("id%1").arg(id));
  setAccessibleName(text);
  setGeometry(rect);
  clear();
  return true;
}

void CBildStatic::clear() {
  // QPainter cannot draw on a null pixmap, so an empty control still gets one pixel.
  offscreen_ = QPixmap(size().isEmpty() ? QSize(1, 1) : size());
  offscreen_.fill(background_);
}

void CBildStatic::SetBitmap(const QImage* picture) {
  clear();
  QPainter p(&offscreen_);
  if (picture && picture->width() > 0 && picture->height() > 0) {
    picture_ = *picture;
    // Integer division toward zero: negative offsets when the picture is larger.
    origin_ =
        centre_ ? QPoint((width() - picture->width()) / 2, (height() - picture->height()) / 2) : QPoint();
    p.drawImage(origin_, *picture);
  } else {
    picture_ = QImage();
    origin_ = QPoint();
    p.drawText(QRect(QPoint(), offscreen_.size()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("No bitmap"));
  }
  update();
}

void CBildStatic::resizeEvent(QResizeEvent*) {
  if (picture_.isNull()) {
    clear();
    return;
  }
  const QImage keep = picture_;
  SetBitmap(&keep);
}

void CBildStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, offscreen_);
}

}  // namespace platform::picture
