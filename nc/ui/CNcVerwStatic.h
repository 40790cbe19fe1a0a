#pragma once
// A text of the NC program management window: the label beside a program
// button, or any other static text of the window.

#include <QLabel>

namespace masks {
struct ControlEintrag;
}

namespace nc::ui {

class CNcVerwStatic : public QLabel {
  Q_OBJECT
 public:
  CNcVerwStatic(const masks::ControlEintrag& control, QWidget* parent);
};

}  // namespace nc::ui
