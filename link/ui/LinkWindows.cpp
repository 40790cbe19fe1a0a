#include "link/ui/LinkWindows.h"

#include "link/core/CReceiverProtoWnd.h"
#include "link/ui/CStatusFenster.h"

namespace ctrllink::ui {

LinkWindows::LinkWindows(CReceiverProtoWnd& link) : x_link(link) { x_link.SetUi(&x_ui); }

LinkWindows::~LinkWindows() {
  x_statusWindow.reset();
  x_link.SetUi(nullptr);
}

void LinkWindows::FrameCreated(QWidget* frame) { x_ui.SetOwner(frame); }

void LinkWindows::ProjectOpened(QWidget* frame) {
  x_statusWindow = std::make_unique<CStatusFenster>(x_link);
  x_statusWindow->Create(frame);
}

void LinkWindows::ProjectClosed() { x_statusWindow.reset(); }

void LinkWindows::FrameMoved(int x, int y) {
  if (x_statusWindow) x_statusWindow->FollowFrameMove(x, y);
}

void LinkWindows::FrameResized(int width) {
  if (x_statusWindow) x_statusWindow->FollowFrameSize(width);
}

}  // namespace ctrllink::ui
