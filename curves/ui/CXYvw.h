#pragma once
// The view of the recording window: the recording set-up as text, the
// commands to edit the channel and trigger lists, the trigger settings and
// the divider, to start, end and read out a recording, to show it in the
// viewer and to see its status. Its link traffic runs in RecordingRun.

#include <memory>

#include "curves/core/RecordingHandOver.h"
#include "curves/core/RecordingRun.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/ui/CommandView.h"

namespace platform::msg {
class MessageWindow;
}
namespace project::model {
class WindowHost;
}

namespace curves {
class CXYDoc;
}

namespace curves::ui {

class CXYWaitDlg;

class CXYvw : public platform::ui::CommandView, public RecordingRunView {
 public:
  // `link`, `host` and `viewer` may be null (no link, no help, no viewer).
  CXYvw(CXYDoc& doc, RecordingLink* link, project::model::WindowHost* host,
        viewer::client::RecordingViewerClient* viewer, masks::diag::CParaListeDlg::DialogRunner listDialog,
        QWidget* parent = nullptr);
  ~CXYvw() override;

  RecordingRun& run() { return *x_run; }
  // The text lines the view shows, top to bottom.
  QStringList lines() const;

  // RecordingRunView
  void RunWaitDialog() override;
  void CloseWaitDialog() override;
  void SetRecordingStatus(int status) override;
  void Repaint() override { update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildCommands();
  void editChannels();
  void editTrigger();
  void editDivider();
  void showStatus();

  CXYDoc& x_doc;
  RecordingLink* x_link;
  project::model::WindowHost* x_host;
  masks::diag::CParaListeDlg::DialogRunner x_listDialog;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  RecordingHandOver x_handOver;
  std::unique_ptr<RecordingRun> x_run;
  CXYWaitDlg* x_wait = nullptr;
};

}  // namespace curves::ui
