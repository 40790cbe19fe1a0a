/*
 * Keeps one fieldbus window per host and ties it to the project's table file and the controller
 * link. Opening first tries to activate a window that is already there; otherwise it loads a
 * document from the project folder and hands it, with the link, to a new frame. The link wrapper
 * is made on first use and owned here, while the frame gets a plain pointer to it.
 */
#include "fieldbus/ui/BusWindowKind.h"

#include <QMdiArea>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/ReceiverBusLink.h"
#include "fieldbus/ui/CBMvw.h"
#include "platform/fs/Fs.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/WindowHost.h"

namespace fieldbus::ui {

BusWindowKind::BusWindowKind(project::model::WindowHost& host) : x_host(host) {}
BusWindowKind::~BusWindowKind() = default;

// Null without a receiver; otherwise the wrapper built on the first successful call is returned
// again each time.
BusLink* BusWindowKind::link() {
  ctrllink::CReceiverProtoWnd* receiver = x_host.Receiver();
  if (!receiver) return nullptr;
  if (!x_link) x_link = std::make_unique<ReceiverBusLink>(*receiver);
  return x_link.get();
}

void BusWindowKind::OpenBusManagerWindow() {
  QMdiArea* area = x_host.WindowArea();
  project::model::CProjKonfig* project = x_host.ProjectConfig();
  if (x_window.activate(area) || !project || !area) return;
  const std::string folder =
      platform::fs::join(x_host.Environment().GetProjectDir(), project->GetOrdnername());
  auto doc = std::make_unique<CBMDoc>(folder, x_host.Environment().GetSprache());
  // A table file that is missing or cannot be described keeps the window shut.
  if (!doc->Open()) return;
  auto* frame = new CMDIBMFrameWnd(std::move(doc), link(), &x_host);
  x_window.adopt(*area, frame);
  // The placement is applied before the frame is shown, so it does not appear elsewhere and jump.
  frame->view().restorePlacement();
  frame->show();
  frame->view().AttachToLink();
  x_host.ShowIntroduction(kHelpKey, false);
}

bool BusWindowKind::CloseBusManagerWindows() { return x_window.close(); }

bool BusWindowKind::isActive() const { return x_window.isActive(x_host.WindowArea()); }

}  // namespace fieldbus::ui
