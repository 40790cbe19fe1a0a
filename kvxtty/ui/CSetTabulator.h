#pragma once
// Asks for the tab width in characters, 1 to 10.

#include "platform/ui/ResourceDialog.h"

class QLineEdit;

namespace kvxtty::ui {

class CSetTabulator : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CSetTabulator(int characters, QWidget* parent = nullptr);
  void accept() override;
  int Characters() const { return characters_; }

 private:
  QLineEdit* edit_;
  int characters_;
};

}  // namespace kvxtty::ui
