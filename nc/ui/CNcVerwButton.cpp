/*
 * Turns keys pressed on a program button into messages posted to its view, which handles them
 * later in OnMessage. Shift is posted on press and on release, so the view already knows the
 * direction when a following Tab arrives.
 */
#include "nc/ui/CNcVerwButton.h"

#include <QKeyEvent>

#include "masks/core/MaskRecords.h"
#include "nc/core/NcConstants.h"
#include "platform/msg/Messages.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CNcVerwButton::CNcVerwButton(const masks::ControlEintrag& control, platform::msg::Hwnd view, QWidget* parent)
    : QPushButton(platform::ui::fromCp1252(control.text), parent), x_view(view), x_id(control.id) {
  // With auto-default on, QPushButton would click itself on Enter and the command would run a
  // second time.
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
}

bool CNcVerwButton::event(QEvent* e) {
  // Tab and Shift+Tab belong to the view's focus order, not to Qt's.
  if (e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      platform::msg::PostMessage(x_view, verw::kTabFromButton, static_cast<platform::msg::WParam>(x_id), 0);
      return true;
    }
  }
  return QPushButton::event(e);
}

void CNcVerwButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && !e->isAutoRepeat())
    platform::msg::PostMessage(x_view, verw::kBackwardOn, 0, 0);
  // Packs the id into the low 16 bits and the code above them, as OnMessage unpacks them;
  // auto-repeat is ignored, so a held key runs the command once.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat())
    platform::msg::PostMessage(x_view, verw::kCommand,
                               static_cast<platform::msg::WParam>(x_id) | (verw::kClicked << 16), 0);
  QPushButton::keyPressEvent(e);
}

void CNcVerwButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Shift && !e->isAutoRepeat())
    platform::msg::PostMessage(x_view, verw::kBackwardOff, 0, 0);
  QPushButton::keyReleaseEvent(e);
}

}  // namespace nc::ui
