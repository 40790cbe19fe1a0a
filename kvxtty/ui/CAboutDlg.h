#pragma once
// The about box: the date of the program file, the rights text, the version
// and the product name, centred on the desktop.

#include "platform/ui/ResourceDialog.h"

namespace kvxtty::ui {

class CAboutDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QString Text(std::uint32_t controlId) const;
};

}  // namespace kvxtty::ui
