#pragma once
// The terminal's main frame: owns the serial port and the transfer engine,
// holds the one terminal window, and keeps its placement in the settings
// file ("MainWindowPos").

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/TerminalPlacement.h"
#include "platform/ui/KeyLocks.h"
#include "platform/ui/MdiFrame.h"

class QAction;
class QMenu;

namespace kvxtty::ui {

class CChildFrame;
class CSendeBinaereDaten;
class CKvxttyView;

class CMainFrame : public platform::ui::MdiFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(std::string settingsPath, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CKvxTty& Port() { return tty_; }
  CKvxTtyKom& Engine() { return *kom_; }
  CSendeBinaereDaten& Progress() { return *progress_; }
  // Creates the terminal window (the single document) and restores its
  // placement ("WindowPos").
  CKvxttyView* CreateTerminal();
  CKvxttyView* View() const { return view_; }
  // The show command that "MainWindowPos" asks for (hidden: 0).
  std::uint32_t ShowCommand() const { return showCommand_; }
  void ShowWith(std::uint32_t showCommand);
  void ShowAbout();
  void ShowHelpTopics();
  // Enables and checks the menu commands by the view's state; the caret and
  // lock-key panes.
  void UpdateCommands();
  // Where the lock panes read the keys' states (tests put their own).
  using KeyLockReader = std::function<std::optional<platform::ui::KeyLocks>()>;
  void SetKeyLockReader(KeyLockReader reader) { keyLocks_ = std::move(reader); }
  QAction* Command(std::uint32_t id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  QAction* addCommand(QMenu* menu, std::uint32_t id, const char* text);
  void restorePlacement();
  std::string placementOf(const QWidget& window) const;
  void updateLockPanes();

  std::string settingsPath_;
  CKvxTty tty_;
  std::unique_ptr<CKvxTtyKom> kom_;
  CSendeBinaereDaten* progress_ = nullptr;
  CChildFrame* child_ = nullptr;
  CKvxttyView* view_ = nullptr;
  std::uint32_t showCommand_ = 1;
  bool stored_ = false;
  std::vector<std::pair<std::uint32_t, QAction*>> commands_;
  std::string caretPane_;
  KeyLockReader keyLocks_ = platform::ui::readKeyLocks;
};

}  // namespace kvxtty::ui
