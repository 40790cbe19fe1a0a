#pragma once
// The MDI child frame of the project view. Closing it ends the project and
// the program: the application disconnects the link and frees the project.

#include "platform/ui/MdiChildFrame.h"

namespace tarvini::ui {

class CProjVW;

class CMDIProjektWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  explicit CMDIProjektWnd(CProjVW* view, QWidget* parent = nullptr);
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  CProjVW* view() const { return x_view; }

 Q_SIGNALS:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CProjVW* x_view;
};

}  // namespace tarvini::ui
