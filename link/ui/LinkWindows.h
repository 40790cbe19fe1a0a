#pragma once
// The link's windows in a program with a main frame: the link's message
// boxes and progress dialog belong to the frame, and the controller status
// window stands beside it while a project is open; the link's dialogs open
// over it.

#include <QWidget>

#include <memory>

#include "link/ui/QtLinkUi.h"
#include "project/model/FrameCompanion.h"
#include "project/model/LinkDialogs.h"

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace ctrllink::ui {

class CStatusFenster;

class LinkWindows : public project::model::FrameCompanion, public project::model::LinkDialogs {
 public:
  // Gives `link` its user interface until this object goes.
  explicit LinkWindows(CReceiverProtoWnd& link);
  ~LinkWindows() override;
  LinkWindows(const LinkWindows&) = delete;
  LinkWindows& operator=(const LinkWindows&) = delete;

  void FrameCreated(QWidget* frame) override;
  void ProjectOpened(QWidget* frame) override;
  void ProjectClosed() override;
  void FrameMoved(int x, int y) override;
  void FrameResized(int width) override;

  bool ReadConnectionList(ConnectionList& list) override;
  void ChooseConnection(ConnectionList& list) override;
  void ShowInformation(const std::string& identification, const std::string& textFile) override;

  // The controller status window; null while no project is open.
  CStatusFenster* StatusWindow() const { return x_statusWindow.get(); }

 private:
  CReceiverProtoWnd& x_link;
  QWidget* x_frame = nullptr;
  QtLinkUi x_ui;
  std::unique_ptr<CStatusFenster> x_statusWindow;
};

}  // namespace ctrllink::ui
