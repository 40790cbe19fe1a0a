/*
 * Turns a control's SS_ style into the alignment, word wrap and frame of a Qt label, all of it in
 * the constructor.
 */
#include "masks/ui/CMaskStatic.h"

#include "masks/core/MaskConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace view;

CMaskStatic::CMaskStatic(const ControlEintrag& control, QWidget* parent)
    : QLabel(platform::ui::fromCp1252(control.text), parent) {
  const std::uint32_t type = control.style & kStaticTypeMask;
  Qt::Alignment align = Qt::AlignLeft;
  if (type == SS_CENTER) align = Qt::AlignHCenter;
  if (type == SS_RIGHT) align = Qt::AlignRight;
  align |= (control.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
  setAlignment(align);
  // Only the left, centred and right types wrap; higher type values stay on one line.
  setWordWrap(type <= SS_RIGHT);
  setTextFormat(Qt::PlainText);
  // The type is tested before the border flags, so an etched line that also has WS_BORDER remains
  // a line. Rectangles, frames and etched types drop their text, and SS_SUNKEN wins over
  // WS_BORDER.
  if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
    setText({});
    setFrameStyle(QFrame::Box | QFrame::Plain);
  } else if (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME) {
    setText({});
    setFrameStyle((type == SS_ETCHEDHORZ    ? QFrame::HLine
                   : type == SS_ETCHEDFRAME ? QFrame::Box
                                            : QFrame::VLine) |
                  QFrame::Sunken);
  } else if (control.style & SS_SUNKEN) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
  } else if (control.style & Style::WS_BORDER) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
  }
}

}  // namespace masks::ui
