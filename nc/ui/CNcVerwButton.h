#pragma once
// A program button of the NC program management window. Tab, Enter and
// Shift go to its view as messages, after the button's own handling: Tab
// moves the focus on (0x665), Enter runs the button's command, Shift sets
// and clears the view's backward flag (0x666, 0x667).

#include <QPushButton>

#include "platform/msg/MsgTypes.h"

namespace masks {
struct ControlEintrag;
}

namespace nc::ui {

class CNcVerwButton : public QPushButton {
  Q_OBJECT
 public:
  // view: the message target of the view the button sits in.
  CNcVerwButton(const masks::ControlEintrag& control, platform::msg::Hwnd view, QWidget* parent);
  int id() const { return x_id; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  platform::msg::Hwnd x_view;
  int x_id;
};

}  // namespace nc::ui
