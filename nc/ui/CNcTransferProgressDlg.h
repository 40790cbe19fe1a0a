#pragma once
// Dialog 5521: shown while a series of NC programs is sent or fetched. It
// keeps the whole program modal while it is up, yet waits for nothing: the
// series shows it, replaces its text at every program and closes it when
// the series has ended. The user cannot close it.

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

class CNcTransferProgressDlg : public platform::ui::ResourceDialog {
 public:
  explicit CNcTransferProgressDlg(QWidget* parent = nullptr);
  void Start(const std::string& text);
  void SetText(const std::string& text);
  std::string Text() const { return x_text; }
  // Ends the dialog with result 1.
  void Finish();

 protected:
  void reject() override {}

 private:
  std::string x_text;
};

}  // namespace nc::ui
