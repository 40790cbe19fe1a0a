// CMainApp: the application's command table.
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>

#include "link/core/ConnectionList.h"
#include "platform/fs/Fs.h"
#include "platform/ui/MessageBox.h"
#include "project/model/Messages.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/DataFetch.h"
#include "tarvos32/ui/CInfoDlg.h"
#include "tarvos32/ui/CMDIProjektWnd.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CProjectFileDlg.h"
#include "tarvos32/ui/NewProjectUi.h"
#include "tarvos32/ui/IniDiskUi.h"
#include "tarvos32/convert/CIniDiskKonverter.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "tarvos32/ui/CSprache.h"
#include "tarvos32/ui/CSpracheAuswahlDlg.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/ShellIds.h"
#include "viewer/client/DBusRecordingViewerClient.h"

namespace tarvos32::ui {

using platform::ui::CommandUi;
using project::model::Message;
using project::model::showMessage;

// Handlers are looked up by command id. The optional second function is the update function, which
// sets whether the entry is enabled. The lambdas capture this, so the table must not outlive the
// application object.
void CMainApp::buildCommands() {
  m_commands.on(ids::kNewProject, [this] { OnNewProject(); });
  m_commands.on(ids::kOpenProject, [this] { OnOpenProject(); });
  m_commands.on(ids::kConvertOld, [this] { OnConvertOldProject(); });
  // State 0 means that no project is open: CloseProject sets it, and openingSequence sets 1. The
  // same test guards the command that shows the project window.
  m_commands.on(
      ids::kCloseProject, [this] { OnCloseProject(); },
      [this](CommandUi& ui) { ui.Enable(m_projectState != 0); });
  m_commands.on(
      ids::kShowProject, [this] { OnShowProject(); },
      [this](CommandUi& ui) { ui.Enable(m_projectState != 0); });
  // One handler serves the whole id range. The distance from kRecentFirst is the zero-based list
  // entry, so kRecentFirst + 2 opens entry 2, which UpdateRecentMenu labels as number 3.
  m_commands.onRange(ids::kRecentFirst, ids::kRecentLast,
                     [this](std::uint32_t id) { OnRecentProject(static_cast<int>(id - ids::kRecentFirst)); });
  m_commands.on(ids::kLanguage, [this] { OnSprache(); });
  m_commands.on(
      ids::kSchnittstelle, [this] { OnSchnittstelle(); },
      [this](CommandUi& ui) { ui.Enable(OnUpdateDatenHolen()); });
  // The data fetch is there once its dialog is.
  const auto dataFetchUpdate = [this](CommandUi& ui) {
    ui.Enable(OnUpdateDatenHolen() && FindFrameCompanion<project::model::DataFetch>() != nullptr);
  };
  // Both fetch commands share one handler and one update function. They differ only in the
  // argument: 1 asks for the presence check at the start, 0 does not.
  m_commands.on(
      ids::kDatenHolen, [this] { OnDatenHolen(1); }, dataFetchUpdate);
  m_commands.on(
      ids::kProjektKennungHolen, [this] { OnDatenHolen(0); }, dataFetchUpdate);
  m_commands.on(ids::kHelpStart, [this] { OnHelpStart(); });
  m_commands.on(ids::kAbout, [this] { OnAbout(); });
  // Closing the frame runs CMainFrame::closeEvent, so leaving by the menu asks about an open
  // project just as closing the window does, and can be cancelled there.
  m_commands.on(ids::kExit, [this] {
    if (m_frame) m_frame->close();
  });
  // The left id belongs to the application's menu and the right one to the table of the document
  // or its view. The two sides need not match in kind: kToggleLevel maps to a view command, which
  // is found because the view is asked first.
  forwardToDocument(ids::kOpenRParam, ids::kDocOpenRParam);
  forwardToDocument(ids::kOpenMachineData, ids::kDocOpenMachineData);
  forwardToDocument(ids::kOpenNc, ids::kDocOpenNc);
  forwardToDocument(ids::kOpenDiagnostics, ids::kDocOpenDiagnostics);
  forwardToDocument(ids::kOpenRecording, ids::kDocOpenRecording);
  forwardToDocument(ids::kOpenCurves, ids::kDocOpenCurves);
  forwardToDocument(ids::kOpenFieldbus, ids::kDocOpenFieldbus);
  forwardToDocument(ids::kConnect, ids::kDocConnect);
  forwardToDocument(ids::kToggleLevel, ids::kViewToggleLevel);
}

// The application's window commands do what the project document's (or its
// view's) command does, and are available as it is.
void CMainApp::forwardToDocument(std::uint32_t appId, std::uint32_t docId) {
  // The lambdas keep the ids by value but read m_projectDoc at each call. Documents come and go
  // with the projects while the table stays, so a captured document pointer would go stale.
  m_commands.on(
      appId,
      [this, docId] {
        if (!m_projectDoc || !m_projectDoc->view()) return;
        // The view's table has priority. The document's table is tried only when the view reports
        // that it did not run the id.
        if (!m_projectDoc->view()->commands().run(docId)) m_projectDoc->commands().run(docId);
      },
      [this, docId](CommandUi& ui) {
        // The entry starts disabled, so it stays that way without a document or view, and also
        // when neither table has an update for the id.
        ui.Enable(false);
        if (!m_projectDoc || !m_projectDoc->view()) return;
        if (!m_projectDoc->view()->commands().update(docId, ui)) m_projectDoc->commands().update(docId, ui);
      });
}

// Needs a valid connection list and any project state but 2. An open project is not required, as
// state 0 passes too. The interface command and both fetch commands depend on this answer.
bool CMainApp::OnUpdateDatenHolen() const {
  return m_connectionList && m_connectionList->IsValid() && m_projectState != 2;
}

// Without the fetch dialog the call does nothing. The update function disables the commands in
// that case, but the check here also covers a call that arrives by another way.
void CMainApp::OnDatenHolen(int startWithPresenceCheck) {
  if (auto* fetch = FindFrameCompanion<project::model::DataFetch>()) fetch->Connect(startWithPresenceCheck);
}

void CMainApp::OnNewProject() {
  // The presets are a member and keep their values between calls, so the flag is cleared each time
  // before they are handed on.
  x_presets.flag = 0;
  NewProject(x_presets);
}

// The host lives on the stack and is passed by the services, so it serves only for the length of
// this call. m_catalogue must be set, since it is dereferenced here. The model's result code goes
// back to the caller unchanged.
int CMainApp::NewProject(const project::model::NeuProjektVorgabe& presets) {
  NewProjectUi host(*this);
  project::model::NewProjectServices services{host, *this, *m_catalogue, RParamRebuild()};
  return project::model::NewProject(services, presets);
}

void CMainApp::OnConvertOldProject() {
  // Drive A is offered first, then B. A No moves on to the next drive, the first Yes converts from
  // that drive and ends the loop, and two refusals end the command with nothing done.
  for (const int drive : {tarvos32::convert::kDriveA, tarvos32::convert::kDriveB}) {
    Message question;
    question.text(tarvos32::convert::IniDiskText::kAskDrive)
        .literal(drive == tarvos32::convert::kDriveA ? " a: ?" : " b: ?");
    question.buttons = project::model::MessageButtons::YesNo;
    question.icon = project::model::MessageIcon::Question;
    if (showMessage(question) != project::model::kAnswerYes) continue;
    IniDiskUi host(*this);
    tarvos32::convert::CIniDiskKonverter converter(host);
    converter.Convert(drive);
    return;
  }
}

void CMainApp::OnOpenProject() {
  CProjectFileDlg dialog(true, QString(), QString(), QString(), m_frame);
  // The open project is closed before the file dialog appears. A refused close keeps it and ends
  // the command, while cancelling the file dialog afterwards leaves no project open.
  if (m_projectState != 0 && !CloseProject(1)) return;
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  const std::string path = dialog.GetPathName();
  if (path.empty()) return;
  // SetProjectFile must accept the path with 0 before the file is looked for. If either test
  // fails, the message below names the path in quotes.
  if (SetProjectFile(path) == 0 && platform::fs::exists(path)) {
    OpenProject();
    return;
  }
  showMessage(Message().text(16073).literal("\"" + path + "\""));
}

void CMainApp::OnRecentProject(int entry) {
  const QStringList list = recentProjects();
  // The range test comes before the access: with three entries, entry 3 fails it and list[3] is
  // never read. A missing or empty entry gives the program folder as the path.
  std::string path = entry < list.size() && !list[entry].isEmpty() ? list[entry].toStdString() : m_programDir;
  // Choosing the project that is already open changes nothing. This test has to come before
  // CloseProject, or the project would be closed and opened again.
  if (m_projectState != 0 && path == m_projectFile) return;
  if (m_projectState != 0 && !CloseProject(1)) return;
  if (SetProjectFile(path) != 0 || !platform::fs::exists(path)) {
    showMessage(Message().text(16073).literal("\"" + path + "\""));
    return;
  }
  OpenProject();
}

void CMainApp::OnShowProject() {
  if (!m_projectDoc || !m_projectDoc->frame()) return;
  m_frame->mdiArea()->setActiveSubWindow(m_projectDoc->frame());
}

void CMainApp::OnSprache() {
  CSpracheAuswahlDlg dialog(*m_catalogue, m_frame);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  std::string name, code;
  // A result of 0 means that name and code were filled in for the selected index. Otherwise
  // neither the next prefix nor the viewer is touched.
  if (m_catalogue->GetSprache(dialog.selectedIndex(), name, code) == 0) {
    // Only a language whose library is installed can be chosen for the next start.
    if (CSprache::LibraryInstalled(m_programDir, code)) {
      // This sets the prefix for the next start only; nothing here reloads the texts of the
      // running program.
      m_spracheObject->setNextPrefix(code);
      // The viewer follows; its answer does not matter, and nobody waits for
      // it. The object goes at once, so a viewer started for this ends again.
      ViewerClient().Command(QString::fromLatin1(code == "d_" ? "LANGUAGE = EXE" : "LANGUAGE = ENU"), {});
      ViewerClient().Release({});
    }
  }
  Message done;
  done.text(18024);
  done.icon = project::model::MessageIcon::Information;
  showMessage(done);
}

void CMainApp::SetRecordingStatus(int status) {
  if (m_frame) m_frame->SetRecordingStatus(status);
}

// The client is created at first use and then kept in m_viewer, so OnSprache's two calls, Command
// and Release, reach the same object. Callers get a reference and do not own it.
viewer::client::RecordingViewerClient& CMainApp::ViewerClient() {
  if (!m_viewer) m_viewer = std::make_unique<viewer::client::DBusRecordingViewerClient>();
  return *m_viewer;
}

void CMainApp::OnHelpStart() { CStartHilfe().Show("main", 1); }

void CMainApp::OnAbout() {
  CInfoDlg dialog(m_programDir, m_frame);
  platform::ui::execModal(dialog);
}

}  // namespace tarvos32::ui
