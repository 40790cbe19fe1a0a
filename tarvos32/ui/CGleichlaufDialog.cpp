/*
 * Puts widgets over a group object that holds the mode, the participants and the master. The
 * constructor initialises the group and shows its state; clicks change the group at once and the
 * display is then read back from it. The master is picked in a second modal dialog that returns a
 * list position. accept() lets the group finish before the dialog closes.
 */
#include "tarvos32/ui/CGleichlaufDialog.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/GleichlaufDlg.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CGleichlaufDialog::CGleichlaufDialog(project::model::CGleichlaufDlg& group, QWidget* parent)
    : ResourceDialog(ids::kSyncRunDialog, parent), x_group(group) {
  // Comes first, because the participant text, master name and mode shown below are read from the
  // group.
  x_group.OnInitDialog();
  // Several lines of participants: a read-only text box where the table puts the list.
  if (QWidget* place = control(ids::kSyncParticipants)) {
    x_participants = new QPlainTextEdit(this);
    x_participants->setReadOnly(true);
    x_participants->setGeometry(place->geometry());
    place->hide();
    // The text box takes over this name, so the hidden control must not keep it.
    place->setObjectName(QString());
    x_participants->setObjectName(platform::ui::controlName(ids::kSyncParticipants));
    x_participants->setPlainText(platform::ui::fromCp1252(x_group.GetParticipantText()));
  }
  setControlText(ids::kSyncMasterName, platform::ui::fromCp1252(x_group.GetMasterName()));
  for (const auto& [id, mode] : {std::pair{ids::kSyncMode1, 1}, std::pair{ids::kSyncMode2, 2}}) {
    if (auto* radio = controlAs<QRadioButton>(id))
      connect(radio, &QRadioButton::clicked, this, [this, m = mode] {
        x_group.SetMode(m);
        showMode();
      });
  }
  showMode();
  connect(this, &ResourceDialog::buttonClicked, this, &CGleichlaufDialog::OnMasterSelection);
  centreOnScreen();
}

void CGleichlaufDialog::showMode() {
  if (auto* one = controlAs<QRadioButton>(ids::kSyncMode1)) one->setChecked(x_group.GetMode() == 1);
  // Any mode other than 1 is shown as the second choice, so one button is always set.
  if (auto* two = controlAs<QRadioButton>(ids::kSyncMode2)) two->setChecked(x_group.GetMode() != 1);
}

void CGleichlaufDialog::OnMasterSelection(int id) {
  // The signal reports the ids of other buttons too.
  if (id != static_cast<int>(ids::kSyncMasterButton)) return;
  CMasterAuswahlDlg select(x_group.GetParticipants(), x_group.GetMasterIndex(), this);
  // Cancelling, or accepting without a selected row, leaves the master as it was.
  if (platform::ui::execModal(select) != QDialog::Accepted || select.SelectedIndex() < 0) return;
  x_group.SetMasterIndex(select.SelectedIndex());
  setControlText(ids::kSyncMasterName, platform::ui::fromCp1252(x_group.GetMasterName()));
}

void CGleichlaufDialog::accept() {
  x_group.OnOK();
  QDialog::accept();
}

CMasterAuswahlDlg::CMasterAuswahlDlg(const std::vector<std::string>& participants, int master,
                                     QWidget* parent)
    : ResourceDialog(ids::kMasterDialog, parent) {
  if (auto* list = controlAs<QListWidget>(ids::kMasterList)) {
    for (const std::string& name : participants) list->addItem(platform::ui::fromCp1252(name));
    // Rows follow the order of participants, so a row number is also the participant index that
    // SetMasterIndex() receives.
    list->setCurrentRow(master);
  }
  centreOnScreen();
  // Moves relative to the centred position, so it has to follow centreOnScreen().
  move(x(), y() + ids::kMasterDialogLowerPx);
}

int CMasterAuswahlDlg::SelectedIndex() const {
  auto* list = controlAs<QListWidget>(ids::kMasterList);
  return list ? list->currentRow() : -1;
}

}  // namespace tarvos32::ui
