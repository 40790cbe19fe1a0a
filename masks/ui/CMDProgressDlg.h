#pragma once
// The progress dialog of value transfers (1013). The user cannot close it:
// only the end of the transfer does.

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace masks::ui {

class CMDProgressDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CMDProgressDlg(QWidget* parent = nullptr);
  void SetText(const std::string& text);
  void Finish() { done(1); }
  void reject() override {}  // Escape does nothing

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace masks::ui
