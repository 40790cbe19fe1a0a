/*
 * Shows a wait box that ends through a posted message: its own message window receives the message
 * in the event loop and calls done(1), so postClose returns to its caller before the dialog ends.
 */
#include "curves/ui/CXYWaitDlg.h"

#include "curves/core/RecordingConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/msg/Messages.h"

namespace curves::ui {

CXYWaitDlg::CXYWaitDlg(QWidget* parent) : ResourceDialog(XyDlg::kWait, parent) {
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam, platform::msg::LParam) {
        if (m == WM_XY_PROGRESS_CLOSE) done(1);
        return platform::msg::LResult{0};
      });
  centreOnScreen();
}

CXYWaitDlg::~CXYWaitDlg() = default;

void CXYWaitDlg::postClose() { platform::msg::PostMessage(x_window->hwnd(), WM_XY_PROGRESS_CLOSE, 0, 0); }

}  // namespace curves::ui
