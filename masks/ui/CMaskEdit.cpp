/*
 * Edits one field and tells the host when its value is to be committed or reverted. The text
 * colour follows Qt's modified flag, so it is refreshed after each change of text or flag. Enter
 * and Escape call the host at once, while losing the focus posts the commit for later.
 */
#include "masks/ui/CMaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "masks/core/MaskConstants.h"
#include "masks/ui/MaskUiIds.h"

namespace masks::ui {

using namespace view;

CMaskEdit::CMaskEdit(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control, QWidget* parent)
    : QLineEdit(parent), x_link(doc, host, control.id), x_style(control.style) {
  ApplyStyle(control.style, control.exStyle);
  // textChanged also fires for setText, which clears the modified flag, so text set by code takes
  // the red away.
  connect(this, &QLineEdit::textChanged, this, [this] { UpdateColour(); });
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Case styles fold what the user types.
    if (x_style & ES_UPPERCASE && text != text.toUpper()) {
      // setText puts the cursor at the end and clears the modified flag, so both are restored.
      // Typing b after a in "ac" gives "ABC" with the cursor still at 2. It emits no textEdited,
      // so this handler doesn't call itself.
      const int at = cursorPosition();
      setText(text.toUpper());
      setModified(true);
      setCursorPosition(at);
    } else if (x_style & ES_LOWERCASE && text != text.toLower()) {
      const int at = cursorPosition();
      setText(text.toLower());
      setModified(true);
      setCursorPosition(at);
    }
    // The flag may have been set again after setText's own signal, and setModified sends none, so
    // the colour is refreshed once more.
    UpdateColour();
  });
}

void CMaskEdit::ApplyStyle(std::uint32_t style, std::uint32_t exStyle) {
  setReadOnly(style & ES_READONLY);
  setEchoMode(style & ES_PASSWORD ? QLineEdit::Password : QLineEdit::Normal);
  Qt::Alignment align = Qt::AlignLeft;
  if (style & ES_CENTER) align = Qt::AlignHCenter;
  // Tested last, so right alignment wins when both bits are set.
  if (style & ES_RIGHT) align = Qt::AlignRight;
  setAlignment(align | Qt::AlignVCenter);
  setFrame((style & Style::WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
  setTextMargins(0, 0, 0, 0);
}

void CMaskEdit::SetModifiedMark(bool modified) {
  setModified(modified);
  UpdateColour();
}

void CMaskEdit::UpdateColour() {
  const bool red = isModified();
  if (red == x_red) return;
  x_red = red;
  if (red) {
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::red);
    setPalette(p);
  } else {
    setPalette(QPalette());  // the view's colours again
  }
  update();
}

bool CMaskEdit::event(QEvent* e) {
  // Tab is the view's: it moves along the mask's own focus order.
  const bool press = e->type() == QEvent::KeyPress;
  if ((press || e->type() == QEvent::KeyRelease) && x_link.HandleKey(*static_cast<QKeyEvent*>(e), press))
    return true;
  return QLineEdit::event(e);
}

void CMaskEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // A multiline edit that wants returns doesn't commit on Enter, but the key is still swallowed
    // and never reaches QLineEdit.
    if (!((x_style & ES_MULTILINE) && (x_style & ES_WANTRETURN))) x_link.Host().CommitControl(x_link.Id());
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    x_link.Host().RevertControl(x_link.Id());
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CMaskEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  const int id = x_link.Id();
  // The commit comes before EN_KILLFOCUS so that the host handles the notification with the value
  // already taken.
  x_link.Post([id](MaskControlHost& h) {
    h.CommitControl(id);
    h.OnControlNotify(id, Notify::EN_KILLFOCUS);
  });
}

}  // namespace masks::ui
