/*
 * Answers the communication window's requests by passing them on: project data and window closing
 * to the application's window host, save and switch requests to the editor windows, choices to
 * dialogs. It owns the link, which is made on demand and kept, and the progress dialog, which
 * lasts from ShowProgress to CloseProgress.
 */
#include "nc/ui/NcKommWindowHost.h"

#include "nc/core/NcConstants.h"
#include "nc/core/ReceiverNcLink.h"
#include "nc/ui/CNcEigenschaftDlg.h"
#include "nc/ui/CNcTransferProgressDlg.h"
#include "nc/ui/CompareProgramsDialog.h"
#include "nc/ui/NcEditorWindows.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace nc::ui {

NcKommWindowHost::NcKommWindowHost(project::model::WindowHost& host) : x_host(host) {}

NcKommWindowHost::~NcKommWindowHost() { delete x_progress; }

// Precondition: the host has a project configuration, as the reference cannot express a null one.
const project::model::CProjKonfig& NcKommWindowHost::Project() const { return *x_host.ProjectConfig(); }

project::model::CArchivEinstellungen* NcKommWindowHost::ArchiveSettings() { return x_host.ArchiveSettings(); }

int NcKommWindowHost::GetIdentItem(const std::string& key, std::string& value) const {
  return x_host.GetIdentItem(key, value);
}

// Returns null while the host has no receiver, and the next call tries again. Once made, the link
// stays with the receiver it was built on.
NcLink* NcKommWindowHost::Link() {
  if (!x_link && x_host.Receiver()) x_link = std::make_unique<ReceiverNcLink>(*x_host.Receiver());
  return x_link.get();
}

void NcKommWindowHost::RequestWindowsClose(int which) {
  // Every value other than kCloseNcWindows closes the R-parameter kind.
  x_host.RequestKindClose(which == komm::kCloseNcWindows ? project::model::kKindNc
                                                         : project::model::kKindRParam);
}

int NcKommWindowHost::ChooseTransfer(const std::string& list, bool fetchPossible) {
  CompareProgramsDialog dialog(list, fetchPossible);
  return dialog.choose();
}

void NcKommWindowHost::ShowProgress(const std::string& text) {
  delete x_progress;
  x_progress = new CNcTransferProgressDlg();
  x_progress->Start(text);
}

void NcKommWindowHost::SetProgressText(const std::string& text) {
  if (x_progress) x_progress->SetText(text);
}

void NcKommWindowHost::CloseProgress() {
  if (!x_progress) return;
  x_progress->Finish();
  // The series may end inside a handler of the dialog's own event loop.
  x_progress->deleteLater();
  // Cleared at once, so later SetProgressText calls do nothing and the next ShowProgress does not
  // delete a dialog already waiting for deletion.
  x_progress = nullptr;
}

bool NcKommWindowHost::EditProperties(NcProperties& values) {
  CNcEigenschaftDlg sheet(platform::ui::resString(komm::kTextPropertiesCaption), values);
  return sheet.Run(values);
}

}  // namespace nc::ui

namespace nc::ui {

// With no editors set, nothing counts as unsaved.
bool NcKommWindowHost::EditorNeedsSave(int slot) { return x_editors && x_editors->EditorNeedsSave(slot); }

void NcKommWindowHost::ApplyEditorSwitches(bool autoParamInfo, bool highlightChanged, bool autoHighlight) {
  if (x_editors) x_editors->ApplyEditorSwitches(autoParamInfo, highlightChanged, autoHighlight);
}

void NcKommWindowHost::SaveAndCloseEditor(int slot) {
  if (x_editors) x_editors->SaveAndCloseEditor(slot);
}

}  // namespace nc::ui
