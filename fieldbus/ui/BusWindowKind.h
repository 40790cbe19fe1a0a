#pragma once
// Opens, activates and closes the one fieldbus window of the current
// controller (the fieldbus kind of the window-kind registry).

#include <QPointer>

#include <memory>

#include "fieldbus/ui/CMDIBMFrameWnd.h"

namespace shell::model {
class WindowHost;
}

namespace fieldbus {
class ReceiverBusLink;
}

namespace fieldbus::ui {

class BusWindowKind {
 public:
  explicit BusWindowKind(shell::model::WindowHost& host);
  ~BusWindowKind();

  void OpenBusManagerWindow();
  // Closes the open window after its save question.
  bool CloseBusManagerWindows();
  // A window whose close was accepted waits for its deletion: it is not open.
  bool isOpen() const { return !x_open.isNull() && !x_open->isClosed(); }
  bool isActive() const;
  CMDIBMFrameWnd* window() const { return x_open.data(); }

 private:
  BusLink* link();

  shell::model::WindowHost& x_host;
  QPointer<CMDIBMFrameWnd> x_open;
  std::unique_ptr<ReceiverBusLink> x_link;
};

}  // namespace fieldbus::ui
