#pragma once
// Opens, activates and closes the one curve-table window of the current
// controller (the curves kind of the window-kind registry).

#include <memory>

#include "curves/ui/CMDIKuHelpWnd.h"
#include "platform/ui/SingleMdiWindow.h"

namespace project::model {
class WindowHost;
}

namespace curves {
class ReceiverCurveLink;
}

namespace curves::ui {

class CurveWindowKind {
 public:
  explicit CurveWindowKind(project::model::WindowHost& host);
  ~CurveWindowKind();

  void OpenCurveWindow();
  // Asks the save question of the open window; false when the user kept it.
  bool CloseCurveWindows();
  bool isOpen() const { return x_window.isOpen(); }
  bool isActive() const;
  CMDIKuHelpWnd* window() const { return x_window.frame(); }

 private:
  CurveLink* link();

  project::model::WindowHost& x_host;
  platform::ui::SingleMdiWindow<CMDIKuHelpWnd> x_window;
  std::unique_ptr<ReceiverCurveLink> x_link;
};

}  // namespace curves::ui
