/*
 * Connects the dialog's controls to the fetch chain it owns. Button clicks go to the chain, which
 * drives the list, the status line and the button states through the view methods. The chain holds
 * a pointer back to the dialog, set in the constructor and cleared in the destructor.
 */
#include "link/ui/CDatenHolenDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "link/core/DataFetchConstants.h"
#include "link/ui/CInformationDlg.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace ctrllink::ui {

CDatenHolenDlg::CDatenHolenDlg(CReceiverProtoWnd& link, DataFetchHost& host, QWidget* parent)
    : ResourceDialog(kFetchDialogId, parent), x_chain(link, host) {
  platform::ui::installDialogHelp(*this, {"", platform::ui::kDialogHelpBase + kFetchDialogId, true});
  x_chain.SetView(this);
  connect(this, &ResourceDialog::buttonClicked, this, &CDatenHolenDlg::OnButton);
  // Both action buttons start disabled and stay so until EnableButtons(true) is called.
  EnableButtons(false);
}

// The chain is a member and outlives this body, so it must drop its pointer to the dialog before
// the dialog's own parts go.
CDatenHolenDlg::~CDatenHolenDlg() { x_chain.SetView(nullptr); }

void CDatenHolenDlg::OnButton(int id) {
  if (id == static_cast<int>(kShowIdentificationId)) x_chain.OnShowIdentification();
  if (id == static_cast<int>(kFetchIntoProjectId)) x_chain.OnFetchIntoProject();
}

// OK, Cancel and the window's close end it at any time: what runs stops.
void CDatenHolenDlg::done(int result) {
  // QDialog's accept and reject both end in done, so this one call covers every way out, and the
  // chain stops before the dialog closes.
  x_chain.Stop();
  ResourceDialog::done(result);
}

void CDatenHolenDlg::Open() {
  centreOnScreen();
  platform::ui::execModal(*this);
}

void CDatenHolenDlg::ClearAddresses() {
  if (auto* list = controlAs<QListWidget>(kAddressListId)) list->clear();
}

void CDatenHolenDlg::AddAddress(const std::string& text) {
  // Converted as UTF-8 here and back in SelectedAddress, while the status text uses code page
  // 1252.
  if (auto* list = controlAs<QListWidget>(kAddressListId)) list->addItem(QString::fromStdString(text));
}

int CDatenHolenDlg::AddressCount() const {
  const auto* list = controlAs<QListWidget>(kAddressListId);
  return list ? list->count() : 0;
}

void CDatenHolenDlg::SelectAddress(int index) {
  if (auto* list = controlAs<QListWidget>(kAddressListId)) list->setCurrentRow(index);
}

std::string CDatenHolenDlg::SelectedAddress() const {
  const auto* list = controlAs<QListWidget>(kAddressListId);
  // An empty string stands for both no list control and no current row.
  if (!list || !list->currentItem()) return {};
  return list->currentItem()->text().toStdString();
}

void CDatenHolenDlg::SetStatusText(const std::string& text) {
  setControlText(kFetchStatusId, platform::ui::fromCp1252(text));
}

std::string CDatenHolenDlg::StatusText() const { return platform::ui::toCp1252(controlText(kFetchStatusId)); }

void CDatenHolenDlg::EnableOk(bool enable) {
  if (QWidget* ok = control(1)) {
    ok->setEnabled(enable);
    // Comes after enabling because Qt gives no focus to a disabled widget.
    if (enable) ok->setFocus();
  }
}

void CDatenHolenDlg::EnableButtons(bool enable) {
  for (std::uint32_t id : {kShowIdentificationId, kFetchIntoProjectId})
    if (QWidget* button = control(id)) button->setEnabled(enable);
}

void CDatenHolenDlg::ShowIdentification(const std::string& identification, const std::string& textFile) {
  // The dialog lives on the stack, which works because ShowIdentification returns only after the
  // modal run.
  CInformationDlg dialog(this);
  dialog.ShowIdentification(identification, textFile);
}

}  // namespace ctrllink::ui
