#pragma once
// Opens, activates and closes the one recording window of the current
// controller (the recording kind of the window-kind registry).

#include <QPointer>

#include "curves/ui/CMDIXyHelpWnd.h"
#include "masks/core/CParaListeDlg.h"

namespace shell::model {
class WindowHost;
}

namespace curves::ui {

class RecordingWindowKind {
 public:
  RecordingWindowKind(shell::model::WindowHost& host, masks::diag::CParaListeDlg::DialogRunner listDialog);

  void OpenXYWindow();
  void CloseXYWindows();
  // A window whose close was accepted waits for its deletion: it is not open.
  bool isOpen() const { return !x_open.isNull() && !x_open->isClosed(); }
  bool isActive() const;
  CMDIXyHelpWnd* window() const { return x_open.data(); }

 private:
  shell::model::WindowHost& x_host;
  masks::diag::CParaListeDlg::DialogRunner x_listDialog;
  QPointer<CMDIXyHelpWnd> x_open;
};

}  // namespace curves::ui
