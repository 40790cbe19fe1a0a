#pragma once
// Opens, activates and closes the one recording window of the current
// controller (the recording kind of the window-kind registry).

#include "curves/ui/CMDIXyHelpWnd.h"
#include "masks/core/CParaListeDlg.h"
#include "platform/ui/SingleMdiWindow.h"

namespace project::model {
class WindowHost;
}

namespace curves::ui {

class RecordingWindowKind {
 public:
  RecordingWindowKind(project::model::WindowHost& host, masks::diag::CParaListeDlg::DialogRunner listDialog);

  void OpenXYWindow();
  void CloseXYWindows();
  bool isOpen() const { return x_window.isOpen(); }
  bool isActive() const;
  CMDIXyHelpWnd* window() const { return x_window.frame(); }

 private:
  project::model::WindowHost& x_host;
  masks::diag::CParaListeDlg::DialogRunner x_listDialog;
  platform::ui::SingleMdiWindow<CMDIXyHelpWnd> x_window;
};

}  // namespace curves::ui
