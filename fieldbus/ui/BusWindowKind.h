#pragma once
// Opens, activates and closes the one fieldbus window of the current
// controller (the fieldbus kind of the window-kind registry).

#include <memory>

#include "fieldbus/ui/CMDIBMFrameWnd.h"
#include "platform/ui/SingleMdiWindow.h"

namespace project::model {
class WindowHost;
}

namespace fieldbus {
class ReceiverBusLink;
}

namespace fieldbus::ui {

class BusWindowKind {
 public:
  explicit BusWindowKind(project::model::WindowHost& host);
  ~BusWindowKind();

  void OpenBusManagerWindow();
  // Closes the open window after its save question.
  bool CloseBusManagerWindows();
  bool isOpen() const { return x_window.isOpen(); }
  bool isActive() const;
  CMDIBMFrameWnd* window() const { return x_window.frame(); }

 private:
  BusLink* link();

  project::model::WindowHost& x_host;
  platform::ui::SingleMdiWindow<CMDIBMFrameWnd> x_window;
  std::unique_ptr<ReceiverBusLink> x_link;
};

}  // namespace fieldbus::ui
