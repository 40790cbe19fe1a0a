/*
 * Wraps a Qt button or group box, chosen by the control's style, and turns the user's clicks into
 * BN_CLICKED for the host. The constructor builds the inner widget; after that, resizing stretches
 * it over the wrapper and the event filter sees its keys before it does. Notifications are posted
 * through the control link and carry just the control's id. A group box is held only as x_inner,
 * so it has no click connection and no check state.
 */
#include "masks/ui/CMaskButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "masks/core/MaskConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace view;

// Only the type bits decide. Types not named here, such as the default push button, become Push.
CMaskButton::Kind CMaskButton::KindOf(std::uint32_t style) {
  switch (style & kButtonTypeMask) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::Radio;
    case BS_GROUPBOX:
      return Kind::Group;
    default:
      return Kind::Push;
  }
}

CMaskButton::CMaskButton(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control, QWidget* parent)
    : QWidget(parent), x_link(doc, host, control.id), x_kind(KindOf(control.style)) {
  const QString text = platform::ui::fromCp1252(control.text);
  switch (x_kind) {
    case Kind::Check:
      x_button = new QCheckBox(text, this);
      break;
    case Kind::Radio: {
      auto* radio = new QRadioButton(text, this);
      radio->setAutoExclusive(false);  // the check conditions decide
      x_button = radio;
      break;
    }
    case Kind::Group:
      x_inner = new QGroupBox(text, this);
      x_inner->setFocusPolicy(Qt::NoFocus);
      break;
    case Kind::Push:
      x_button = new QPushButton(text, this);
      break;
  }
  if (x_button) {
    x_inner = x_button;
    const int id = control.id;
    connect(x_button, &QAbstractButton::clicked, this, [this, id] {
      x_link.Post([id](MaskControlHost& h) { h.OnControlNotify(id, Notify::BN_CLICKED); });
    });
    // Focus given to the wrapper lands on the real button, where the event filter picks up the
    // keys.
    setFocusProxy(x_button);
    setFocusPolicy(Qt::StrongFocus);
  }
  x_inner->installEventFilter(this);
}

void CMaskButton::SetCheck(bool on) {
  // Push buttons are not checkable and ignore the call. setChecked emits no clicked signal, so a
  // state set by the view doesn't come back as BN_CLICKED.
  if (x_button && x_button->isCheckable()) x_button->setChecked(on);
}

bool CMaskButton::GetCheck() const { return x_button && x_button->isChecked(); }

void CMaskButton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  x_inner->setGeometry(rect());
}

bool CMaskButton::eventFilter(QObject* watched, QEvent* e) {
  const bool press = e->type() == QEvent::KeyPress;
  if (watched != x_inner || (!press && e->type() != QEvent::KeyRelease))
    return QWidget::eventFilter(watched, e);
  const auto* key = static_cast<QKeyEvent*>(e);
  if (x_link.HandleKey(*key, press)) return true;
  // Space arrives through the clicked signal, Enter is posted here. Skipping auto-repeat gives one
  // notification however long the key is held.
  if (press && !key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    const int id = x_link.Id();
    x_link.Post([id](MaskControlHost& h) { h.OnControlNotify(id, Notify::BN_CLICKED); });
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace masks::ui
