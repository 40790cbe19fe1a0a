#pragma once
// The MDI child frame of the controllers view; closing it ends the program.

#include "platform/ui/MdiChildFrame.h"

namespace brixel::ui {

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

}  // namespace brixel::ui
