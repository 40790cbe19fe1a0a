#pragma once
// The data-fetch dialog beside the main frame: the program creates it at
// start-up over its project side and starts it with the two fetch commands.

#include <QPointer>

#include "link/ui/CDatenHolenDlg.h"

#include "project/model/DataFetch.h"
#include "project/model/FrameCompanion.h"

namespace ctrllink {
class CReceiverProtoWnd;
}

namespace ctrllink::ui {

class DataFetchWindow : public project::model::FrameCompanion, public project::model::DataFetch {
 public:
  explicit DataFetchWindow(CReceiverProtoWnd& link);
  ~DataFetchWindow() override;

  void FrameCreated(QWidget* frame) override { x_frame = frame; }
  void ProjectOpened(QWidget*) override {}
  void ProjectClosed() override {}
  void FrameMoved(int, int) override {}
  void FrameResized(int) override {}

  void Create(DataFetchHost& host) override;
  void Connect(int startWithPresenceCheck) override;

  // Null before Create.
  CDatenHolenDlg* Dialog() const { return x_dialog.data(); }

 private:
  CReceiverProtoWnd& x_link;
  QWidget* x_frame = nullptr;
  // The frame owns the dialog as its child and may delete it first.
  QPointer<CDatenHolenDlg> x_dialog;
};

}  // namespace ctrllink::ui
