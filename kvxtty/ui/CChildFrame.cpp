/*
 * Frames the terminal view as an MDI child that answers each close request with a message and a
 * refusal until AllowClose has been called, which the owner must do before the real shutdown.
 */
#include "kvxtty/ui/CChildFrame.h"

#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/ui/MessageBox.h"

namespace kvxtty::ui {

CChildFrame::CChildFrame(CKvxttyView* view, QWidget* parent) : MdiChildFrame(parent), view_(view) {
  setObjectName("CChildFrame");
  setWidget(view);
  setWindowTitle(QString::fromLatin1(kDocumentName) + "1");
}

bool CChildFrame::queryClose() {
  if (closeAllowed_) return true;
  platform::ui::messageBox(this, kMonitorWindowMustBeOpen, platform::ui::Buttons::Ok,
                           platform::ui::Icon::None, kCaption);
  return false;
}

}  // namespace kvxtty::ui
