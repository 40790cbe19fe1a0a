#pragma once
// The main frame of tarvos32: menu and title from the language library,
// toolbar, status bar with its six panes, the MDI area of all windows.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/KeyLocks.h"
#include "platform/ui/MdiFrame.h"

namespace tarvos32::ui {

class CMainApp;

class CMainFrame : public platform::ui::MdiFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(CMainApp& app);

  // Menu, title, toolbar and status bar; fixedCaption gives the caption-only
  // frame of a project started from the command line.
  bool LoadFrame(std::uint32_t resourceId, bool fixedCaption);
  void UpdateRecentMenu();
  // Help for the active window, or the general help.
  void OnCommandHelp(std::uint32_t helpId);
  void OnHelpIndex();

  // The recording status of the controller's recording window (-1 none).
  void SetRecordingStatus(int status);
  // The NC editor's caret (line and column 1-based, -1 none) and mode text,
  // shown in panes 4 and 5.
  void SetCaretStatus(int line, int column, const std::string& mode);
  // Where the Caps and Num Lock panes read the keys' states (tests put their own).
  using KeyLockReader = std::function<std::optional<platform::ui::KeyLocks>()>;
  void SetKeyLockReader(KeyLockReader reader) { m_keyLocks = std::move(reader); }

  // Help ids of menu commands: this base plus the command id.
  static constexpr std::uint32_t kMenuHelpBase = 0x10000;
  // The command of a menu action (0 for none).
  static std::uint32_t MenuCommandId(const QAction* action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateIndicators() override;
  void closeEvent(QCloseEvent* event) override;
  // The status window follows the frame.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString RecordingPaneText() const;

  CMainApp& m_app;
  int m_recordingStatus = -1;
  int m_caretLine = -1;
  int m_caretColumn = -1;
  std::string m_caretMode;
  KeyLockReader m_keyLocks = platform::ui::readKeyLocks;
};

// Opens help file `file` with the command and data; shows 16139 when it fails.
bool CallHtmlHelp(const std::string& owner, const std::string& file, int command, std::uint32_t data);

}  // namespace tarvos32::ui
