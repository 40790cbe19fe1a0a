/*
 * Shows one R-parameter definition at a time and passes what the user enters to an
 * RParamDefEditor, which decides whether it may be kept. ShowFields fills the controls from the
 * editor's fields and Entered reads them back, both driven by one table that ties line edits to
 * fields. Moving on, choosing, creating and closing first go through Settle, which can hold the
 * dialog at the current definition. SetUp must run before Run, because it creates the editor that
 * the other methods work on.
 */
#include "nc/ui/CRParamDefDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "nc/core/RParamDefConstants.h"
#include "nc/ui/CRParamListDlg.h"
#include "nc/ui/CRParamNrDlg.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {

// One row ties a line edit to its string in RParamDefFields. The member pointer lets ShowFields
// and Entered copy in both directions with the same loop, so a new text field needs only a new row
// here.
struct EditField {
  std::uint32_t id;
  std::string RParamDefFields::*member;
  int bit;       // 0: shown only
  int maxChars;  // 0: no limit of its own
  RParamField field;
};

constexpr int kNoLimit = 0;

// The number has bit 0, so WatchEdit returns before connecting it and it never marks a change. The
// field in the last column is what FocusField looks up after a refused entry.
const EditField kEdits[] = {
    {RParamId::kNumber, &RParamDefFields::number, 0, kNoLimit, RParamField::kNumber},
    {RParamId::kText, &RParamDefFields::text, rparam::Bit::kText, rparam::kTextMaxChars, RParamField::kText},
    {RParamId::kShortText, &RParamDefFields::shortText, rparam::Bit::kShortText, rparam::kShortTextMaxChars,
     RParamField::kShortText},
    {RParamId::kGroup, &RParamDefFields::group, rparam::Bit::kGroup, kNoLimit, RParamField::kGroup},
    {RParamId::kMinimum, &RParamDefFields::minimum, rparam::Bit::kMinimum, kNoLimit, RParamField::kMinimum},
    {RParamId::kMaximum, &RParamDefFields::maximum, rparam::Bit::kMaximum, kNoLimit, RParamField::kMaximum},
    {RParamId::kValue, &RParamDefFields::value, rparam::Bit::kValue, kNoLimit, RParamField::kValue},
};

}  // namespace

CRParamDefDlg::CRParamDefDlg(QWidget* parent) : ResourceDialog(RParamId::kEditor, parent) {
  x_kind = controlAs<QComboBox>(RParamId::kKind);
  x_first = controlAs<QCheckBox>(RParamId::kFirstSwitch);
  x_second = controlAs<QCheckBox>(RParamId::kSecondSwitch);
  for (const EditField& e : kEdits) WatchEdit(e.id, e.bit, e.maxChars);
  if (x_kind) x_kind->installEventFilter(this);
  // The switches use clicked, which setChecked does not emit, so ShowFields can set them without
  // marking a change. The line edits have no such signal in use and need x_showing instead.
  if (x_first)
    connect(x_first, &QCheckBox::clicked, this, [this] { x_editor->MarkChanged(rparam::Bit::kFirstSwitch); });
  if (x_second)
    connect(x_second, &QCheckBox::clicked, this,
            [this] { x_editor->MarkChanged(rparam::Bit::kSecondSwitch); });
  connect(this, &ResourceDialog::buttonClicked, this, &CRParamDefDlg::OnButton);
  centreOnScreen();
}

CRParamDefDlg::~CRParamDefDlg() {
  // Leaving the kind while the dialog goes is no kind change.
  if (x_kind) x_kind->removeEventFilter(this);
}

void CRParamDefDlg::WatchEdit(std::uint32_t id, int bit, int maxChars) {
  auto* edit = controlAs<QLineEdit>(id);
  if (!edit) return;
  if (maxChars > 0) edit->setMaxLength(maxChars);
  if (bit == 0) return;
  // textChanged is also emitted by setText. Without the x_showing test, merely displaying another
  // definition would mark its fields as changed.
  connect(edit, &QLineEdit::textChanged, this, [this, bit] {
    if (!x_showing && x_editor) x_editor->MarkChanged(bit);
  });
}

void CRParamDefDlg::SetUp(int startNumber, CParamDefTabelle& table, const NcSyntaxDefinition& syntax,
                          const std::vector<std::string>& templateNames) {
  x_editor = std::make_unique<RParamDefEditor>(table, syntax);
  x_editor->Start(startNumber);
  // The position in this list is used as the kind number when it is read back, so the names must
  // be added in the order given.
  if (x_kind) {
    x_kind->clear();
    for (const std::string& name : templateNames) x_kind->addItem(platform::ui::fromCp1252(name));
  }
  ShowFields();
}

int CRParamDefDlg::Run() { return platform::ui::execModal(*this); }

bool CRParamDefDlg::eventFilter(QObject* watched, QEvent* event) {
  // Opening the kind's own list is no leaving.
  if (watched == x_kind && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    OnKindLeft();
  return ResourceDialog::eventFilter(watched, event);
}

// Refills the controls only if the editor accepted a different kind. Settle and OnApply call this
// too, so that a choice made while the kind still has the focus is taken over before the fields
// are read.
void CRParamDefDlg::OnKindLeft() {
  if (x_kind && x_editor && x_editor->ChangeKind(x_kind->currentIndex())) ShowFields();
}

RParamDefFields CRParamDefDlg::Entered() const {
  // Starting from the editor's own fields keeps the stored value of anything that has no control
  // in the dialog.
  RParamDefFields f = x_editor->Fields();
  for (const EditField& e : kEdits)
    if (const auto* edit = controlAs<QLineEdit>(e.id)) f.*e.member = platform::ui::toCp1252(edit->text());
  // An index of -1 means that nothing is selected, and the kind the editor holds stays.
  if (x_kind) f.kind = x_kind->currentIndex() >= 0 ? x_kind->currentIndex() : f.kind;
  if (x_first) f.firstSwitch = x_first->isChecked();
  if (x_second) f.secondSwitch = x_second->isChecked();
  return f;
}

void CRParamDefDlg::ShowFields() {
  const RParamDefFields& f = x_editor->Fields();
  x_showing = true;
  for (const EditField& e : kEdits)
    if (auto* edit = controlAs<QLineEdit>(e.id)) edit->setText(platform::ui::fromCp1252(f.*e.member));
  // A kind without a name in the list is shown as no selection: with 5 names, kind 7 sets -1, and
  // Entered then still returns 7 instead of turning it into another kind.
  if (x_kind) x_kind->setCurrentIndex(f.kind < x_kind->count() ? f.kind : -1);
  if (x_first) x_first->setChecked(f.firstSwitch);
  if (x_second) x_second->setChecked(f.secondSwitch);
  x_showing = false;
  UpdateStates();
}

// With an empty table the editable fields are disabled and the buttons handled below are hidden.
// It must run after each change of position or content, which is why ShowFields ends with it.
void CRParamDefDlg::UpdateStates() {
  const bool any = !x_editor->Empty();
  for (std::uint32_t id : {RParamId::kKind, RParamId::kText, RParamId::kShortText, RParamId::kGroup,
                           RParamId::kMinimum, RParamId::kMaximum, RParamId::kValue, RParamId::kSecondSwitch})
    if (QWidget* w = control(id)) w->setEnabled(any);
  // A string's value is its text, edited in the parameter windows.
  if (QWidget* value = control(RParamId::kValue)) value->setEnabled(any && !x_editor->IsString());
  for (std::uint32_t id : {RParamId::kNumber, RParamId::kFirstSwitch})
    if (QWidget* w = control(id)) w->setEnabled(false);
  const auto show = [this](std::uint32_t id, bool on) {
    if (QWidget* w = control(id)) w->setVisible(on);
  };
  show(RParamId::kPrevious, any && !x_editor->IsFirst());
  show(RParamId::kNext, any && !x_editor->IsLast());
  show(RParamId::kChoose, any);
  show(RParamId::kDelete, any && x_editor->HandMade());
  show(RParamId::kHandMade, any && x_editor->HandMade());
}

// The caller passes the field that the editor refused; its whole text is selected so that typing
// replaces it. With kNone the focus stays where it is.
void CRParamDefDlg::FocusField(RParamField field) {
  if (field == RParamField::kNone) return;
  for (const EditField& e : kEdits) {
    auto* edit = controlAs<QLineEdit>(e.id);
    if (e.field != field || !edit) continue;
    edit->setFocus();
    edit->selectAll();
  }
}

// The kind comes first because a change of kind refills the controls, and Entered must read them
// after that. On success they are filled again from what the editor now holds.
bool CRParamDefDlg::Settle() {
  OnKindLeft();
  RParamField failed = RParamField::kNone;
  const bool settled = x_editor->Settle(Entered(), failed);
  if (!settled) {
    FocusField(failed);
    return false;
  }
  ShowFields();
  return true;
}

void CRParamDefDlg::OnButton(int id) {
  if (!x_editor) return;
  switch (static_cast<std::uint32_t>(id)) {
    case RParamId::kPrevious:
      return OnMove(-1);
    case RParamId::kNext:
      return OnMove(1);
    case RParamId::kApply:
      return OnApply();
    case RParamId::kChoose:
      return OnChoose();
    case RParamId::kDelete:
      return OnDelete();
    case RParamId::kNew:
      return OnNew();
    default:
      return;
  }
}

void CRParamDefDlg::OnMove(int step) {
  if (!Settle()) return;
  // The position is read after Settle, so the step counts from wherever the editor stands then.
  x_editor->MoveTo(x_editor->Position() + step);
  ShowFields();
}

void CRParamDefDlg::OnApply() {
  OnKindLeft();
  RParamField failed = RParamField::kNone;
  // On anything but kApplied the controls keep what the user typed, and only the focus moves to
  // the refused field.
  if (x_editor->Apply(Entered(), failed) != rparam::ApplyResult::kApplied) return FocusField(failed);
  ShowFields();
}

void CRParamDefDlg::OnChoose() {
  if (!Settle()) return;
  CRParamListDlg list(x_editor->ListLines(), x_editor->Position(), this);
  // Cancelling the list, or confirming it with no line selected, leaves the current definition in
  // view.
  if (platform::ui::execModal(list) != QDialog::Accepted || list.selectedIndex() < 0) return;
  x_editor->MoveTo(list.selectedIndex());
  ShowFields();
}

void CRParamDefDlg::OnDelete() {
  // There is no Settle here, since pending entries belong to the definition being removed. Once
  // the last one is gone nothing is left to show, so the base class's accept closes the dialog
  // without the Settle in this class's own accept.
  const int result = x_editor->Delete();
  if (result == rparam::DeleteResult::kLast) return ResourceDialog::accept();
  ShowFields();
}

void CRParamDefDlg::OnNew() {
  if (!Settle()) return;
  CRParamNrDlg prompt(x_editor->NumberRange(), this);
  if (platform::ui::execModal(prompt) != QDialog::Accepted) return;
  x_editor->New(prompt.number());
  ShowFields();
}

void CRParamDefDlg::accept() {
  if (x_editor && !Settle()) return;
  ResourceDialog::accept();
}

// Cancel settles as well: QDialog sends Escape here, and a refused entry keeps the dialog open in
// that case too.
void CRParamDefDlg::reject() {
  if (x_editor && !Settle()) return;
  ResourceDialog::reject();
}

}  // namespace nc::ui
