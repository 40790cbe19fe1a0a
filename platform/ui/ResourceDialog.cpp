/*
 * Builds a dialog from a table in the resource library, scaling its positions from dialog units to
 * pixels by the dialog's font. The constructor creates the controls once, as direct children named
 * after their ids, and callers later reach them by id through those names. Buttons either end the
 * dialog or pass their id on by signal. Without a table the dialog still exists, but with its id
 * as title and no controls.
 */
#include "platform/ui/ResourceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/Centring.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/UiText.h"

namespace platform::ui {

using platform::res::ControlKind;

namespace {
const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Dialog units: a quarter of the mean width of the letters across, an eighth
// of the line height down. The tables were laid out for that width; the
// font's own average character width is narrower in most fonts and cuts the
// longer texts.
double unitAcross(const QFontMetrics& fm) {
  // If the 52 letters measure 364 pixels, the mean is 7 and one unit is 1.75 pixels.
  return fm.horizontalAdvance(kLetters) / double(kLetters.size()) / 4.0;
}

QRect toPixels(const QFontMetrics& fm, int x, int y, int w, int h) {
  const double ux = unitAcross(fm);
  const double uy = fm.height() / 8.0;
  // Each value is cut to whole pixels on its own: at 1.75 per unit an x of 7 gives 12.25, so 12.
  return QRect(int(x * ux), int(y * uy), int(w * ux), int(h * uy));
}
}  // namespace

ResourceDialog::ResourceDialog(std::uint32_t dialogId, QWidget* parent) : QDialog(parent), id_(dialogId) {
  setObjectName(controlName(dialogId));
  build();
  installDialogHelp(*this, {"", kDialogHelpBase + dialogId});
}

// Uses the same scale and rounding as the controls, so widths computed with it match theirs.
int ResourceDialog::unitsAcross(int units) const { return int(units * unitAcross(fontMetrics())); }

void ResourceDialog::build() {
  const auto* library = resourceLibrary();
  const auto* dialog = library ? library->dialog(id_) : nullptr;
  if (!dialog) {
    setWindowTitle(QString::number(id_));
    return;
  }
  setWindowTitle(fromCp1252(dialog->caption));
  QFontMetrics fm(font());
  // The size is fixed because the controls have absolute places and no layout would move them.
  setFixedSize(toPixels(fm, 0, 0, dialog->width, dialog->height).size());
  for (std::uint32_t i = 0; i < dialog->count; ++i) {
    const auto& c = dialog->controls[i];
    // Qt's default tab order follows creation, so the order of the table is also the order of the
    // Tab key.
    QWidget* widget = makeControl(static_cast<int>(c.kind), fromCp1252(c.text), c.id);
    // control() finds the widget by this name alone.
    widget->setObjectName(controlName(c.id));
    QRect area = toPixels(fm, c.x, c.y, c.width, c.height);
    // A combo box's height in the table includes its drop-down list; the
    // box itself takes its own height, so the list is never cut off.
    if (qobject_cast<QComboBox*>(widget)) area.setHeight(widget->sizeHint().height());
    widget->setGeometry(area);
  }
}

QWidget* ResourceDialog::makeControl(int kind, const QString& text, std::uint32_t id) {
  // Only the edit, check box, radio, group box, button and label cases use the text; the other
  // controls start without it.
  switch (static_cast<ControlKind>(kind)) {
    case ControlKind::Edit:
      return new QLineEdit(text, this);
    case ControlKind::CheckBox:
      return new QCheckBox(text, this);
    case ControlKind::Radio:
      return new QRadioButton(text, this);
    case ControlKind::GroupBox:
      return new QGroupBox(text, this);
    case ControlKind::ComboBox:
      return new QComboBox(this);
    case ControlKind::ListBox:
      return new QListWidget(this);
    case ControlKind::ListView:
    case ControlKind::TreeView:
      return new QTreeWidget(this);
    case ControlKind::Progress:
      return new QProgressBar(this);
    case ControlKind::Slider:
      return new QSlider(Qt::Horizontal, this);
    case ControlKind::Spin:
      return new QSpinBox(this);
    case ControlKind::Tab:
      return new QTabWidget(this);
    case ControlKind::Button:
    case ControlKind::DefButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(static_cast<ControlKind>(kind) == ControlKind::DefButton);
      // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
      // would take over Return; switched off, Return stays with the button the table marks.
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, id] {
        // Ids 1 and 2, the values of kIdOk and kIdCancel, close the dialog and emit no
        // buttonClicked.
        if (id == 1)
          accept();
        else if (id == 2)
          reject();
        else
          Q_EMIT buttonClicked(static_cast<int>(id));
      });
      return button;
    }
    case ControlKind::Static:
    case ControlKind::Custom:
      break;
  }
  // Static and custom controls end here, as does a kind outside the list, so the caller always
  // gets a widget. Wrapping lets long texts use the height the table gives.
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  return label;
}

QWidget* ResourceDialog::control(std::uint32_t id) const {
  // Searching direct children only leaves out the inner widgets that Qt's own controls contain.
  // Null when no control has the id.
  return findChild<QWidget*>(controlName(id), Qt::FindDirectChildrenOnly);
}

void ResourceDialog::setControlText(std::uint32_t id, const QString& text) {
  QWidget* widget = control(id);
  // An unknown id gives null, which fails each cast, so nothing happens; the same holds for kinds
  // not listed. QAbstractButton covers push buttons, check boxes and radio buttons.
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
}

QString ResourceDialog::controlText(std::uint32_t id) const {
  QWidget* widget = control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  // Empty for an unknown id and for kinds without a text here, such as combo boxes.
  return {};
}

// The full name is needed: inside the class the plain name would find this member and not the free
// function.
void ResourceDialog::centreOnScreen() { platform::ui::centreOnScreen(*this); }

}  // namespace platform::ui
