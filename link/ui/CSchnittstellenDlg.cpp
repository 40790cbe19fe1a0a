/*
 * Edits a connection list that belongs to the caller. Picking an interface changes the list at
 * once and refreshes the other controls, while addresses and port stay in the controls until
 * accept passes them to Store. Because the list changes before OK, reject reads it again.
 */
#include "link/ui/CSchnittstellenDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "link/core/LinkConstants.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CSchnittstellenDlg::CSchnittstellenDlg(ConnectionList& list, QWidget* parent)
    : ResourceDialog(kConnectionDialogId, parent), list_(list) {
  platform::ui::installDialogHelp(*this, {"", platform::ui::kDialogHelpBase + kConnectionDialogId, true});
  if (auto* interfaces = controlAs<QListWidget>(kInterfaceListId)) {
    for (const SchnittstellenEintrag& e : list_.Interfaces())
      interfaces->addItem(platform::ui::fromCp1252(e.display));
    // The list counts interfaces from 1 and the widget counts rows from 0, so interface 3 is row
    // 2. The signal is connected after this line, so the first selection does not run the handler.
    interfaces->setCurrentRow(list_.ChosenInterface() - 1);
    connect(interfaces, &QListWidget::currentRowChanged, this, [this](int row) {
      list_.SetChosenInterface(row + 1);
      UpdateControls();
    });
  }
  centreOnScreen();
  UpdateControls();
}

bool CSchnittstellenDlg::ReadConnectionList(ConnectionList& list, QWidget* parent) {
  if (list.Read()) return true;
  platform::ui::messageBox(parent, platform::ui::resString(kListInvalidText), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop);
  return false;
}

void CSchnittstellenDlg::UpdateControls() {
  // Runs at each change of interface too, so addresses typed but not stored are replaced by the
  // list's.
  setControlText(kFirstAddressId, QString::number(list_.FirstAddress()));
  setControlText(kLastAddressId, QString::number(list_.LastAddress()));
  const SchnittstellenEintrag* chosen = list_.Chosen();
  if (chosen == nullptr) return;
  const bool canAdapter = chosen->type == LinkType::kCanParallel || chosen->type == LinkType::kCanUsb;
  // CAN adapters have no port choice here. The controls are hidden but not emptied, so accept
  // still reads the port box's text.
  for (const std::uint32_t id : {kPortKindId, kPortListId})
    if (QWidget* w = control(id)) w->setVisible(!canAdapter);
  if (canAdapter) return;
  setControlText(kPortKindId, platform::ui::fromCp1252(chosen->portKind));
  FillPortList();
}

void CSchnittstellenDlg::FillPortList() {
  auto* ports = controlAs<QComboBox>(kPortListId);
  const SchnittstellenEintrag* chosen = list_.Chosen();
  if (ports == nullptr || chosen == nullptr) return;
  ports->clear();
  for (int n = chosen->minPort; n <= chosen->maxPort; ++n) ports->addItem(QString::number(n));
  // Ports 1 to 4 fill the box with "1" to "4"; a stored port of 7 is not found, and the index -1
  // leaves nothing selected.
  ports->setCurrentIndex(ports->findText(QString::number(list_.Port())));
}

void CSchnittstellenDlg::accept() {
  auto* ports = controlAs<QComboBox>(kPortListId);
  // The fields go over as text, so judging them is left to Store; a missing port box counts as an
  // empty string.
  const int result = list_.Store(controlText(kFirstAddressId).trimmed().toStdString(),
                                 controlText(kLastAddressId).trimmed().toStdString(),
                                 ports != nullptr ? ports->currentText().toStdString() : std::string());
  if (result == ConnectionListResult::kStored) {
    ResourceDialog::accept();
    return;
  }
  // Any result other than kStored doubles as the id of the message text, and the dialog stays open
  // for another try.
  QString text = platform::ui::resString(static_cast<std::uint32_t>(result));
  if (result == ConnectionListResult::kBadAddresses && list_.Chosen() != nullptr) {
    // "%d" twice: the interface's lowest and highest address.
    for (const int n : {list_.Chosen()->minAddress, list_.Chosen()->maxAddress}) {
      // Each pass replaces the first "%d" left: with limits 1 and 30, "%d to %d" becomes "1 to
      // %d", then "1 to 30". A text without the mark stays as it is.
      const qsizetype at = text.indexOf("%d");
      if (at >= 0) text.replace(at, 2, QString::number(n));
    }
  }
  platform::ui::messageBox(this, text, platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

void CSchnittstellenDlg::reject() {
  // Replaces choices already made in the shared list. If reading fails, the user sees the message
  // and the dialog closes all the same.
  ReadConnectionList(list_, this);
  ResourceDialog::reject();
}

}  // namespace ctrllink::ui
