/*
 * Answers the document's requests for dialogs, progress and windows. The dialogs are modal: each
 * is built on the stack, run, and read for its result before it goes. Frames are placed in the MDI
 * area that the stored function returns at that moment. News of a closed frame and requests to
 * reopen go back through the two callbacks, queued rather than called directly.
 */
#include "masks/ui/QtMDocUi.h"

#include <QEventLoop>
#include <QMdiArea>
#include <QTimer>

#include "masks/core/MDocConstants.h"
#include "masks/ui/CMDCompareDlg.h"
#include "masks/ui/CMDKonfigListDlg.h"
#include "masks/ui/CMDParamInfoDlg.h"
#include "masks/ui/CMDPasswordDlg.h"
#include "masks/ui/CMDProgressDlg.h"
#include "masks/core/CMDDoc.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

namespace {

// Run blocks in the dialog until End finishes it. The ended state is not reset, so one object
// serves one operation.
class QtProgress : public MaskProgress {
 public:
  void Run(const std::string& text, const std::string& caption) override {
    // End may come before Run; the dialog would then wait for a Finish that is already past.
    if (ended_) return;
    dialog_.setWindowTitle(platform::ui::fromCp1252(caption));
    dialog_.SetText(text);
    running_ = true;
    dialog_.exec();
    running_ = false;
  }
  void SetText(const std::string& text) override { dialog_.SetText(text); }
  void End() override {
    ended_ = true;
    if (running_) dialog_.Finish();
  }

 private:
  CMDProgressDlg dialog_;
  bool ended_ = false;
  bool running_ = false;
};

// F1 in the document's own dialogs: the help of its mask family (machine
// data or R-parameters) at the dialog's topic.
void installFamilyHelp(QDialog& dialog, const CMDDoc& doc, std::uint32_t dialogId) {
  // Without a mask set there is no help key, and the dialog gets no family help.
  if (const MaskenSatz* set = doc.GetMaskSet())
    platform::ui::installDialogHelp(dialog, {set->helpKey, platform::ui::kDialogHelpBase + dialogId});
}

}  // namespace

std::unique_ptr<MaskProgress> QtMDocUi::CreateProgress() { return std::make_unique<QtProgress>(); }

int QtMDocUi::RunConfigurationDialog(CMDDoc& doc, const std::vector<std::string>& descriptions,
                                     int preselected) {
  CMDKonfigListDlg dialog(descriptions, preselected);
  installFamilyHelp(dialog, doc, ids::kConfigDialog);
  // -2 tells the caller that the dialog was not accepted, whatever row was selected.
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return -2;
  return dialog.SelectedRow();
}

bool QtMDocUi::RunCodeDialog(CMDDoc& doc, const CodeRequest& request, bool& master) {
  CMDPasswordDlg dialog(request);
  installFamilyHelp(dialog, doc, ids::kCodeDialog);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
  // Written only on acceptance; after a cancel the caller's value is unchanged.
  master = dialog.MasterEntered();
  return true;
}

int QtMDocUi::RunCompareDialog(CMDDoc& doc, const std::string& caption) {
  CMDCompareDlg dialog(caption);
  installFamilyHelp(dialog, doc, ids::kCompareDialog);
  platform::ui::execModal(dialog);
  // The answer is read from the dialog itself, so the result of the modal run is not needed.
  return dialog.Answer();
}

void QtMDocUi::ShowParamInfo(const ParamInfo& info) {
  CMDParamInfoDlg dialog(info);
  platform::ui::execModal(dialog);
}

bool QtMDocUi::CreateFrame(CMDDoc& doc, int number) {
  QMdiArea* area = area_ ? area_() : nullptr;
  if (!area) return false;
  (void)number;  // the frame takes the number the document asked for last
  // Kind 2 is the R-parameter family; other kinds, and a document without a mask set, get the
  // machine-data menu.
  const bool rparam = doc.GetMaskSet() && doc.GetMaskSet()->kind == 2;
  auto* frame = new CMDIMdFrameWnd(doc, host_, rparam ? ids::kRpMenu : ids::kMdMenu);
  // The signal comes from within the frame's destruction. Queuing the callback lets that finish
  // before the handler looks at the document's views and perhaps frees the document.
  QObject::connect(frame, &QObject::destroyed, [this] {
    if (onFrameClosed) QTimer::singleShot(0, onFrameClosed);
  });
  frame->Place(area);
  return true;
}

void QtMDocUi::ReopenKind(int kind) {
  // As a message to the project view: after the command that asked for it.
  if (onReopen) QTimer::singleShot(0, [this, kind] { onReopen(kind); });
}

}  // namespace masks::ui
