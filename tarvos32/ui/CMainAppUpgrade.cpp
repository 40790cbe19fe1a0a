// CMainApp: opening projects of an older format, upgraded in place or in a
// copy, and 4.x projects converted into a new folder.
#include <QApplication>
#include <QRect>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/RParamWindowRebuild.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectCopy.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CNewProjectDlg.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CVersionFrageDlg.h"
#include "tarvos32/ui/CopyProjectUi.h"
#include "tarvos32/ui/VersionIds.h"

namespace tarvos32::ui {

using project::model::Message;
using project::model::MessageButtons;
using project::model::showMessage;

namespace {

// Answers of the question dialog.
constexpr int kUpgradeCopy = 17113;
// The dialog has one more outcome: an answer that is neither this one nor kUpgradeCopy makes
// openOlder upgrade the project where it is.
constexpr int kAnswerCancel = 2;
// Texts of the opening.
constexpr int kUpgraded = 16102;
constexpr int kNotUpgraded = 16101;  // takes the quoted project file path
constexpr int kCodeLabel = 16064;
constexpr int kAskConvert = 16100;
constexpr int kOlderProject = 16065;
constexpr int kProjectVersion = 16020;
// Where an upgraded project's window goes.
constexpr int kUpgradedLeft = 0, kUpgradedTop = 0, kUpgradedWidth = 520, kUpgradedHeight = 400;

// The name dialog of the 4.x conversion: the new-project dialog under its
// own caption.
class OldProjectUi : public convert::OldProjectHost {
 public:
  explicit OldProjectUi(CMainApp& app) : x_app(app) {}
  // paths is written only when the dialog is accepted, so a cancelled dialog returns false and
  // leaves the caller's values as they were.
  bool RunNameDialog(project::model::NewProjectPaths& paths, const std::string& version,
                     const std::string& presetName) override {
    CNewProjectDlg dialog(x_app.GetMainFrame(), platform::ui::resString(convert::txt::kOldNameCaption));
    dialog.SetVersion(platform::ui::fromCp1252(version));
    // The old project file's name as it is on disk.
    dialog.SetProjectName(QString::fromStdString(presetName));
    if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
    paths = dialog.Paths();
    return true;
  }
  // The conversion can point the application to another project file through this call. That is
  // why openOld4x keeps the old path for the failure case.
  void SetProjectFile(const std::string& path) override { x_app.SetProjectFile(path); }

 private:
  CMainApp& x_app;
};

// Translates one step of the chain into its converter call and passes the result code on, 0 for
// success. The switch has no default, so compilers can warn when a new step lacks a case.
int RunStep(UpgradeStep step, convert::UpgradeContext& c) {
  switch (step) {
    case UpgradeStep::TemplatesAndVersion:
      return CProjektKonverter::CopyTemplatesAndSetVersion(c);
    case UpgradeStep::VersionOnly:
      return CProjektKonverter::SetVersionOnly(c);
    case UpgradeStep::Folder:
      return CProjektKonverter::UpgradeProjectFolder(c);
  }
  // Reached only by a value outside the listed steps; being nonzero, it stops the chain as a
  // failure.
  return -1;
}

// Builds the message without showing it, so that the caller can still choose the buttons. The
// project's version comes first, then the program's.
Message versionsMessage(const std::string& program, const std::string& project, int lastText) {
  Message m;
  m.text(kOlderProject)
      .literal("\n")
      .text(kProjectVersion)
      .literal(": " + project + "\nTARVOS: " + program + "\n\n");
  m.text(lastText);
  return m;
}

}  // namespace

// The rebuild object gets a plain pointer to the factory that x_generators owns. The two must
// therefore be replaced together, or the rebuild would keep a pointer to a deleted factory.
void CMainApp::SetRParamGenerators(std::unique_ptr<convert::RParamGeneratorFactory> generators) {
  x_generators = std::move(generators);
  x_rparamRebuild = std::make_unique<convert::RParamWindowRebuild>(x_generators.get());
}

// Runs the steps in order and stops at the first nonzero code, which it returns. If the second of
// three steps returns 5, the third does not run and the result is 5. Steps already done are not
// taken back here.
int CMainApp::runUpgradeChain(convert::UpgradeContext& context, const std::string& program,
                              const std::string& project) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int code = 0;
  for (UpgradeStep step : UpgradeChain(program, project)) {
    code = RunStep(step, context);
    if (code != 0) break;
  }
  // Qt keeps override cursors on a stack, so each set needs one restore. The loop leaves by break
  // instead of return, so this line is reached after a failed step as well.
  QApplication::restoreOverrideCursor();
  return code;
}

void CMainApp::reportUpgradeFailure(int code) {
  Message m;
  // The message names the current m_projectFile. Callers must therefore have set the path they
  // want reported before calling.
  m.text(kNotUpgraded, {"\"" + m_projectFile + "\""}).text(kCodeLabel).literal(std::to_string(code));
  showMessage(m);
}

// Expects all conversion steps to have succeeded. Passing true makes the opening write the project
// file and use the fixed window position.
void CMainApp::openUpgraded() {
  showMessage(Message().text(kUpgraded));
  openingSequence(true);
}

void CMainApp::openOlder(const std::string& program, const std::string& project) {
  const int answer = CVersionFrageDlg(m_frame, program, project).run();
  if (answer == kAnswerCancel) return discardKonfig();
  if (answer == kUpgradeCopy) {
    // Only the version number has been read so far. The copy is made from the project record, so
    // the whole file is read first.
    m_konfig->ReadProjectFile();
    CopyProjectUi host(*this);
    std::string copy;
    // The copy counts only with result 0 and a path filled in; otherwise the opening ends before
    // any upgrade step has run.
    if (project::model::CopyProject(*m_konfig, host, program, 0, copy) != 0 || copy.empty())
      return discardKonfig();
    // The application moves to the copy before the upgrade, so a failure message and the recent
    // list name the copy and not the original.
    SetProjectFile(copy);
  }
  convert::UpgradeContext context{*m_konfig, program, x_generators.get()};
  // Any nonzero code, positive or negative, is reported here, unlike in the 4.x conversion, where
  // only negative codes are.
  if (const int code = runUpgradeChain(context, program, project)) {
    reportUpgradeFailure(code);
    return discardKonfig();
  }
  openUpgraded();
}

void CMainApp::openOld4x(const std::string& program, const std::string& project) {
  Message ask = versionsMessage(program, project, kAskConvert);
  ask.buttons = MessageButtons::OkCancel;
  if (showMessage(ask) != project::model::kAnswerOk) return discardKonfig();
  const std::string oldProject = m_projectFile;
  convert::UpgradeContext context{*m_konfig, program, x_generators.get()};
  OldProjectUi host(*this);
  std::string created;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int code = CProjektKonverter::ConvertOldProject(context, host, created);
  // Each stage runs only if the one before returned 0, so code keeps the first failure. The new
  // folder has to exist before it can be upgraded and get its templates and version.
  if (code == 0) code = CProjektKonverter::UpgradeProjectFolder(context);
  if (code == 0) code = CProjektKonverter::CopyTemplatesAndSetVersion(context);
  QApplication::restoreOverrideCursor();
  if (code == 0) return openUpgraded();
  // The project that failed is the one the user opened, not the removed copy.
  SetProjectFile(oldProject);
  // A negative code is reported, and the folder made so far is removed. A positive code ends the
  // opening without a message and without removal.
  if (code < 0) {
    reportUpgradeFailure(code);
    project::model::CDateiHilfe files;
    // The whole new tree goes, sub-folders included.
    if (!created.empty() && files.RemoveFolderTree(created + "*.*") >= 0) files.RemoveFolder(created);
  }
  discardKonfig();
}

QRect CMainApp::UpgradedProjectWindowRect() {
  return QRect(kUpgradedLeft, kUpgradedTop, kUpgradedWidth, kUpgradedHeight);
}

}  // namespace tarvos32::ui
