// CMainApp: opening and closing a project.
#include <QMdiArea>

#include "platform/settings/RecentFileList.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/CompanionPrograms.h"
#include "project/model/ConversionFolders.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CMDIProjektWnd.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/CVersionFrageDlg.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/VersionIds.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

using project::model::Message;
using project::model::MessageButtons;
using project::model::showMessage;

// Ends an opening that failed after the lock was taken. The project record goes before the lock,
// so the project is not free for another program while this one still holds its record.
void CMainApp::discardKonfig() {
  m_konfig.reset();
  x_projectLock.reset();
}

bool CMainApp::takeProjectLock() {
  // This program's own lock of a project it opens again goes first.
  x_projectLock.reset();
  // The lock is tried in a local variable and moves to the member only once it is held. After a
  // refusal x_projectLock stays empty, and the message names the project file and the holder.
  auto lock = std::make_unique<project::model::ProjectLock>(m_projectDir);
  if (!lock->Held()) {
    Message m;
    m.text(project::model::txt::kProjectOpenElsewhere,
           {project::model::pathText(m_projectFile), static_cast<long long>(lock->Holder())});
    m.icon = project::model::MessageIcon::Stop;
    showMessage(m);
    return false;
  }
  x_projectLock = std::move(lock);
  return true;
}

namespace {

// The text that says what a project file read found wrong; 0 for a code
// without one.
int ProjectReadCauseText(int code) {
  namespace result = project::model::ProjKonfigResult;
  // Three different codes about groups, participants and address lists share text 16204. With 0
  // the caller leaves out the explanation and shows just the number.
  switch (code) {
    case result::kNoProjectName:
      return 16200;  // [Projekt] Projektname
    case result::kBadControllerCount:
      return 16201;  // [Projekt] Steuerungsanzahl
    case result::kBadConnectionLine:
      return 16202;  // a controller's Kommunikation
    case result::kCanBaudrateMissing:
      return 16203;  // CAN baud rates
    case result::kGroupTooLarge:
    case result::kParticipantMissing:
    case result::kAddressListShort:
      return 16204;  // [Gleichlauf]
    case result::kAxisCountTooLarge:
      return 16205;  // axis count
    case result::kBadFolderName:
      return 16206;
    default:
      return 0;
  }
}

}  // namespace

// A firmware conversion that did not complete gets its old controller folder
// back before the project is read.
void CMainApp::restoreUnfinishedConversion() {
  namespace conversion = project::model::conversion;
  conversion::Journal journal;
  // The recovery fills the journal, whose controller name completes the folder path in the first
  // message. Only a restored or a failed recovery is reported; other results pass without a
  // message.
  const conversion::Recovery recovery = conversion::RecoverConversion(m_projectDir, &journal);
  if (recovery == conversion::Recovery::kRestored) {
    Message m;
    m.text(project::model::txt::kConversionUndone, {m_projectDir + journal.controller});
    m.icon = project::model::MessageIcon::Information;
    showMessage(m);
  }
  if (recovery == conversion::Recovery::kFailed) {
    Message m;
    m.text(project::model::txt::kConversionNotUndone, {m_projectDir + conversion::kBackupFolder});
    m.icon = project::model::MessageIcon::Stop;
    showMessage(m);
  }
}

// Runs in a fixed order: lock, recovery, version number, then one route chosen by comparing
// versions. A refused lock leaves nothing to undo, while later failures go through discardKonfig.
// Callers close an open project first.
void CMainApp::OpenProject() {
  // A second program on the project would cross its edits with the first's.
  if (!takeProjectLock()) return;
  // Recovery can put folders back, so it must run under the lock; without it, another program
  // could be working in the same folder.
  restoreUnfinishedConversion();
  m_konfig = std::make_unique<project::model::CProjKonfig>(*this);
  if (m_konfig->ReadVersionNumber() != 0) {
    showMessage(Message().text(16140, {m_projectFileName, m_projectDir}));
    discardKonfig();
    applyCommandLineController();
    return;
  }
  std::string program;
  m_catalogue->GetPCSWVersion(program);
  const std::string project = m_konfig->GetVersionNumber();
  // Result 1 opens directly, 0 goes to the step-by-step upgrade, -2 to the 4.x conversion, and -3
  // is refused with text 16066. Any other value is refused in the default branch, which shows both
  // versions.
  switch (CompareVersionIds(program, project)) {
    case 1:
      openCurrentVersion();
      break;
    case 0:
      // A project with no upgrade steps must be refused here. An empty chain would make
      // runUpgradeChain return 0, which openOlder takes for success.
      if (UpgradeStepCount(program, project) == 0) {
        refuseOlder(program, project, 18025);
        break;
      }
      openOlder(program, project);
      break;
    case -2:
      openOld4x(program, project);
      break;
    case -3:
      refuseOlder(program, project, 16066);
      break;
    default:
      showMessage(
          Message().text(16067).literal("\n\n").text(16020).literal(": " + project + "\nTARVOS: " + program));
      discardKonfig();
      break;
  }
  // Runs after every route, also the refused ones; it checks for a document itself.
  applyCommandLineController();
}

// textId gives the closing sentence, the reason for the refusal. The record and the lock are gone
// on return, so callers must not use m_konfig afterwards.
void CMainApp::refuseOlder(const std::string& program, const std::string& project, int textId) {
  showMessage(Message()
                  .text(16065)
                  .literal("\n")
                  .text(16020)
                  .literal(": " + project + "\nTARVOS: " + program + "\n\n")
                  .text(textId));
  discardKonfig();
}

void CMainApp::openCurrentVersion() {
  int code = m_konfig->ReadProjectFile();
  if (code != 0) {
    // The file and what is wrong in it, in words; the code for the record.
    Message m;
    m.text(16072).literal("\"" + m_projectFile + "\"");
    // The explanation is added only for a code that has one. A bad folder name adds text 16206
    // before the code, while an unlisted code shows the file and the number alone.
    if (const int cause = ProjectReadCauseText(code)) m.literal("\n\n").text(cause);
    m.text(16064).literal(std::to_string(code));
    m.icon = project::model::MessageIcon::Stop;
    showMessage(m);
    discardKonfig();
    return;
  }
  openingSequence();
}

// Expects a loaded project record and a held lock. Returns false, with everything taken back, if
// the document gets no window; callers need no clean-up of their own. With upgraded set, it also
// writes the project file and places the window.
bool CMainApp::openingSequence(bool upgraded) {
  m_konfig->FinishInterruptedRemovals();
  // The state changes before the document is built, so the application already counts the project
  // as open while the constructor runs. The failure branch sets it back to 0.
  m_projectState = 1;
  m_projectDoc = new CProjDoc(*this);
  if (!m_projectDoc->frame()) {
    // Without its window the project cannot be worked on: nothing stays open.
    delete m_projectDoc;
    m_projectDoc = nullptr;
    m_projectState = 0;
    discardKonfig();
    return false;
  }
  // The project enters the recent list only after its window exists, so an opening that failed
  // does not appear there. The menu is rebuilt from that list right after.
  m_recent->add(QString::fromStdString(m_projectFile));
  m_frame->UpdateRecentMenu();
  // The new identifier and the records the upgrade changed go into the file.
  if (upgraded) m_konfig->WriteProjectFile();
  m_projectDoc->InitProject();
  m_projectDoc->view()->OnInitialUpdate();
  if (upgraded) m_projectDoc->view()->PlaceFrame(UpgradedProjectWindowRect());
  UpdateCaption();
  for (const auto& companion : x_companions) companion->ProjectOpened(m_frame);
  // The command states are refreshed last, when the project state, the document and the companions
  // are all in place for the update functions to read.
  m_frame->router().updateAll();
  return true;
}

void CMainApp::applyCommandLineController() {
  // A negative number means that no controller was asked for, and without a document there is
  // nothing to select.
  if (m_commandLineController < 0 || !m_projectDoc) return;
  m_projectDoc->SetClosePermission(0);
  CProjVW* view = m_projectDoc->view();
  // The number is zero-based while the controllers' items start at 1, so controller 0 selects item
  // 1. The selection must precede the change of level, which acts on the selected item.
  view->SetSelectedItem(m_commandLineController + 1);
  view->EnterControllerLevel();
}

// Returns 1 when the project is closed and 0 when it stays. An argument of -1 skips the question;
// any other value asks for OK first. Even without the question, a controller window that stays
// open stops the closing.
int CMainApp::CloseProject(int ask) {
  if (ask != -1) {
    Message m;
    std::string name = m_konfig ? m_konfig->GetProjectName() : std::string();
    m.text(16018).literal(" \"" + name + "\" ").text(16019);
    m.buttons = MessageButtons::OkCancel;
    if (showMessage(m) != project::model::kAnswerOk) return 0;
  }
  CloseControllerWindows();
  // A window whose save question was cancelled stays, and so does the project.
  if (AnyControllerWindowOpen()) return 0;
  // The link is cut only after the windows have gone. Done earlier, a cancelled save question
  // would leave the user with an open project and no connection.
  if (m_link && m_link->IsConnected()) m_link->Disconnect();
  CStartHilfe::DropWaiting();
  closeProjectCompanions();
  // The document is told to close while the state and the record are still there. The record goes
  // after the document, and the lock last, so both cover the document's whole life.
  if (m_projectDoc) m_projectDoc->OnCloseDocument();
  m_projectState = 0;
  delete m_projectDoc;
  m_projectDoc = nullptr;
  m_konfig.reset();
  x_projectLock.reset();
  UpdateCaption();
  return 1;
}

// Asks each kind of window to close but does not report whether it did; callers find out with
// AnyControllerWindowOpen. The NC communication window belongs to the project record and is
// destroyed between the two groups.
void CMainApp::CloseControllerWindows() {
  const auto& kinds = windowKinds();
  for (int kind : {kKindRParam, kKindCurves, kKindMachineData, kKindNc}) kinds.close(kind);
  if (m_konfig) m_konfig->DestroyNcCommWindow();
  for (int kind : {kKindRecording, kKindDiagnostics, kKindFieldbus}) kinds.close(kind);
  // A pending error is shown once, after the windows were asked to close, and then cleared so that
  // the next call does not repeat it.
  if (m_errorState != 0) {
    showMessage(Message().text(16021));
    m_errorState = 0;
  }
}

bool CMainApp::AnyControllerWindowOpen() const {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (windowKinds().isOpen(kind)) return true;
  return false;
}

// Returns 1 when no controller window is left and 0 when the user says no or a window stays open.
// The question lists the open windows by caption.
int CMainApp::QueryCloseControllerWindows() {
  bool any = false;
  Message m;
  m.text(16085);
  // The captions are indexed by window kind, so their order must follow the kind numbers: kind 2
  // takes text 16090. A new kind needs its caption at the matching place.
  static const int captions[kKindCount] = {16000, 16001, 16090, 16002, 16033, 16004, 16003};
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!IsDocumentOpen(kind)) continue;
    any = true;
    m.literal("- ").text(captions[kind]).literal("\n");
  }
  // The NC communication window has no line in the list. If it alone is open, any stays false and
  // it is closed below without a question.
  if (!any && !(m_konfig && m_konfig->GetNcCommWindow())) return 1;
  if (any) {
    m.text(16086);
    m.buttons = MessageButtons::YesNo;
    if (showMessage(m) != project::model::kAnswerYes) return 0;
  }
  CloseControllerWindows();
  return AnyControllerWindowOpen() ? 0 : 1;
}

}  // namespace tarvos32::ui
