/*
 * Sets up the shared NC state, then connects it to the controller link through a message window.
 * The constructor works without that window; Create makes it and registers it with the link, whose
 * messages then reach the handlers through OnMessage. A connect is recorded as owed and settled by
 * AcknowledgeConnect, while a disconnect is answered at once or kept until the running series
 * ends. Destroy settles whatever is still owed before the window goes.
 */
#include "nc/core/CNcKommWnd.h"

#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/RParamProjectInput.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "platform/fs/Fs.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"

namespace nc {
namespace fs = platform::fs;
namespace msg = platform::msg;

CNcKommWnd::CNcKommWnd(NcKommHost& host, msg::Clock* clock)
    : x_host(host), x_clock(clock), x_settings(std::string()) {
  const project::model::CProjKonfig& project = host.Project();
  x_axisCount = project.HasCurrentController() ? project.GetAchsanzahl() : 0;
  x_generator = std::make_unique<masks::CRParamFensterGenerator>(masks::RParamInputFromProject(project));
  // A template that does not read is no reason to stop: the user is warned, Generator() gives null
  // from then on and the rest is still set up.
  if (x_generator->ReadFullTemplate(masks::kRParamTemplateFile, komm::kRParamTemplateOverview,
                                    komm::kRParamTemplateGroup) != 0) {
    project::model::showWarning(komm::kTextNoTemplate);
    x_generator.reset();
  }
  const std::string controllerFolder =
      project.HasCurrentController() ? project.GetOrdnername() : std::string();
  x_paths = NcSettingsFile::BuildSettingsPath(project.Environment().GetProjectDir(), controllerFolder);
  x_table.build(
      project, x_paths.folder, project.Environment().GetSprache(),
      {project::model::textById(komm::kTextAxisTitle), project::model::textById(komm::kTextGeneralTitle)});
  // A save of a program that a crash cut short is completed before anything reads it.
  if (!controllerFolder.empty()) fs::completeInterruptedWrites(x_paths.folder);
  // Replaces the settings object from the initialiser list, which had to be built before the path
  // was known.
  x_settings = NcSettingsFile(x_paths.file);
  x_settings.LoadEditorSettings();
  // Sized after the table is built, one entry per slot: with 3 slots the valid indexes are 0 to 2,
  // each starting as not synchronised with zero counts.
  x_synchronised.assign(static_cast<std::size_t>(x_table.slotCount()), 0);
  x_fetched.assign(static_cast<std::size_t>(x_table.slotCount()), {});
}

// The link is detached first, while the host and all members still exist. An exception from the
// compiler must not leave a destructor, as that would end the program; catching it also lets the
// settings below be saved.
CNcKommWnd::~CNcKommWnd() {
  Destroy();
  if (x_progressShown) x_host.CloseProgress();
  try {
    x_compiler.release();
  } catch (...) {
    // A running compile the user would not wait for: it has been unadvised
    // and finishes into nothing; the project closes all the same.
  }
  x_settings.SaveEditorSettings();
}

void CNcKommWnd::CreateCompiler(const NcCompilerClient::ShowMessage& show, NcCompilerClient::AskYesNo ask) {
  x_compiler.create(x_host.Project().Environment().GetSprache(), show, std::move(ask));
}

int CNcKommWnd::Create() {
  // A second call keeps the existing window and does not register it twice.
  if (x_window) return 0;
  x_window = std::make_unique<msg::MessageWindow>(
      [this](msg::UINT m, msg::WParam w, msg::LParam l) -> msg::LResult {
        // The window answers 0 whether or not OnMessage knew the message.
        OnMessage(m, w, l);
        return 0;
      },
      x_clock);
  if (NcLink* link = x_host.Link()) link->RegisterLinkListener(x_window->hwnd(), komm::kListenerBase);
  x_created = 1;
  x_linkWindow = Hwnd::Null;
  x_ackMessage = 0;
  return 0;
}

void CNcKommWnd::Destroy() {
  if (!x_window) return;
  if (NcLink* link = x_host.Link()) {
    // Requests are cancelled while the handle is still valid, so that no completion is addressed
    // to a destroyed window.
    link->CancelRequestsOfWindow(x_window->hwnd());
    link->UnregisterLinkListener(x_window->hwnd(), komm::kListenerBase);
  }
  // A notification still owed an answer is answered, so the link goes on.
  if (x_ackPending) AcknowledgeConnect(false);
  if (x_disconnectPending) {
    // Cleared before answering, so the kept disconnect cannot be answered a second time.
    x_disconnectPending = false;
    AnswerDisconnect(x_disconnectAck, x_disconnectWindow);
  }
  x_window.reset();
}

bool CNcKommWnd::IsSynchronized(int slot) const {
  return slot >= 0 && slot < static_cast<int>(x_synchronised.size()) &&
         x_synchronised[static_cast<std::size_t>(slot)] != 0;
}

std::array<std::uint32_t, 3> CNcKommWnd::FetchedCounts(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(x_fetched.size())) return {};
  return x_fetched[static_cast<std::size_t>(slot)];
}

bool CNcKommWnd::OnMessage(std::uint32_t message, msg::WParam wParam, msg::LParam lParam) {
  // For connect and disconnect, wParam is the message number to answer with; for finished
  // transfers it is the completion code and lParam its value.
  const auto code = static_cast<std::uint32_t>(wParam);
  switch (message) {
    case komm::kConnectMessage:
      OnLinkConnect(code);
      return true;
    case komm::kDisconnectMessage:
      OnLinkDisconnect(code);
      return true;
    case komm::kSendDone:
      OnSendDone(code, static_cast<std::uint32_t>(lParam));
      return true;
    case komm::kFetchDone:
      OnFetchDone(code, static_cast<std::uint32_t>(lParam));
      return true;
    default:
      return false;
  }
}

void CNcKommWnd::OnLinkConnect(std::uint32_t ackMessage) {
  if (x_created <= 0) {
    project::model::showWarning(komm::kTextNotCreated);
    return;
  }
  // The answer's number and window are stored before the comparison starts, because
  // AcknowledgeConnect reads them whenever the outcome is known.
  x_ackMessage = ackMessage;
  x_linkWindow = linkWindow();
  x_ackPending = true;
  CompareProgramsAtConnect();
}

bool CNcKommWnd::AcknowledgeConnect(bool online) {
  if (x_ackPending) {
    // Cleared before posting, so even a failed post is not repeated by a later call.
    x_ackPending = false;
    if (x_linkWindow != Hwnd::Null && !msg::PostMessage(x_linkWindow, x_ackMessage, 0, 0)) {
      project::model::showWarning(komm::kTextAckFailed);
      return false;
    }
  }
  // Counts in only from 0, so repeated calls raise the counter to 1 and no further. A failed post
  // has already returned above and leaves it unchanged.
  if (online && x_online == 0) CountIn();
  return true;
}

void CNcKommWnd::OnLinkDisconnect(std::uint32_t ackMessage) {
  const Hwnd link = linkWindow();
  if (x_series != 0) {
    // Answered when the series has ended, so the link does not wait for ever.
    x_disconnectPending = true;
    x_disconnectAck = ackMessage;
    // The window is kept with the request, so the late answer goes to the one that was current
    // when the disconnect arrived.
    x_disconnectWindow = link;
    return;
  }
  AnswerDisconnect(ackMessage, link);
}

void CNcKommWnd::AnswerDisconnect(std::uint32_t ackMessage, Hwnd link) {
  // The online count drops only after the answer has been posted.
  if (!msg::PostMessage(link, ackMessage, 0, 0)) {
    project::model::showWarning(komm::kTextDisconnectAckFailed);
    return;
  }
  CountOut();
}

CNcKommWnd::Hwnd CNcKommWnd::linkWindow() const {
  const NcLink* link = x_host.Link();
  return link ? link->LinkWindow() : Hwnd::Null;
}

void CNcKommWnd::RequestNcWindowsClose() { x_host.RequestWindowsClose(komm::kCloseNcWindows); }

}  // namespace nc
