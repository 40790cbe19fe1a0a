#pragma once
// The operator-panel simulation: mirrors the controller's panel display and
// sends the panel's keys. The engine's panel mode forwards every received
// chunk here; the dialog writes key bytes straight to the port. It ends
// through the engine, which posts the end message on its next event.

#include <memory>

#include "kvxtty/core/PanelDisplay.h"
#include "platform/msg/MessageWindow.h"
#include "platform/ui/ResourceDialog.h"

class QGridLayout;
class QPlainTextEdit;

namespace kvxtty {
class CKvxTty;
class CKvxTtyKom;
}  // namespace kvxtty

namespace kvxtty::ui {

class CQp7Simulation : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CQp7Simulation(CKvxTty& tty, CKvxTtyKom& kom, QWidget* parent = nullptr);
  ~CQp7Simulation() override;

  // Starts the panel mode; false when the engine refused it.
  bool Start();
  const PanelDisplay& Display() const { return display_; }
  QPlainTextEdit* DisplayEdit() const { return edit_; }
  // Asks the engine to end the panel mode; the dialog closes on its answer.
  void End();

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildButtons(QGridLayout& grid);
  void sendKey(char byte);
  platform::msg::LResult onMessage(platform::msg::UINT message, platform::msg::WParam w,
                                   platform::msg::LParam l);

  CKvxTty& tty_;
  CKvxTtyKom& kom_;
  PanelDisplay display_;
  QPlainTextEdit* edit_;
  bool ending_ = false;
  bool ended_ = false;
  bool timeoutShown_ = false;
  std::unique_ptr<platform::msg::MessageWindow> window_;
};

}  // namespace kvxtty::ui
