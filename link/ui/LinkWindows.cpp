/*
 * Ties the link to the main frame: it hands the link a QtLinkUi and opens the link's dialogs over
 * the frame. FrameCreated has to run first, or boxes and dialogs have no owner. The status window
 * lives from ProjectOpened to ProjectClosed, and frame moves reach it only in between.
 */
#include "link/ui/LinkWindows.h"

#include "link/core/CReceiverProtoWnd.h"
#include "link/ui/CInformationDlg.h"
#include "link/ui/CSchnittstellenDlg.h"
#include "link/ui/CStatusFenster.h"
#include "platform/ui/MessageBox.h"

namespace ctrllink::ui {

LinkWindows::LinkWindows(CReceiverProtoWnd& link) : x_link(link) { x_link.SetUi(&x_ui); }

LinkWindows::~LinkWindows() {
  // The status window unregisters from the link as it goes, so it goes first.
  x_statusWindow.reset();
  x_link.SetUi(nullptr);
}

void LinkWindows::FrameCreated(QWidget* frame) {
  x_frame = frame;
  x_ui.SetOwner(frame);
}

void LinkWindows::ProjectOpened(QWidget* frame) {
  // Create must follow the assignment: destroying a former window clears the link's status text
  // sink, which Create then sets for the new one.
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

bool LinkWindows::ReadConnectionList(ConnectionList& list) {
  return CSchnittstellenDlg::ReadConnectionList(list, x_frame);
}

void LinkWindows::ChooseConnection(ConnectionList& list) {
  CSchnittstellenDlg dialog(list, x_frame);
  platform::ui::execModal(dialog);
}

void LinkWindows::ShowInformation(const std::string& identification, const std::string& textFile) {
  CInformationDlg dialog(x_frame);
  dialog.ShowIdentification(identification, textFile);
}

}  // namespace ctrllink::ui
