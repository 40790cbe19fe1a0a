#pragma once
// Asks for a start and an end address (hexadecimal, 0x10000 to 0x2CFFFF,
// start below end); anything else shows 7006 and the dialog stays.

#include <cstdint>

#include "platform/ui/ResourceDialog.h"

class QLineEdit;

namespace kvxtty::ui {

class CAddressRange : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CAddressRange(int languageOffset, QWidget* parent = nullptr);
  void accept() override;
  std::uint32_t Start() const { return start_; }
  std::uint32_t End() const { return end_; }
  QString StartText() const;
  QString EndText() const;

 private:
  int languageOffset_;
  QLineEdit* start_edit_;
  QLineEdit* end_edit_;
  std::uint32_t start_ = 0;
  std::uint32_t end_ = 0;
};

}  // namespace kvxtty::ui
