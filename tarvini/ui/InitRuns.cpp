#include "tarvini/ui/InitRuns.h"

#include <QEventLoop>

#include "tarvini/core/TarviniConstants.h"
#include "tarvini/ui/CProjDoc.h"
#include "tarvini/ui/CProjVW.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

InitRuns::InitRuns(CProjVW& view, CProjDoc& document, ctrllink::CReceiverProtoWnd& link,
                   std::string programFolder, std::string languagePrefix,
                   std::function<void()> closeMainWindow)
    : x_view(view),
      x_document(document),
      x_link(link),
      x_programFolder(std::move(programFolder)),
      x_languagePrefix(std::move(languagePrefix)),
      x_closeMainWindow(std::move(closeMainWindow)),
      x_host(view) {}

InitRuns::~InitRuns() = default;

bool InitRuns::Running() const {
  return (x_sequence && x_sequence->Running()) || (x_check && x_check->Running());
}

// A link for the current controller, with the library named by its stem.
bool InitRuns::PrepareRun() {
  if (Running()) return false;
  CInitProjekt& p = x_document.Projekt();
  InitSteuerungsDaten* controller = p.CurrentRecord();
  if (controller == nullptr) return false;
  x_sequence.reset();
  x_check.reset();
  x_terminal.reset();
  const project::model::CArchivEinstellungen& archive = x_document.Archive().Settings();
  x_runLink = std::make_unique<ReceiverInitLink>(
      x_link, x_view.Hwnd(), *controller, p.GetLibraryPath(x_programFolder), x_languagePrefix,
      p.GetGleichlauf(), ArchiveFlags{archive.GetAktiv(), archive.GetNcQuelle()});
  return true;
}

void InitRuns::Initialise() {
  if (!PrepareRun()) return;
  CInitProjekt& p = x_document.Projekt();
  x_sequence = std::make_unique<CInitSequence>(x_host, *x_runLink, *p.CurrentRecord(), p.GetControllerDir(),
                                               x_languagePrefix, p.GetGleichlauf());
  if (x_sequence->Start(x_view.NoQuestions())) x_view.RunProgress(txt::kRunCaption, txt::kRunFirstText);
  WaitForEnd();
  Finish();
}

void InitRuns::FirmwareCheck() {
  if (!PrepareRun()) return;
  CInitProjekt& p = x_document.Projekt();
  // The terminal program's answer and its end are handed back as messages,
  // in the order they came, so that an answer is always seen before the end.
  x_terminal = std::make_unique<TerminalProgram>(
      [this](const std::string& text) {
        x_answer = text;
        x_host.Post(runmsg::kAnswerReceived, 0, 0);
      },
      [this] { x_host.Post(runmsg::kTerminalEnded, 0, 0); });
  x_check = std::make_unique<CFirmwareCheck>(x_host, *x_runLink, *x_terminal, *p.CurrentRecord(),
                                             p.GetControllerDir(), x_languagePrefix);
  if (x_check->Start(x_view.NoQuestions())) x_view.RunProgress(txt::kCheckCaption, txt::kRunFirstText);
  WaitForEnd();
  Finish();
}

// A run that did not open its dialog may still have posted its end message,
// which restores the controller's address and closes the link; a program
// started hidden takes the progress dialog's default at once, and its run
// goes on to its end here.
void InitRuns::WaitForEnd() {
  if (!Running()) return;
  QEventLoop loop;
  x_onEnd = [&loop] { loop.quit(); };
  loop.exec();
  x_onEnd = nullptr;
}

void InitRuns::Finish() {
  x_terminal.reset();
  if (x_view.TakeCloseWhenDone() && x_closeMainWindow) x_closeMainWindow();
}

void InitRuns::OnMessage(int message, int code, int value) {
  if (x_check && x_check->Running()) {
    if (message == runmsg::kAnswerReceived)
      x_check->OnAnswer(x_answer);
    else if (message == runmsg::kTerminalEnded)
      x_check->OnTerminalEnded();
    else
      x_check->OnMessage(message, code, value);
  } else if (x_sequence && x_sequence->Running()) {
    x_sequence->OnMessage(message, code, value);
  }
  if (!Running() && x_onEnd) x_onEnd();
}

}  // namespace tarvini::ui
