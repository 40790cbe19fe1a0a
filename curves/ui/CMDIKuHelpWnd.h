#pragma once
// The frame of the curve-table window: an MDI child that owns the curve
// document and its view. Its caption shows the shown curve; closing asks
// the document's save question first (Cancel keeps the window).

#include <functional>
#include <memory>

#include "platform/ui/MdiChildFrame.h"

namespace project::model {
class WindowHost;
}

namespace curves {
class CKUDoc;
class CurveLink;
}  // namespace curves

namespace curves::ui {

class CKUvw;

class CMDIKuHelpWnd : public platform::ui::MdiChildFrame {
 public:
  CMDIKuHelpWnd(std::unique_ptr<CKUDoc> doc, CurveLink* link, project::model::WindowHost* host,
                QWidget* parent = nullptr);
  ~CMDIKuHelpWnd() override;

  CKUDoc& document() { return *x_doc; }
  CKUvw& view() { return *x_view; }
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  // Runs once when the frame is gone (the application's open-document slot).
  void setOnDestroyed(std::function<void()> f) { x_onDestroyed = std::move(f); }
  // Asks the save question; false when the user keeps the window.
  bool queryClose() override;

 private:
  std::unique_ptr<CKUDoc> x_doc;
  CKUvw* x_view;
  std::function<void()> x_onDestroyed;
  bool x_asked = false;
};

}  // namespace curves::ui
