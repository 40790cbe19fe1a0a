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

CurveWindowKind::CurveWindowKind(shell::model::WindowHost& host) : x_host(host) {}
CurveWindowKind::~CurveWindowKind() = default;

CurveLink* CurveWindowKind::link() {
  ctrllink::CReceiverProtoWnd* receiver = x_host.Receiver();
  if (!receiver) return nullptr;
  if (!x_link) x_link = std::make_unique<ReceiverCurveLink>(*receiver);
  return x_link.get();
}

void CurveWindowKind::OpenCurveWindow() {
  QMdiArea* area = x_host.WindowArea();
  if (isOpen()) {
    if (area) area->setActiveSubWindow(x_open);
    return;
  }
  shell::model::CProjKonfig* project = x_host.ProjectConfig();
  if (!project || !area) return;
  const std::string folder =
      platform::fs::join(x_host.Environment().GetProjectDir(), project->GetOrdnername());
  auto* frame = new CMDIKuHelpWnd(std::make_unique<CKUDoc>(folder), link(), &x_host);
  area->addSubWindow(frame);
  x_open = frame;
  frame->move(0, 0);
  frame->view().restorePlacement();
  frame->show();
  frame->view().LoadCurveFile(0);
  if (x_link && x_link->IsConnected()) frame->view().ReadCurvesFromController();
  x_host.ShowIntroduction(kKuHelpKey, false);
}

bool CurveWindowKind::CloseCurveWindows() {
  if (!x_open) return true;
  // close() asks the save question; Cancel keeps the window and its edits.
  return x_open->close();
}

bool CurveWindowKind::isActive() const {
  QMdiArea* area = x_host.WindowArea();
  return x_open && area && area->activeSubWindow() == x_open.data();
}

}  // namespace curves::ui
