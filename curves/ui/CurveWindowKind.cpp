/*
 * Keeps at most one curve window and opens it in a fixed order: place it, show it, load the curve
 * file, then read from the controller if the link is connected. The link object belongs to this
 * kind, not to the window.
 */
#include "curves/ui/CurveWindowKind.h"

#include <QMdiArea>

#include "curves/core/CKUDoc.h"
#include "curves/core/ReceiverCurveLink.h"
#include "curves/ui/CKUvw.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/fs/Fs.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace curves::ui {

CurveWindowKind::CurveWindowKind(project::model::WindowHost& host) : x_host(host) {}
CurveWindowKind::~CurveWindowKind() = default;

CurveLink* CurveWindowKind::link() {
  ctrllink::CReceiverProtoWnd* receiver = x_host.Receiver();
  if (!receiver) return nullptr;
  // Made at the first call that finds a receiver and reused afterwards, as windows hold only a
  // plain pointer to it.
  if (!x_link) x_link = std::make_unique<ReceiverCurveLink>(*receiver);
  return x_link.get();
}

void CurveWindowKind::OpenCurveWindow() {
  QMdiArea* area = x_host.WindowArea();
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  if (x_window.activate(area) || !project || !area) return;
  const std::string folder =
      platform::fs::join(x_host.Environment().GetProjectDir(), project->GetOrdnername());
  auto* frame = new CMDIKuHelpWnd(std::make_unique<CKUDoc>(folder), link(), &x_host);
  x_window.adopt(*area, frame);
  frame->view().restorePlacement();
  frame->show();
  frame->view().LoadCurveFile(0);
  // The link() call above has already filled x_link if there is a receiver.
  if (x_link && x_link->IsConnected()) frame->view().ReadCurvesFromController();
  x_host.ShowIntroduction(kKuHelpKey, false);
}

bool CurveWindowKind::CloseCurveWindows() {
  // The close asks the save question; Cancel keeps the window and its edits.
  return x_window.close();
}

bool CurveWindowKind::isActive() const { return x_window.isActive(x_host.WindowArea()); }

}  // namespace curves::ui
