#pragma once
// Dialog 11007: shown while a recording is read out. Message 0x4C8 (or
// close()) ends it with result 1; the user cannot dismiss it, the read-out
// ends it in every way it can end.

#include <memory>

#include "platform/ui/ResourceDialog.h"

namespace platform::msg {
class MessageWindow;
}

namespace curves::ui {

class CXYWaitDlg : public platform::ui::ResourceDialog {
 public:
  explicit CXYWaitDlg(QWidget* parent = nullptr);
  ~CXYWaitDlg() override;
  // Posts 0x4C8 to the dialog: it ends when the event loop gets there.
  void postClose();
  void reject() override {}

 private:
  std::unique_ptr<platform::msg::MessageWindow> x_window;
};

}  // namespace curves::ui
