// CProjVW: starting tarvini and brixel for the selected controller, and
// taking brixel's result.
#include <QTimer>

#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "project/model/CompanionPrograms.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CToolWaitDlg.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

namespace {

using platform::process::StartError;
using project::model::Message;
using project::model::MessageButtons;
using project::model::showMessage;
namespace txt = project::model::txt;

// The system error code of a start that failed, as the messages show it.
long StartErrorCode(const platform::process::Process& p, StartError error) {
  // Only a failed spawn has an error number of its own. Any other start error is reported as "no
  // such file", translated to the Windows code in the same way.
  if (error == StartError::SpawnFailed) return platform::fs::winErrorFromErrno(p.errorNumber());
  return platform::fs::winErrorFromErrno(ENOENT);
}

}  // namespace

// All three commands need the project level and a selected controller. The conversion also needs a
// current controller whose firmware menu value is at least 1.
void CProjVW::buildToolCommands() {
  const auto controllerChosen = [this] { return m_app.IsProjectOpen() == 1 && ControllerSelected(); };
  const auto enableWhenChosen = [controllerChosen](platform::ui::CommandUi& ui) {
    ui.Enable(controllerChosen());
  };
  m_commands.on(
      ids::kTarviniInit, [this] { OnTarviniInit(); }, enableWhenChosen);
  m_commands.on(
      ids::kTarviniFirmwareCheck, [this] { OnTarviniFirmwareCheck(); }, enableWhenChosen);
  m_commands.on(
      ids::kBrixelConvert, [this] { OnBrixelConvert(); },
      [this, controllerChosen](platform::ui::CommandUi& ui) {
        const auto* konfig = m_app.GetProjKonfig();
        ui.Enable(controllerChosen() && konfig && konfig->HasCurrentController() &&
                  konfig->GetFirmwaremenu() >= 1);
      });
}

void CProjVW::OnTarviniInit() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !konfig->HasCurrentController()) return;
  // The check gives 0 when the run may go ahead, otherwise the id of the text that says why not.
  // It comes before the question, so the user is not asked about a run that cannot start.
  if (const int refused = project::model::CheckSyncRunBeforeInit(*konfig)) {
    showMessage(Message().text(refused));
    return;
  }
  Message ask;
  ask.text(txt::kAskInitRun);
  ask.buttons = MessageButtons::YesNo;
  if (showMessage(ask) != project::model::kAnswerYes) return;
  StartTarvini(project::model::kInitRunOption);
}

void CProjVW::OnTarviniFirmwareCheck() {
  Message ask;
  ask.text(txt::kAttention).text(txt::kControllerDataGo).literal("\n").text(txt::kAskFirmwareCheck);
  ask.buttons = MessageButtons::OkCancel;
  // This box has OK and Cancel, so the answer is compared with kAnswerOk and not with kAnswerYes.
  if (showMessage(ask) != project::model::kAnswerOk) return;
  StartTarvini(project::model::kFirmwareOption);
}

void CProjVW::StartTarvini(const char* lastOption) {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig) return;
  // tarvini runs on its own and answers nothing; it is not waited for.
  platform::process::Process& tarvini = m_doc.TarviniProcess();
  const StartError error =
      tarvini.start(project::model::kInitProgram,
                    project::model::CompanionArguments(m_app.GetProjectFile(), konfig->GetCurrentIndex(),
                                                       m_app.GetSprache(), {lastOption}));
  if (error != StartError::None)
    showMessage(Message().text(txt::kInitNotStarted, {StartErrorCode(tarvini, error)}));
}

// Starts brixel and waits in a dialog for its result. The result comes through the endpoint to
// OnCopyData, which stores it and schedules OnToolResult; that takes over the converted controller
// and closes the dialog through FinishTool.
void CProjVW::OnBrixelConvert() {
  auto* konfig = m_app.GetProjKonfig();
  if (!konfig || !konfig->HasCurrentController()) return;
  // Cleared before each run, or the result of an earlier conversion would hide that this one gave
  // none.
  x_resultReceived = false;
  // Has to exist before the program starts, because its handle is passed on the command line.
  x_resultEndpoint = std::make_unique<platform::copydata::CopyDataEndpoint>(
      [this](const platform::copydata::Packet& packet) { OnCopyData(packet); });
  platform::process::Process& brixel = m_doc.BrixelProcess();
  const StartError error = brixel.start(
      project::model::kConversionProgram,
      project::model::CompanionArguments(
          m_app.GetProjectFile(), konfig->GetCurrentIndex(), m_app.GetSprache(),
          {project::model::kFirmwareOption, project::model::HandleOption(x_resultEndpoint->Handle())}));
  if (error != StartError::None) {
    showMessage(Message().text(txt::kConversionNotStarted, {StartErrorCode(brixel, error)}));
    // No wait dialog exists yet, so this only shows the failure text after the box with the error
    // code.
    FinishTool(txt::kConversionFailed);
    x_resultEndpoint.reset();
    return;
  }
  // Only the program started here may answer.
  x_resultEndpoint->AcceptOnlyFrom(brixel.processId());
  CToolWaitDlg dialog(m_app.GetMainFrame(), [&brixel] { return brixel.isRunning(); });
  // The dialog lives on the stack. The pointer is therefore valid only while Run is active and is
  // cleared straight after it, which FinishTool relies on.
  x_waitDlg = &dialog;
  dialog.Run(txt::kConversionRunning, txt::kConversionCaption);
  x_waitDlg = nullptr;
  x_resultEndpoint.reset();
  // A conversion that ended without a result did not succeed either.
  if (!x_resultReceived) showMessage(Message().text(txt::kConversionFailed));
}

void CProjVW::OnCopyData(const platform::copydata::Packet& packet) {
  // Packets of another kind and empty ones are ignored. They do not count as a result, so a run
  // that sends nothing else still ends with the failure message.
  if (packet.dwData != project::model::kConversionResultPacket || packet.bytes.empty()) return;
  // The bytes are kept in the view because OnToolResult runs from the event loop, after this call
  // has returned to the sender. Message boxes and the takeover thus do not hold up the delivery.
  x_toolResult = packet.bytes;
  x_resultReceived = true;
  QTimer::singleShot(0, this, [this] { OnToolResult(); });
}

void CProjVW::OnToolResult() {
  auto* konfig = m_app.GetProjKonfig();
  if (project::model::ConversionResultCode(x_toolResult) != 0 || !konfig)
    return FinishTool(txt::kConversionFailed);
  // A takeover that fails shows its own box with the code, for example "Err: 5" for 5. FinishTool
  // then gets 0, which closes the dialog without a second message.
  if (const int code = project::model::TakeConvertedController(*konfig))
    showMessage(Message().text(txt::kConversionFailed).literal("\n\nErr: " + std::to_string(code)));
  FinishTool(0);
}

// A text id of 0 means there is nothing to say. The message is shown before the dialog ends, so
// the waiting OnBrixelConvert goes on only after the user has closed the box.
void CProjVW::FinishTool(int textId) {
  if (textId != 0) showMessage(Message().text(textId));
  if (x_waitDlg) x_waitDlg->Finish();
}

}  // namespace tarvos32::ui
