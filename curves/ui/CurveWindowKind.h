#pragma once
// Opens, activates and closes the one curve-table window of the current
// controller (the curves kind of the window-kind registry).

#include <QPointer>

#include <memory>

#include "curves/ui/CMDIKuHelpWnd.h"

namespace shell::model {
class WindowHost;
}

namespace curves {
class ReceiverCurveLink;
}

namespace curves::ui {

class CurveWindowKind {
 public:
  explicit CurveWindowKind(shell::model::WindowHost& host);
  ~CurveWindowKind();

  void OpenCurveWindow();
  // Asks the save question of the open window; false when the user kept it.
  bool CloseCurveWindows();
  // A window whose close was accepted waits for its deletion: it is not open.
  bool isOpen() const { return !x_open.isNull() && !x_open->isClosed(); }
  bool isActive() const;
  CMDIKuHelpWnd* window() const { return x_open.data(); }

 private:
  CurveLink* link();

  shell::model::WindowHost& x_host;
  QPointer<CMDIKuHelpWnd> x_open;
  std::unique_ptr<ReceiverCurveLink> x_link;
};

}  // namespace curves::ui
