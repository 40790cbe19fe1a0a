/*
 * Shows the PC and the project's controllers as boxes and keeps the configuration's current
 * controller in step with the selected box. Box 0 is the PC and box n is controller n - 1, so
 * positions shift by one between view and configuration. OnInitialUpdate fills the boxes and runs
 * again after a conversion.
 */
#include "brixel/ui/CProjVW.h"

#include "brixel/core/CConversionCommand.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/ui/BrixelUiIds.h"
#include "brixel/ui/CSteuerungInfoDlg.h"
#include "brixel/ui/WidgetConversionUi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {

using platform::ui::fromCp1252;

CProjVW::CProjVW(CProjKonfig& konfig, std::string programFolder, std::string languagePrefix,
                 std::function<void(int)> onResult, QWidget* parent)
    : ProjectTreeView(parent),
      x_konfig(konfig),
      x_programFolder(std::move(programFolder)),
      x_languagePrefix(std::move(languagePrefix)),
      x_onResult(std::move(onResult)) {
  x_commands.on(
      kCmdConvert, [this] { RunConversion(); },
      [this](platform::ui::CommandUi& ui) { ui.Enable(x_konfig.GetFirmwareMenu() > 0); });
  x_commands.on(kCmdControllerInfo, [this] { ShowControllerInfo(); });
  connect(this, &ProjectTreeView::selectionChanged, this, &CProjVW::OnSelected);
  connect(this, &ProjectTreeView::contextRequested, this, [this](int selected) {
    if (selected > 0) ShowControllerInfo();
  });
}

void CProjVW::OnInitialUpdate() {
  std::vector<Box> boxes;
  for (int i = 0; i < x_konfig.GetControllerCount(); ++i) {
    const auto* c = x_konfig.Controller(i);
    boxes.push_back(Box{fromCp1252(c->ordnername), fromCp1252(c->name), {}});
  }
  // The PC box shows the first four characters of the version: "5_22m03" becomes "5_22".
  setBoxes("PC", fromCp1252(x_konfig.GetVersionNumber().substr(0, 4)), boxes, x_konfig.GetCurrentIndex() + 1);
}

QString CProjVW::TitleText() const { return box(selected()).first + "  " + box(selected()).second; }

void CProjVW::OnSelected(int position) {
  // Selecting the PC leaves the current controller as it was, so a conversion then still works on
  // that one.
  if (position > 0) x_konfig.SelectController(position - 1);
  Q_EMIT titleChanged(TitleText());
}

void CProjVW::RunConversion() {
  // Repeated here because callers can start the conversion directly, past the command's enabling.
  if (x_konfig.GetFirmwareMenu() <= 0) return;
  WidgetConversionUi ui(this, x_programFolder, x_languagePrefix, x_unseen);
  const int code = CConversionCommand(x_konfig, x_programFolder, x_languagePrefix, ui).Run();
  // The boxes are rebuilt before the result is passed on, whatever the code.
  OnInitialUpdate();
  if (x_onResult) x_onResult(code);
}

void CProjVW::ShowControllerInfo() {
  CSteuerungInfoDlg dialog(x_konfig, this);
  platform::ui::execModal(dialog);
}

}  // namespace brixel::ui
