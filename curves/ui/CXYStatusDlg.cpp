/*
 * Shows the part of a status text behind its first '|': "a|b|c" gives "b|c", and a text without a
 * bar is shown whole.
 */
#include "curves/ui/CXYStatusDlg.h"

#include "curves/core/RecordingConstants.h"
#include "curves/ui/XyUiConstants.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

CXYStatusDlg::CXYStatusDlg(const std::string& statusText, QWidget* parent)
    : ResourceDialog(XyDlg::kStatus, parent) {
  const std::size_t bar = statusText.find('|');
  setControlText(XyCtl::kStatusText, platform::ui::fromCp1252(
                                         bar == std::string::npos ? statusText : statusText.substr(bar + 1)));
  centreOnScreen();
}

}  // namespace curves::ui
