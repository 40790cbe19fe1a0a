#pragma once
// An MDI child frame: a window of the main frame's MDI area. Its commands
// come before the main frame's on the command route; closing asks
// queryClose first.

#include <QMdiSubWindow>

#include <cstdint>

#include "platform/ui/CommandMap.h"

namespace platform::ui {

class MdiChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit MdiChildFrame(QWidget* parent = nullptr);

  CommandMap& commands() { return commands_; }
  const CommandMap& commands() const { return commands_; }
  // The command maps of the child, in the order they are asked (its view and
  // document first, then the frame itself).
  virtual std::vector<const CommandMap*> commandRoute() const { return {&commands_}; }

  // Runs before the frame is moved, sized or its title bar clicked.
  virtual void BeforeFrameAction() {}
  // Help for this window at a context id (0: its default topic), passed on
  // by the main frame while the window is active. False when the window has
  // no help of its own for contexts.
  virtual bool CommandHelp(std::uint32_t /*helpId*/) { return false; }

  // True from an accepted close until the window is shown again: a closed
  // frame waits for its deletion and is no window of the area any more (its
  // document may be gone), so it is on no command route and no kind counts
  // it as open.
  bool isClosed() const { return closed_; }

 protected:
  // False keeps the window open.
  virtual bool queryClose() { return true; }
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CommandMap commands_;
  bool closed_ = false;
};

}  // namespace platform::ui
