#include "curves/ui/CMDIXyHelpWnd.h"

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingLink.h"
#include "curves/ui/CXYvw.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CMDIXyHelpWnd::CMDIXyHelpWnd(std::unique_ptr<CXYDoc> doc, std::unique_ptr<RecordingLink> link,
                             shell::model::WindowHost* host, viewer::client::RecordingViewerClient* viewer,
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
  return {&x_view->commands(), &commands()};
}

bool CMDIXyHelpWnd::queryClose() {
  storePlacement();
  return true;
}

void CMDIXyHelpWnd::restorePlacement() {
  shell::model::WindowPlacement p;
  int extra = 0;
  if (!x_doc->ReadPlacement(kXyWindowNumber, kXyWindowName, p, extra)) return;
  setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
  if (p.showCmd == 3) showMaximized();
  if (p.showCmd == 2) showMinimized();
}

void CMDIXyHelpWnd::storePlacement() {
  shell::model::WindowPlacement p;
  const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  p.showCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  p.left = r.left();
  p.top = r.top();
  p.right = r.right() + 1;
  p.bottom = r.bottom() + 1;
  x_doc->WritePlacement(kXyWindowNumber, kXyWindowName, p, 0);
}

}  // namespace curves::ui
