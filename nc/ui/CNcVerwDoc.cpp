/*
 * Ties the window model to the frames that show it and answers the model's questions about link,
 * communication and programs by asking the editor windows. Opening creates the first frame and
 * then those the layout asks for; closing can start from the close command or from the last frame,
 * and both meet in OnCloseDocument. The open windows are marked in the layout there, and the
 * destructor saves it afterwards.
 */
#include "nc/ui/CNcVerwDoc.h"

#include <QMdiArea>
#include <QTimer>

#include "nc/core/CNcKommWnd.h"
#include "nc/ui/CMDINcVerwFrameWnd.h"
#include "nc/ui/CNcVerwVw.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcVerwWindows.h"
#include "platform/msg/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"

namespace nc::ui {

CNcVerwDoc::CNcVerwDoc(project::model::WindowHost& host, NcEditorWindows& editors, NcVerwWindows& windows)
    : x_host(host), x_editors(editors), x_windows(windows) {
  // The host must have a project configuration at this point, since the pointer is dereferenced.
  x_model = std::make_unique<NcVerwModel>(*host.ProjectConfig(), *this);
  BuildCommands();
}

CNcVerwDoc::~CNcVerwDoc() {
  // Frames and views keep references to this document, so they are detached before the model goes.
  for (CMDINcVerwFrameWnd* f : frames()) f->Detach();
  x_frames.clear();
  x_model->ReleaseLink();
  x_model->SaveLayout();
}

void CNcVerwDoc::BuildCommands() {
  using namespace NcCmd;
  x_commands.on(
      kCloseNcWindows,
      [this] {
        if (CNcKommWnd* comm = Comm()) comm->RequestNcWindowsClose();
      },
      [this](platform::ui::CommandUi& ui) {
        CNcKommWnd* comm = Comm();
        // Disabled only while the communication window exists, its compiler is ready and the
        // status is 1.
        ui.Enable(!comm || !comm->Compiler().ready() || comm->Compiler().compiler().GetStatus() != 1);
      });
  x_commands.on(kNcProperties, [this] {
    if (CNcKommWnd* comm = Comm()) comm->EditProperties();
  });
  x_commands.on(kClose, [this] {
    x_model->ReleaseLink();
    OnCloseDocument();
    x_windows.ActivateAfterClose();
  });
}

std::vector<CMDINcVerwFrameWnd*> CNcVerwDoc::frames() const {
  std::vector<CMDINcVerwFrameWnd*> out;
  // Frames are held by QPointer, so one that Qt has deleted reads as null and is left out.
  for (const auto& f : x_frames)
    if (f) out.push_back(f.data());
  return out;
}

CMDINcVerwFrameWnd* CNcVerwDoc::CreateFrame(int number) {
  QMdiArea* area = x_host.WindowArea();
  if (!area) return nullptr;
  // The model gets the number before the frame is constructed, as the constructor is not passed
  // it.
  x_model->SetNextWindow(number);
  auto* frame = new CMDINcVerwFrameWnd(*this, &x_host);
  x_frames.emplace_back(frame);
  // The first view created takes this role; if it has been destroyed, the next frame's view takes
  // over.
  if (!x_firstView) x_firstView = &frame->view();
  frame->Place(area);
  return frame;
}

bool CNcVerwDoc::OnOpenDocument() {
  if (!CreateFrame(verw::kFirstWindow)) return false;
  // A number that already has a frame would be closed by the toggle, not opened.
  for (int number : x_model->WindowsToReopen()) ToggleWindow(number);
  return true;
}

void CNcVerwDoc::OnCloseDocument() {
  // Closing the frames can lead back here through FrameClosing; the flag, set before they close,
  // ends that second call.
  if (x_closed) return;
  // The numbers are collected while the frames still exist, as the layout needs them for the next
  // opening.
  std::vector<int> open;
  for (CMDINcVerwFrameWnd* f : frames()) open.push_back(f->GetFensterNummer());
  x_model->MarkOpenWindows(open);
  x_closed = true;
  x_windows.DocumentClosed(*this);
  for (CMDINcVerwFrameWnd* f : frames()) f->CloseFromDocument();
}

void CNcVerwDoc::ToggleWindow(int number) {
  // A frame already closing does not count, so toggling its number again opens a new one.
  for (CMDINcVerwFrameWnd* f : frames())
    if (f->GetFensterNummer() == number && !f->closing()) {
      f->close();
      return;
    }
  CreateFrame(number);
}

void CNcVerwDoc::ActivateFrames() {
  QMdiArea* area = x_host.WindowArea();
  for (CMDINcVerwFrameWnd* f : frames())
    if (area) area->setActiveSubWindow(f);
}

void CNcVerwDoc::FrameClosing(CMDINcVerwFrameWnd& frame) {
  if (&frame.view() == x_firstView.data()) x_model->ReleaseLink();
  bool last = true;
  // The document closes only when no frame is left that is not closing; with two frames, the first
  // to close leaves it open.
  for (CMDINcVerwFrameWnd* f : frames()) last = last && f->closing();
  if (last) OnCloseDocument();
}

// ---- NcVerwHost ---------------------------------------------------------------

platform::msg::Hwnd CNcVerwDoc::ViewWindow() const {
  return x_firstView ? x_firstView->messageWindow() : platform::msg::Hwnd::Null;
}

NcLink* CNcVerwDoc::Link() { return x_editors.Link(); }

CNcKommWnd* CNcVerwDoc::Comm() const { return x_editors.Comm(); }

bool CNcVerwDoc::PostAck(Hwnd linkWindow, std::uint32_t message) {
  return platform::msg::PostMessage(linkWindow, message, 0, 0);
}

bool CNcVerwDoc::CommOnline() const { return Comm() && Comm()->IsOnline(); }

void CNcVerwDoc::CountIn() {
  if (CNcKommWnd* comm = Comm()) comm->CountIn();
}

void CNcVerwDoc::CountOut() {
  if (CNcKommWnd* comm = Comm()) comm->CountOut();
}

std::optional<NcProgramEntry> CNcVerwDoc::Program(int slot) const {
  CNcKommWnd* comm = Comm();
  return comm ? comm->GetProgram(slot) : std::nullopt;
}

bool CNcVerwDoc::RParamWindowsOpen() const { return x_editors.RParamWindowsOpen(); }

void CNcVerwDoc::OpenProgram(const std::string& path, const NcProgramEntry& program) {
  x_editors.OpenNcProgram(path, program);
}

void CNcVerwDoc::CloseManagementWindows() {
  // Not while the link's message that asked for it is still being handled.
  QPointer<NcVerwWindows> windows(&x_windows);
  // Captures the window manager and not this document, so the deferred call does not depend on the
  // document still existing.
  QTimer::singleShot(0, &x_windows, [windows] {
    if (windows) windows->CloseNcVerwWindows();
  });
}

}  // namespace nc::ui
