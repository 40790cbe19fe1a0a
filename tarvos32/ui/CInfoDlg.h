#pragma once
// The about dialog: program file date, version, help version; a button
// shows or hides the lower part.

#include "platform/ui/ResourceDialog.h"

namespace tarvos32::ui {

class CInfoDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CInfoDlg(const std::string& programDir, QWidget* parent);

 private:
  void toggle();
  int m_fullHeight = 0;
};

}  // namespace tarvos32::ui
