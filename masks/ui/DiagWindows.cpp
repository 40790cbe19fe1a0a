/*
 * Opens and closes the two diagnostics windows and governs the life of the data they share. The
 * shared object is created before the first frame, handed to each frame by reference, and saved
 * and released when the last frame reports to FrameClosed. Which kinds open comes from the caller,
 * else from the marks in the stored layout, else from the user.
 */
#include "masks/ui/DiagWindows.h"

#include <QMdiArea>

#include "masks/core/DiagConstants.h"
#include "masks/ui/CMDIDgFrameWnd.h"
#include "masks/ui/DiagDialogs.h"
#include "platform/fs/Fs.h"
#include "platform/ui/MessageBox.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace masks::ui {

using namespace masks::diag;

namespace {

// The current controller's folders; the diagnosis definition file only when
// its name is a plain name inside the controller folder.
DiagContext contextOf(project::model::CProjKonfig& project) {
  DiagContext c;
  const auto* rec = project.GetCurrentRecord();
  c.controllerFolder = project.Environment().GetProjectDir() + project.GetOrdnername();
  c.languagePrefix = project.Environment().GetSprache();
  c.controller = static_cast<std::uint8_t>(project.GetCurrentIndex());
  c.controllerName = project.GetName();
  if (rec && platform::fs::isPlainName(rec->defDiagnose)) c.definitionPath = project.GetDiagnosePfad();
  return c;
}

}  // namespace

DiagWindows::DiagWindows(project::model::WindowHost& host) : x_host(host) {}

DiagWindows::~DiagWindows() { CloseAll(false); }

ctrllink::CReceiverProtoWnd* DiagWindows::Link() const { return x_host.Receiver(); }

CMDIDgFrameWnd* DiagWindows::Frame(int kind) const {
  for (CMDIDgFrameWnd* f : x_frames) {
    if (f->Kind() == kind) return f;
  }
  return nullptr;
}

bool DiagWindows::IsActive() const {
  QMdiArea* area = x_host.WindowArea();
  if (!area) return false;
  for (CMDIDgFrameWnd* f : x_frames) {
    if (area->activeSubWindow() == f) return true;
  }
  return false;
}

bool DiagWindows::StartShared() {
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  if (!project || !project->HasCurrentController()) return false;
  StartShared(contextOf(*project));
  return true;
}

void DiagWindows::StartShared(const DiagContext& context) {
  x_shared = std::make_unique<ProzGemeinsam>(context);
  x_shared->ReadLayout();
  x_shared->LoadLists();
}

void DiagWindows::Open() {
  if (IsOpen()) {
    QMdiArea* area = x_host.WindowArea();
    // The frames are activated in the order they were opened, so the one opened last ends up
    // active.
    for (CMDIDgFrameWnd* f : x_frames) {
      if (area) area->setActiveSubWindow(f);
    }
    return;
  }
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  if (project && project->HasCurrentController()) OpenFor(contextOf(*project));
}

void DiagWindows::OpenFor(const DiagContext& context, int kinds) {
  if (IsOpen()) return;
  StartShared(context);
  auto& layout = x_shared->Layout();
  if (kinds == 0) kinds = (layout.GetAktiv(kKindParams) ? 1 : 0) | (layout.GetAktiv(kKindFlags) ? 2 : 0);
  if (kinds == 0) {
    CDgFensterDlg ask(x_host.WindowArea());
    // Cancelling counts like confirming with both boxes unchecked: no window opens.
    kinds = platform::ui::execModal(ask) == QDialog::Accepted ? ask.choice() : 0;
  }
  // The marks have been read above and are cleared now, so that only the windows open at a
  // remembered CloseAll are marked for next time.
  layout.ClearAktiv();
  if (kinds == 0) {
    // No frame exists to report its closing, so the shared data is released here, without saving.
    x_shared.reset();
    return;
  }
  if (kinds & 1) OpenKind(kKindParams);
  if (kinds & 2) OpenKind(kKindFlags);
  x_host.ShowIntroduction(kHelpKey, false);
}

void DiagWindows::OpenKind(int kind) {
  if (HasKind(kind)) return;
  // A kind can be opened while no window is open; the shared data is then created for the current
  // controller, and without one nothing opens.
  if (!x_shared && !StartShared()) return;
  auto* frame = new CMDIDgFrameWnd(*this, *x_shared, kind);
  // The frame is entered before it is placed, so Frame and IsOpen already know it during Place.
  x_frames.push_back(frame);
  frame->Place(x_host.WindowArea());
}

void DiagWindows::ToggleKind(int kind) {
  if (CMDIDgFrameWnd* f = Frame(kind))
    f->close();
  else
    OpenKind(kind);
}

void DiagWindows::CloseAll(bool remember) {
  // Closing a frame leads to FrameClosed, which erases it from x_frames; looping over a copy keeps
  // the iteration valid.
  const std::vector<CMDIDgFrameWnd*> frames = x_frames;
  if (remember && x_shared) {
    // Marking has to precede closing, because the last frame to close writes the layout and
    // releases it.
    for (CMDIDgFrameWnd* f : frames) x_shared->Layout().SetAktiv(f->Kind());
  }
  for (CMDIDgFrameWnd* f : frames) f->close();
}

void DiagWindows::RedrawAll() {
  for (CMDIDgFrameWnd* f : x_frames) f->Redraw();
}

void DiagWindows::EditList(int kind) {
  if (CMDIDgFrameWnd* f = Frame(kind)) f->EditOwnList();
}

void DiagWindows::FrameClosed(CMDIDgFrameWnd* frame) {
  std::erase(x_frames, frame);
  // While another window is open the shared data stays. After the last one it is destroyed below,
  // so a frame must not use it once this call returns.
  if (!x_frames.empty() || !x_shared) return;
  x_shared->SaveLists();
  x_shared->WriteLayout();
  x_shared.reset();
}

}  // namespace masks::ui
