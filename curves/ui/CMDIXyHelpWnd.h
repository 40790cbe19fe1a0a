#pragma once
// The frame of the recording window: an MDI child that owns the recording
// document, its view and the view's link to the controller. It keeps its
// placement in "xy.ini" (Win1NXY).

#include <functional>
#include <memory>

#include "masks/core/CParaListeDlg.h"
#include "platform/ui/MdiChildFrame.h"

namespace project::model {
class WindowHost;
}
namespace viewer::client {
class RecordingViewerClient;
}

namespace curves {
class CXYDoc;
class RecordingLink;
}  // namespace curves

namespace curves::ui {

class CXYvw;

class CMDIXyHelpWnd : public platform::ui::MdiChildFrame {
 public:
  CMDIXyHelpWnd(std::unique_ptr<CXYDoc> doc, std::unique_ptr<RecordingLink> link,
                project::model::WindowHost* host, viewer::client::RecordingViewerClient* viewer,
                masks::diag::CParaListeDlg::DialogRunner listDialog, QWidget* parent = nullptr);
  ~CMDIXyHelpWnd() override;

  CXYDoc& document() { return *x_doc; }
  CXYvw& view() { return *x_view; }
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  void setOnDestroyed(std::function<void()> f) { x_onDestroyed = std::move(f); }
  void restorePlacement();

 protected:
  bool queryClose() override;

 private:
  void storePlacement();

  std::unique_ptr<CXYDoc> x_doc;
  std::unique_ptr<RecordingLink> x_link;
  CXYvw* x_view;
  std::function<void()> x_onDestroyed;
};

}  // namespace curves::ui
