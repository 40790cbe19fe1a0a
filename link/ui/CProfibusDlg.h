#pragma once
// The Profibus master's start-up and shut-down dialog: one text, which the
// sequence replaces with each step's text. It blocks input to the other
// windows and keeps the message loop running until the sequence ends it;
// the user cannot close it, as the master's steps run on regardless.

#include <QEventLoop>

#include "platform/ui/ResourceDialog.h"

class QCloseEvent;
class QKeyEvent;

namespace ctrllink::ui {

class CProfibusDlg : public platform::ui::ResourceDialog {
 public:
  CProfibusDlg(int textId, QWidget* owner);
  void SetText(const QString& text);
  // Shows the dialog and handles messages until Done().
  void RunUntilDone();
  void Done();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QEventLoop x_loop;
  bool x_done = false;
};

}  // namespace ctrllink::ui
