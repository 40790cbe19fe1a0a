#pragma once
// The question asked before an older project is upgraded: upgrade a copy
// (17113), upgrade in place (17114) or cancel (2).

#include "platform/ui/ResourceDialog.h"

namespace tarvos32::ui {

class CVersionFrageDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CVersionFrageDlg(QWidget* parent, const std::string& program, const std::string& project);
  // Runs modally; 2, 17113 or 17114.
  int run();
};

}  // namespace tarvos32::ui
