#pragma once
// Asks for the controller's station address, 0 to 126.

#include "platform/ui/ResourceDialog.h"

class QLineEdit;

namespace kvxtty::ui {

class CKvxAdresse : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CKvxAdresse(int station, QWidget* parent = nullptr);
  void accept() override;
  int Station() const { return station_; }

 private:
  QLineEdit* edit_;
  int station_;
};

}  // namespace kvxtty::ui
