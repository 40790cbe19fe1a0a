/*
 * Shows a transfer's text in a dialog that refuses to close until Finish ends it through done.
 */
#include "masks/ui/CMDProgressDlg.h"

#include <QCloseEvent>

#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

CMDProgressDlg::CMDProgressDlg(QWidget* parent) : ResourceDialog(ids::kProgressDialog, parent) {
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  centreOnScreen();
}

void CMDProgressDlg::SetText(const std::string& text) {
  setControlText(ids::kProgressText, platform::ui::fromCp1252(text));
}

void CMDProgressDlg::closeEvent(QCloseEvent* event) {
  // The result stays 0 until done(1) stores 1, so earlier close requests are dropped.
  if (result() == 0) event->ignore();
}

}  // namespace masks::ui
