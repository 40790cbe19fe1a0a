/*
 * Ties the project tree to the document and to two runs supplied from outside. A selection in the
 * tree moves the document to that controller, rebuilds the map of blocked commands and announces a
 * new title. Menu commands and start messages end in the same run functions. While a run shows its
 * modal dialog, messages arriving at the view's window either close that dialog or go on to the
 * run's handler.
 */
#include "tarvini/ui/CProjVW.h"

#include <QMdiSubWindow>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/WindowPlacement.h"
#include "tarvini/ui/CProgressDlg.h"
#include "tarvini/ui/CProjDoc.h"
#include "tarvini/ui/CSteuerungDlg.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

using platform::ui::fromCp1252;

namespace {
constexpr int kShowMaximized = 3;
constexpr std::size_t kPcVersionChars = 4;
}  // namespace

CProjVW::CProjVW(CProjDoc& document, QWidget* parent)
    : ProjectTreeView(parent),
      x_document(document),
      x_window(std::make_unique<platform::msg::MessageWindow>(
          [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
            return OnMessage(m, w, l);
          })) {
  AddRunCommand(kCmdInitialise, x_runInitialisation);
  AddRunCommand(kCmdFirmwareCheck, x_runFirmwareCheck);
  x_commands.on(kCmdController, [this] { ShowControllerDialog(); });
  connect(this, &ProjectTreeView::selectionChanged, this, &CProjVW::OnSelected);
  connect(this, &ProjectTreeView::contextRequested, this, [this](int selected) {
    if (selected > 0) ShowControllerDialog();
  });
}

// The message window is the last member declared, so it is destroyed first, before the members its
// handler uses.
CProjVW::~CProjVW() = default;

// Takes the run by reference because the constructor registers the commands before SetRuns fills
// the members; the handlers see whatever the member holds when they are called. The argument must
// therefore be a member, not a temporary.
void CProjVW::AddRunCommand(std::uint32_t id, std::function<void()>& run) {
  x_commands.on(
      id,
      [this, id, &run] {
        // Asked again here because the start messages run the command through this map directly,
        // past the map of blocked commands.
        if (run && !x_document.IsBlocked(id)) run();
      },
      [&run](platform::ui::CommandUi& ui) { ui.Enable(static_cast<bool>(run)); });
}

void CProjVW::RebuildBlocked() {
  // Starts from an empty map, otherwise the commands blocked for the previous controller would
  // stay disabled.
  x_blocked = platform::ui::CommandMap{};
  for (const std::uint32_t id : x_document.MenuItems())
    x_blocked.on(
        id, [] {}, [](platform::ui::CommandUi& ui) { ui.Enable(false); });
}

void CProjVW::SetRuns(std::function<void()> initialisation, std::function<void()> firmwareCheck) {
  x_runInitialisation = std::move(initialisation);
  x_runFirmwareCheck = std::move(firmwareCheck);
}

void CProjVW::OnInitialUpdate() {
  const CInitProjekt& p = x_document.Projekt();
  std::vector<Box> boxes;
  for (int i = 0; i < p.GetControllerCount(); ++i) {
    const InitSteuerungsDaten* c = p.Controller(i);
    boxes.push_back(Box{fromCp1252(c->ordnername), fromCp1252(c->name), {}});
  }
  // The PC box comes first, so controller index 0 is box 1.
  setBoxes("PC", fromCp1252(p.GetVersionNumber().substr(0, kPcVersionChars)), boxes, p.GetCurrentIndex() + 1);
  x_document.ReadControllerFiles();
  RebuildBlocked();
  // The first title names the project; a later selection replaces it with the labels of the chosen
  // box.
  Q_EMIT titleChanged(fromCp1252(x_document.Title()));
}

void CProjVW::ApplyPlacement(QMdiSubWindow& frame) {
  project::model::WindowPlacement placement;
  int value = 0;
  if (!x_document.Projekt().ReadProjectWindowPlacement(placement, value)) return;
  if (static_cast<int>(placement.showCmd) == kShowMaximized || value == kShowMaximized) {
    frame.showMaximized();
    return;
  }
  frame.showNormal();
  const int w = placement.right - placement.left;
  const int h = placement.bottom - placement.top;
  // A rectangle without positive width and height is ignored. With left 100 and right 900 the
  // width is 800.
  if (w > 0 && h > 0) frame.setGeometry(placement.left, placement.top, w, h);
}

QString CProjVW::TitleText() const { return box(selected()).first + "  " + box(selected()).second; }

void CProjVW::OnSelected(int position) {
  // Position 3 selects controller 2. Position 0 is the PC box, and the document then keeps its
  // current controller.
  if (position > 0) x_document.SelectController(position - 1);
  RebuildBlocked();
  Q_EMIT titleChanged(TitleText());
}

void CProjVW::ShowControllerDialog() {
  CSteuerungDlg dialog(x_document.Projekt(), this);
  dialog.move(mapToGlobal(QPoint(kDialogOffsetXPx, kDialogOffsetYPx)));
  if (platform::ui::execModal(dialog) == QDialog::Accepted) dialog.StoreComPort(x_document.Projekt());
}

int CProjVW::RunProgress(int captionId, int textId) {
  CProgressDlg dialog(captionId, textId, this);
  // The dialog lives on this stack frame, so the pointer holds only while execModal runs. It is
  // cleared afterwards so that a late text or end message finds null and does nothing.
  x_progress = &dialog;
  const int result = platform::ui::execModal(dialog);
  x_progress = nullptr;
  return result;
}

void CProjVW::SetProgressText(int textId) {
  if (x_progress) x_progress->SetText(platform::ui::resString(static_cast<std::uint32_t>(textId)));
}

void CProjVW::SetProgressText(const QString& text) {
  if (x_progress) x_progress->SetText(text);
}

platform::msg::LResult CProjVW::OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                                          platform::msg::LParam lParam) {
  switch (message) {
    case kMsgEndProgress:
      // Makes execModal in RunProgress return. This message stops here and is not passed on to the
      // run.
      if (x_progress) x_progress->accept();
      return 0;
    case kMsgStartInitialisation:
      // Set before the command, since a run may take the flag before run() returns.
      x_closeWhenDone = true;
      x_commands.run(kCmdInitialise);
      return 0;
    case kMsgStartFirmwareCheck:
      x_closeWhenDone = true;
      x_commands.run(kCmdFirmwareCheck);
      return 0;
    default:
      if (message >= kMsgFirstRun && message <= kMsgLastRun && x_runMessages)
        x_runMessages(static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
  }
}

}  // namespace tarvini::ui
