#pragma once
// The dialog the link shows while its listeners answer a connect or a
// disconnect: one text (the transport's) and, while connecting, a Cancel
// button for a controller that does not answer. It blocks input to the other
// windows and keeps the message loop running until the link says the last
// listener has answered or the user cancels; it needs no answer, so it is
// never handed to the ui layer's modal hook.

#include <QDialog>
#include <QEventLoop>

namespace ctrllink::ui {

inline constexpr int kProgressDialogId = 9002;
inline constexpr int kProgressTextId = 9003;
inline constexpr int kProgressCancelId = 2;

class CLinkProgressDlg : public QDialog {
 public:
  CLinkProgressDlg(int textId, bool cancellable, QWidget* owner);
  // Shows the dialog and handles messages until Done() (true) or the user
  // cancelled (false).
  bool RunUntilDone();
  void Cancel();
  void Done();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QEventLoop loop_;
  bool done_ = false;
  bool cancelled_ = false;
  bool cancellable_ = false;
};

}  // namespace ctrllink::ui
