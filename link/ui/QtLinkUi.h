#pragma once
// The link's user interface in a program with windows: texts from the
// language library, message boxes through the ui layer (which tests answer),
// the listener progress dialog and the fieldbus master's dialog.

#include <QPointer>

#include "link/core/LinkUi.h"

class QWidget;

namespace ctrllink::ui {

class CLinkProgressDlg;
class CProfibusDlg;

class QtLinkUi : public LinkUi {
 public:
  // `owner`: the window boxes and the progress dialog belong to (may be null).
  explicit QtLinkUi(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  std::string Text(int id) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool RunProgress(int textId, bool cancellable) override;
  void EndProgress() override;
  void RunMasterDialog(int textId) override;
  void SetMasterDialogText(const std::string& text) override;
  void EndMasterDialog() override;

 private:
  QPointer<QWidget> owner_;
  CLinkProgressDlg* progress_ = nullptr;
  bool endedEarly_ = false;
  CProfibusDlg* x_master = nullptr;
  bool x_masterEndedEarly = false;
};

}  // namespace ctrllink::ui
