#pragma once
// The dialog the link shows while its listeners answer a connect or a
// disconnect: one text (the transport's), no buttons. It blocks input to the
// other windows and keeps the message loop running until the link says the
// last listener has answered; it needs no answer from the user, so it is
// never handed to the ui layer's modal hook.

#include <QDialog>
#include <QEventLoop>

namespace ctrllink::ui {

inline constexpr int kProgressDialogId = 9002;
inline constexpr int kProgressTextId = 9003;

class CLinkProgressDlg : public QDialog {
 public:
  CLinkProgressDlg(int textId, QWidget* owner);
  // Shows the dialog and handles messages until Done().
  void RunUntilDone();
  void Done();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QEventLoop loop_;
  bool done_ = false;
};

}  // namespace ctrllink::ui
