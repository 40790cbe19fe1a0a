/*
 * Turns the way the dialog ended into an answer code: two buttons record their own code and end
 * it, while plain accepting or cancelling is read from the dialog result.
 */
#include "masks/ui/CMDCompareDlg.h"

#include "masks/core/MDocConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

CMDCompareDlg::CMDCompareDlg(const std::string& caption, QWidget* parent)
    : ResourceDialog(ids::kCompareDialog, parent) {
  setWindowTitle(platform::ui::fromCp1252(caption));
  centreOnScreen();
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(ids::kTakeController)) answer_ = CompareAnswer::kTakeController;
    if (id == static_cast<int>(ids::kShowDifferences)) answer_ = CompareAnswer::kShowList;
    // Other buttons leave answer_ at 0, so nothing is ended here for them.
    if (answer_ != 0) done(answer_);
  });
}

int CMDCompareDlg::Answer() const {
  // The recorded answer goes first, because done() has also stored it as the dialog result.
  if (answer_ != 0) return answer_;
  return result() == QDialog::Accepted ? CompareAnswer::kSendDocument : CompareAnswer::kLeave;
}

}  // namespace masks::ui
