#pragma once
// Asks for the begin address of a binary image (hexadecimal, 0x10000 to
// 0x2CFFFF); anything else shows 7006 and the dialog stays.

#include <cstdint>

#include "platform/ui/ResourceDialog.h"

class QLineEdit;

namespace kvxtty::ui {

class CAddressBegin : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CAddressBegin(int languageOffset, const QString& file, QWidget* parent = nullptr);
  void accept() override;
  std::uint32_t Begin() const { return begin_; }
  QString BeginText() const;

 private:
  int languageOffset_;
  QLineEdit* begin_edit_;
  std::uint32_t begin_ = 0;
};

}  // namespace kvxtty::ui
