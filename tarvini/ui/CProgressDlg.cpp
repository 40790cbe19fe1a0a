/*
 * Fills the progress dialog's caption and first text from string ids, then lets the run replace
 * the text line while the dialog is up.
 */
#include "tarvini/ui/CProgressDlg.h"

#include "platform/ui/UiText.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

CProgressDlg::CProgressDlg(int captionId, int textId, QWidget* parent)
    : ResourceDialog(kDlgProgress, parent) {
  setWindowTitle(platform::ui::resString(static_cast<std::uint32_t>(captionId)));
  SetText(platform::ui::resString(static_cast<std::uint32_t>(textId)));
  centreOnScreen();
}

void CProgressDlg::SetText(const QString& text) { setControlText(kCtlProgressText, text); }

}  // namespace tarvini::ui
