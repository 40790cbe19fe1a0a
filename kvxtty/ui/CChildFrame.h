#pragma once
// The terminal window's frame in the main frame's MDI area. It closes only
// together with the main frame.

#include "platform/ui/MdiChildFrame.h"

namespace kvxtty::ui {

class CKvxttyView;

class CChildFrame : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  explicit CChildFrame(CKvxttyView* view, QWidget* parent = nullptr);
  CKvxttyView* View() const { return view_; }
  void AllowClose() { closeAllowed_ = true; }

 protected:
  bool queryClose() override;

 private:
  CKvxttyView* view_;
  bool closeAllowed_ = false;
};

}  // namespace kvxtty::ui
