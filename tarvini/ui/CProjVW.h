#pragma once
// tarvini's project view: the project tree with the current controller
// selected, the controller dialog (45021, or the right button on a
// controller), the two runs (45006 initialisation, 45008 firmware check,
// also started by the messages 0x59D and 0x59F) and their modal progress
// dialog, which message 0x590 closes. Any command listed under the current
// controller's [Menuepunkte] is disabled.

#include <functional>
#include <memory>
#include <utility>

#include "platform/msg/MessageWindow.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/ProjectTreeView.h"

class QMdiSubWindow;

namespace tarvini::ui {

class CProjDoc;
class CProgressDlg;

class CProjVW : public platform::ui::ProjectTreeView {
  Q_OBJECT
 public:
  explicit CProjVW(CProjDoc& document, QWidget* parent = nullptr);
  ~CProjVW() override;

  // Boxes, selection and the title; then the placement of the frame from the
  // project folder's "pj.ini" once the view sits in one.
  void OnInitialUpdate();
  void ApplyPlacement(QMdiSubWindow& frame);

  // The runs; a command without its run stays disabled.
  void SetRuns(std::function<void()> initialisation, std::function<void()> firmwareCheck);
  // Where the messages of a running run go (completions, steps, its end).
  void SetRunMessages(std::function<void(int message, int code, int value)> handler) {
    x_runMessages = std::move(handler);
  }
  // True once after a run was started by the start-up message (0x59D,
  // 0x59F): the program then closes when the run is over.
  bool TakeCloseWhenDone() { return std::exchange(x_closeWhenDone, false); }
  // Set by "/j": no confirmation question at the start of a run.
  void SetNoQuestions(bool on) { x_noQuestions = on; }
  bool NoQuestions() const { return x_noQuestions; }

  void ShowControllerDialog();
  // The modal progress dialog of a run: caption and first text by id; it
  // stays up until message 0x590 reaches the view. Returns its result.
  int RunProgress(int captionId, int textId);
  void SetProgressText(int textId);
  void SetProgressText(const QString& text);

  platform::msg::Hwnd Hwnd() const { return x_window->hwnd(); }
  CProjDoc& Document() { return x_document; }
  const platform::ui::CommandMap& commands() const { return x_commands; }
  // Every command the current controller's menu items list, disabled; asked
  // before any other handler of the command.
  const platform::ui::CommandMap& blockedCommands() const { return x_blocked; }
  // The first label of the selected box, two blanks, its second label.
  QString TitleText() const;

 Q_SIGNALS:
  void titleChanged(const QString& title);

 private:
  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam, platform::msg::LParam);
  void OnSelected(int position);
  void AddRunCommand(std::uint32_t id, std::function<void()>& run);
  void RebuildBlocked();

  CProjDoc& x_document;
  platform::ui::CommandMap x_commands;
  platform::ui::CommandMap x_blocked;
  std::function<void()> x_runInitialisation;
  std::function<void()> x_runFirmwareCheck;
  std::function<void(int, int, int)> x_runMessages;
  bool x_noQuestions = false;
  bool x_closeWhenDone = false;
  CProgressDlg* x_progress = nullptr;  // while a run shows it
  std::unique_ptr<platform::msg::MessageWindow> x_window;
};

}  // namespace tarvini::ui
