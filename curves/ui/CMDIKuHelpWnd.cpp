/*
 * Ties the lifetime of a document to a window: the frame owns the document, and the view works on
 * it by reference. Closing the frame deletes it, and the view must be gone before the document.
 */
#include "curves/ui/CMDIKuHelpWnd.h"

#include <QCloseEvent>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "curves/ui/CKUvw.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CMDIKuHelpWnd::CMDIKuHelpWnd(std::unique_ptr<CKUDoc> doc, CurveLink* link, project::model::WindowHost* host,
                             QWidget* parent)
    : MdiChildFrame(parent), x_doc(std::move(doc)) {
  setObjectName("CMDIKuHelpWnd");
  setAttribute(Qt::WA_DeleteOnClose);
  x_view = new CKUvw(*x_doc, link, host, this);
  setWidget(x_view);
  setWindowTitle(platform::ui::resString(KuText::kWindowTitle));
  x_view->setCaptionSink([this](const QString& text) { setWindowTitle(text); });
  x_view->commands().on(KuCmd::kClose, [this] { close(); });
  resize(kFrameWidthPx, kFrameHeightPx);
}

CMDIKuHelpWnd::~CMDIKuHelpWnd() {
  // The view works on the document to its end, so it goes first.
  delete x_view;
  if (x_onDestroyed) x_onDestroyed();
}

std::vector<const platform::ui::CommandMap*> CMDIKuHelpWnd::commandRoute() const {
  return {&x_view->commands(), &commands()};
}

bool CMDIKuHelpWnd::queryClose() {
  // A refused save question keeps the window, and the placement is not stored.
  if (!x_view->SaveModified()) return false;
  x_view->storePlacement();
  return true;
}

}  // namespace curves::ui
