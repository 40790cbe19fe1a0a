/*
 * Shows the list of differing programs and turns the button pressed into a komm::Choice. The
 * constructor arranges the controls and connects the buttons; choose then runs the dialog and
 * returns the result.
 */
#include "nc/ui/CompareProgramsDialog.h"

#include <QLabel>

#include "nc/core/NcConstants.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {

void moveBy(QWidget* w, int dy) {
  if (w) w->move(w->x(), w->y() + dy);
}

}  // namespace

CompareProgramsDialog::CompareProgramsDialog(const std::string& list, bool fetchPossible, QWidget* parent)
    : ResourceDialog(NcDlg::kCompare, parent) {
  // The list is appended to the label's own text, which stays in front as its introduction.
  setControlText(NcCtl::kCompareList, controlText(NcCtl::kCompareList) + platform::ui::fromCp1252(list));
  if (auto* label = controlAs<QLabel>(NcCtl::kCompareList)) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!fetchPossible) {
    if (QWidget* fetch = control(NcCtl::kFetch)) fetch->hide();
    // Negative steps move up and positive ones down, so the buttons rise while the list is
    // lowered.
    moveBy(control(NcCtl::kSend), -kSendLiftPx);
    moveBy(control(NcCtl::kCancel), -kCancelLiftPx);
    moveBy(control(NcCtl::kCompareList), kListDropPx);
  }
  connect(this, &ResourceDialog::buttonClicked, this, [this](int id) {
    if (id == static_cast<int>(NcCtl::kFetch)) {
      x_choice = komm::Choice::kFetch;
      accept();
    } else if (id == static_cast<int>(NcCtl::kSend)) {
      x_choice = komm::Choice::kSend;
      accept();
    } else if (id == static_cast<int>(NcCtl::kCancel)) {
      reject();
    }
  });
  // F1: the dialog's topic in the NC help.
  platform::ui::installDialogHelp(*this, {kNcHelpKey, platform::ui::kDialogHelpBase + NcDlg::kCompare});
  centreOnScreen();
}

int CompareProgramsDialog::choose() {
  // Setting cancel before each run means that a way out without Fetch or Send cannot return the
  // choice of an earlier run.
  x_choice = komm::Choice::kCancel;
  platform::ui::execModal(*this);
  return x_choice;
}

}  // namespace nc::ui
