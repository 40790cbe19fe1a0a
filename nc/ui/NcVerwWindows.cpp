/*
 * Keeps at most one program management document and activates its frames when the window is
 * requested again. Opening checks the project and the window area, prepares, loads the document
 * and only then registers its model. Closing releases the model's link first, and DocumentClosed
 * hands the document over to deferred deletion.
 */
#include "nc/ui/NcVerwWindows.h"

#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcVerwModel.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CMDINcVerwFrameWnd.h"
#include "nc/ui/CNcVerwDoc.h"
#include "nc/ui/CNcVerwVw.h"
#include "nc/ui/NcEditorWindows.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"

namespace nc::ui {

NcVerwWindows::NcVerwWindows(project::model::WindowHost& host, NcEditorWindows& editors)
    : x_host(host), x_editors(editors) {}

NcVerwWindows::~NcVerwWindows() { x_doc.reset(); }

int NcVerwWindows::RegisterNcVerwTemplate() {
  x_registered = true;
  return 1;
}

bool NcVerwWindows::isActive() const {
  QMdiArea* area = x_host.WindowArea();
  if (!x_doc || !area) return false;
  const auto frames = x_doc->frames();
  return std::find(frames.begin(), frames.end(), area->activeSubWindow()) != frames.end();
}

void NcVerwWindows::OpenNcVerwWindow() {
  if (x_doc) {
    x_doc->ActivateFrames();
    return;
  }
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  QMdiArea* area = x_host.WindowArea();
  if (!project || !project->HasCurrentController() || !area) return;
  if (!x_registered) RegisterNcVerwTemplate();
  const QSize client = area->viewport()->size();
  if (PrepareManagementWindow(*project, client.width(), client.height()) != verw::Prepare::kReady) return;
  x_doc = std::make_unique<CNcVerwDoc>(x_host, x_editors, *this);
  x_doc->SetTitle(project::model::textById(verw::kTextTitle));
  if (!x_doc->OnOpenDocument()) {
    // Without this the next request would only activate the frames of a document that failed to
    // open.
    x_doc.reset();
    return;
  }
  x_doc->model().Register();
  CNcKommWnd* comm = x_editors.Comm();
  // A window opened while communication is already online has to catch up here.
  if (comm && comm->IsOnline()) x_doc->model().GoOnline();
}

int NcVerwWindows::CloseNcVerwWindows() {
  if (!x_doc) return 1;
  // Must come before OnCloseDocument: DocumentClosed empties x_doc, and the model is then out of
  // reach.
  x_doc->model().ReleaseLink();
  x_doc->OnCloseDocument();
  return 1;
}

void NcVerwWindows::DocumentClosed(CNcVerwDoc& doc) {
  if (x_doc.get() != &doc) return;
  // The frames still on the stack close first; the document goes after them.
  doc.setParent(nullptr);
  // x_doc is empty from here on, so a new window can open before the old document is deleted.
  x_doc.release()->deleteLater();
}

void NcVerwWindows::ActivateAfterClose() {
  QPointer<NcVerwWindows> self(this);
  // Waits for the event loop, so the activation does not run inside the caller's close handling;
  // with this as context it lapses if the object dies first.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    const auto editors = self->x_editors.editors();
    QMdiArea* area = self->x_host.WindowArea();
    if (!editors.empty() && area)
      area->setActiveSubWindow(editors.front());
    else
      self->x_host.ActivateProjectWindow();
  });
}

}  // namespace nc::ui
