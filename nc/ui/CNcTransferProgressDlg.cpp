/*
 * Shows, updates and ends a progress window without an event loop of its own, so Start returns at
 * once and the caller goes on working.
 */
#include "nc/ui/CNcTransferProgressDlg.h"

#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

CNcTransferProgressDlg::CNcTransferProgressDlg(QWidget* parent) : ResourceDialog(NcDlg::kProgress, parent) {
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowModality(Qt::ApplicationModal);
}

void CNcTransferProgressDlg::Start(const std::string& text) {
  SetText(text);
  centreOnScreen();
  show();
}

void CNcTransferProgressDlg::SetText(const std::string& text) {
  x_text = text;
  setControlText(NcCtl::kProgressText, platform::ui::fromCp1252(text));
}

// Goes through done(), because reject() is overridden to do nothing.
void CNcTransferProgressDlg::Finish() { done(1); }

}  // namespace nc::ui
