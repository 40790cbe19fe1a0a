#pragma once
// brixel's main frame: the menu of the language library, the MDI area with
// the controllers view and a status bar.

#include "platform/ui/MdiFrame.h"

namespace brixel::ui {

class CMainFrame : public platform::ui::MdiFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;
};

}  // namespace brixel::ui
