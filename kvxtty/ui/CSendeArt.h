#pragma once
// Asks whether S-records go to RAM ("lo", 0) or to the flash ("lf", 1).

#include "platform/ui/ResourceDialog.h"

class QRadioButton;

namespace kvxtty::ui {

class CSendeArt : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CSendeArt(QWidget* parent = nullptr);
  int Kind() const;  // 0 RAM, 1 flash

 private:
  QRadioButton* ram_;
  QRadioButton* flash_;
};

}  // namespace kvxtty::ui
