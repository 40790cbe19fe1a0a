#pragma once
// The wait dialog while the firmware conversion program runs: it shows a
// text, cannot be closed by the user and ends by itself when the program has
// ended (it looks by timer) or when the result has been handled.

#include <functional>

#include "platform/ui/ResourceDialog.h"

class QTimer;

namespace tarvos32::ui {

class CToolWaitDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  // running: whether the program still runs (false also when that cannot be told).
  CToolWaitDlg(QWidget* parent, std::function<bool()> running);
  // Shows the dialog modally with the text and caption of the two ids.
  int Run(int textId, int captionId);
  // Ends the dialog (the result has been handled).
  void Finish();

  void accept() override {}  // Enter does nothing
  void reject() override {}  // nor do Escape and the close button

 private:
  void Poll();

  std::function<bool()> x_running;
  QTimer* x_timer;
};

}  // namespace tarvos32::ui
