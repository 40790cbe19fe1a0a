/*
 * Holds a document, a link and the view that uses both, and deletes itself on close. The view gets
 * a reference and a plain pointer, so the frame must outlive it. The window position is written on
 * every close query, but it is read only when the caller runs restorePlacement(); the constructor
 * just sets a default size.
 */
#include "curves/ui/CMDIXyHelpWnd.h"

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingLink.h"
#include "curves/ui/CXYvw.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/ui/FramePlacement.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CMDIXyHelpWnd::CMDIXyHelpWnd(std::unique_ptr<CXYDoc> doc, std::unique_ptr<RecordingLink> link,
                             project::model::WindowHost* host, viewer::client::RecordingViewerClient* viewer,
                             masks::diag::CParaListeDlg::DialogRunner listDialog, QWidget* parent)
    : MdiChildFrame(parent), x_doc(std::move(doc)), x_link(std::move(link)) {
  setObjectName("CMDIXyHelpWnd");
  setAttribute(Qt::WA_DeleteOnClose);
  x_view = new CXYvw(*x_doc, x_link.get(), host, viewer, std::move(listDialog), this);
  setWidget(x_view);
  setWindowTitle(platform::ui::resString(XyText::kTitle));
  commands().on(XyCmd::kClose, [this] { close(); });
  resize(kXyFrameWidthPx, kXyFrameHeightPx);
}

CMDIXyHelpWnd::~CMDIXyHelpWnd() {
  // The view works on the document and the link to its end, so it goes first.
  delete x_view;
  if (x_onDestroyed) x_onDestroyed();
}

std::vector<const platform::ui::CommandMap*> CMDIXyHelpWnd::commandRoute() const {
  // The view's commands come first in the route, followed by the frame's own, which hold the close
  // command.
  return {&x_view->commands(), &commands()};
}

bool CMDIXyHelpWnd::queryClose() {
  storePlacement();
  return true;
}

void CMDIXyHelpWnd::restorePlacement() {
  project::model::WindowPlacement p;
  int extra = 0;
  // Without a stored placement the frame keeps its present size and position.
  if (!x_doc->ReadPlacement(kXyWindowNumber, kXyWindowName, p, extra)) return;
  platform::ui::placeFrame(*this, p);
}

void CMDIXyHelpWnd::storePlacement() {
  const auto p = platform::ui::placementOfFrame<project::model::WindowPlacement>(*this);
  x_doc->WritePlacement(kXyWindowNumber, kXyWindowName, p, 0);
}

}  // namespace curves::ui
