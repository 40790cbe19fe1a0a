/*
 * Fills a combo box from the control's entries and reports the user's choice to the host as a
 * posted CBN_SELCHANGE. Keys can arrive in two ways, at the box itself through event and at its
 * line edit through eventFilter. Both offer them to the control link first, and a key the link
 * takes goes no further.
 */
#include "masks/ui/CMaskComboBox.h"

#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>

#include "masks/core/MaskConstants.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

namespace {
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr std::uint32_t kComboTypeMask = 0x3;
}  // namespace

CMaskComboBox::CMaskComboBox(CMDDoc& doc, MaskControlHost& host, const ControlEintrag& control,
                             QWidget* parent)
    : QComboBox(parent), x_link(doc, host, control.id) {
  // Editable as setEditable(true) makes it, but the list's popup is built
  // when it is first shown: a window holds hundreds of these.
  if ((control.style & kComboTypeMask) != CBS_DROPDOWNLIST) {
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
  }
  for (std::size_t i = 0; i < control.combo.size(); ++i)
    addItem(platform::ui::fromCp1252(control.combo[i].text), static_cast<int>(i));
  // Qt selects the first entry added to an empty box; this takes that back so the field starts
  // without a choice.
  setCurrentIndex(-1);
  if (lineEdit()) lineEdit()->installEventFilter(this);
  const int id = control.id;
  // activated fires for a user's choice only, so an index set by code sends no notification.
  connect(this, &QComboBox::activated, this, [this, id](int) {
    x_link.Post([id](MaskControlHost& h) { h.OnControlNotify(id, Notify::CBN_SELCHANGE); });
  });
}

bool CMaskComboBox::eventFilter(QObject* watched, QEvent* e) {
  const bool press = e->type() == QEvent::KeyPress;
  if ((press || e->type() == QEvent::KeyRelease) && x_link.HandleKey(*static_cast<QKeyEvent*>(e), press))
    return true;
  return QComboBox::eventFilter(watched, e);
}

void CMaskComboBox::showPopup() {
  // view() builds the popup if there is none yet, which is why the scroll bar policy is set here
  // and not in the constructor.
  if (lineEdit()) view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QComboBox::showPopup();
}

bool CMaskComboBox::event(QEvent* e) {
  const bool press = e->type() == QEvent::KeyPress;
  if ((press || e->type() == QEvent::KeyRelease) && x_link.HandleKey(*static_cast<QKeyEvent*>(e), press))
    return true;
  return QComboBox::event(e);
}

}  // namespace masks::ui
