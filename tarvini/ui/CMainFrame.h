#pragma once
// tarvini's main frame: the menu of the language library, the MDI area with
// the project window and a status bar with one pane.

#include "platform/ui/MdiFrame.h"

namespace tarvini::ui {

class CMainFrame : public platform::ui::MdiFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;
};

}  // namespace tarvini::ui
