/*
 * Lays out and paints a small parameter hint near the caret without taking the focus from the
 * editor. Position and text are only stored by their setters; ShowInfo breaks the text into runs,
 * sizes the window and shows it, and paintEvent draws the same stored lines. Both use the same
 * measure function and line height, so they must change together.
 */
#include "nc/ui/CParamInfoWnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {

ScreenRect workArea(QPoint at) {
  const QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // QRect's right and bottom name the last pixel, so 1 is added for exclusive edges: a width of
  // 1024 from 0 gives 1024, not 1023.
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace

CParamInfoWnd::CParamInfoWnd(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  x_normal = font();
  x_normal.setPointSize(kParamInfoFontPt);
  x_bold = x_normal;
  x_bold.setBold(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgb(kParamInfoBackgroundRgb));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setAutoFillBackground(true);
}

void CParamInfoWnd::SetPosition(QPoint caret, int lineHeight) {
  x_caret = caret;
  x_lineHeight = lineHeight;
}

void CParamInfoWnd::SetText(const std::string& entry) { x_text = entry; }

int CParamInfoWnd::measure(std::string_view text, bool bold) const {
  return QFontMetrics(bold ? x_bold : x_normal).horizontalAdvance(platform::ui::fromCp1252(text));
}

void CParamInfoWnd::ShowInfo() {
  // While disabled, nothing is laid out or shown.
  if (!x_enabled) return;
  const ScreenRect work = workArea(x_caret);
  // A line may take half the work area, for example 960 of 1920 pixels.
  const int maxWidth = (work.right - work.left) / 2;
  x_lines = layoutParamInfo(x_text, maxWidth, [this](std::string_view t, bool b) { return measure(t, b); });
  int widest = 0;
  for (const InfoLine& line : x_lines) {
    int w = 0;
    for (const InfoRun& run : line) w += measure(run.text, run.bold);
    widest = std::max(widest, w);
  }
  const QFontMetrics fm(x_normal);
  // Line height comes from the normal font for bold runs too.
  const int height = static_cast<int>(x_lines.size()) * (fm.height() + fm.leading()) + kParamInfoMarginTopPx +
                     kParamInfoMarginBottomPx;
  const int width = widest + kParamInfoMarginLeftPx + kParamInfoMarginRightPx;
  const ScreenPoint at = placeUnderCaret({x_caret.x(), x_caret.y()}, x_lineHeight, width, height, work);
  setGeometry(at.x, at.y, width, height);
  show();
  // Needed when new text leaves the geometry unchanged, as no repaint would follow by itself.
  update();
}

void CParamInfoWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black));
  // A one-pixel outline extends one past the rectangle's size, so it is shrunk to keep the right
  // and bottom edges inside.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics fm(x_normal);
  const int lineHeight = fm.height() + fm.leading();
  for (std::size_t i = 0; i < x_lines.size(); ++i) {
    int x = kParamInfoMarginLeftPx;
    // drawText takes the baseline, hence the ascent below the line's top.
    const int y = static_cast<int>(i) * lineHeight + kParamInfoMarginTopPx + fm.ascent();
    for (const InfoRun& run : x_lines[i]) {
      painter.setFont(run.bold ? x_bold : x_normal);
      painter.drawText(QPoint(x, y), platform::ui::fromCp1252(run.text));
      x += measure(run.text, run.bold);
    }
  }
}

}  // namespace nc::ui
