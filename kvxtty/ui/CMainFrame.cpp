/*
 * Builds the main window's menus, tool bars and status panes and passes commands and closing on to
 * the terminal view. Menu and tool bar entries are the same QAction objects, kept in commands_; a
 * trigger runs the command in view_, and UpdateCommands asks the view for each one's state. The
 * menus are built before CreateTerminal has made a view, so code that uses view_ tests it for null
 * first. Window placements come from the settings file at construction and in CreateTerminal, and
 * go back there in closeEvent, which does its storing once and then ends the program.
 */
#include "kvxtty/ui/CMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CAboutDlg.h"
#include "kvxtty/ui/CChildFrame.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CSendeBinaereDaten.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "kvxtty/ui/TerminalCommands.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"

namespace kvxtty::ui {

namespace {

// Tool bar buttons and status panes are visible without any menu being opened, so their state is
// polled at this interval.
constexpr int kIdleUpdateMs = 250;

// The fallback is parsed and dereferenced without a test, so callers must pass a text that
// ParseTerminalPlacement accepts.
TerminalPlacement storedPlacement(const std::string& path, const char* key, const char* fallback) {
  const std::string text = platform::profile::getString(path, kSettingsSection, key, fallback);
  if (auto p = ParseTerminalPlacement(text)) return *p;
  return *ParseTerminalPlacement(fallback);
}

// Right and bottom lie just outside the window: left 10 and right 650 give a width of 640. An
// empty or inverted rectangle leaves the geometry as it is.
void applyRectangle(QWidget& window, const TerminalPlacement& p) {
  if (p.right > p.left && p.bottom > p.top)
    window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

// The main window: the stored corner is its frame's, so that the title bar
// lies on the screen; the size is its inside's, as placementOf stores it.
void placeFrame(QWidget& window, const TerminalPlacement& p) {
  if (p.right <= p.left || p.bottom <= p.top) return;
  window.resize(p.right - p.left, p.bottom - p.top);
  window.move(p.left, p.top);
}

}  // namespace

// The engine works on tty_, which is declared before kom_ and so is destroyed after it. Both
// traces are installed before any settings are read.
CMainFrame::CMainFrame(std::string settingsPath, QWidget* parent)
    : MdiFrame(parent), settingsPath_(std::move(settingsPath)) {
  setObjectName("CMainFrame");
  setWindowTitle(kProgramTitle);
  tty_.SetTrace([](std::uint32_t kind, const std::string& text) { DebugViewTrace(kind, text); });
  kom_ = std::make_unique<CKvxTtyKom>(tty_);
  kom_->SetTrace([](std::uint32_t kind, const std::string& text) { DebugViewTrace(kind, text); });
  kom_->SetSettingsPath(settingsPath_);
  // A Qt child of the frame, deleted by the base class after the members, kom_ among them, have
  // gone.
  progress_ = new CSendeBinaereDaten(0, this);
  kom_->SetProgress(progress_);
  tty_.ReadSettings(settingsPath_);
  buildMenus();
  setIndicators({kCaretPaneId, kCapsPaneId, kNumPaneId, kScrollPaneId});
  restorePlacement();
}

// Closes the port while the engine still exists, then takes the progress dialog away from the
// engine.
CMainFrame::~CMainFrame() {
  tty_.Close();
  kom_->SetProgress(nullptr);
}

// The action looks up view_ when it is triggered, not when it is made, so it may be created before
// the terminal window. Without a view a trigger only refreshes the states.
QAction* CMainFrame::addCommand(QMenu* menu, std::uint32_t id, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, id] {
    if (view_ != nullptr) view_->RunCommand(id);
    // Qt has already flipped a checkable action by now; this sets the check mark back to what the
    // view reports.
    UpdateCommands();
  });
  commands_.push_back({id, action});
  return action;
}

// The terminal window's menu (its commands run in the view) and the main
// window's own entries.
void CMainFrame::buildMenus() {
  using namespace TerminalCommand;
  QMenu* file = menuBar()->addMenu("&File");
  addCommand(file, kConnect, "&Connect");
  addCommand(file, kDisconnect, "&Disconnect");
  file->addSeparator();
  addCommand(file, kRecord, "&Record to file on/off")->setCheckable(true);
  addCommand(file, kDeleteContents, "Delete co&ntents");
  file->addSeparator();
  addCommand(file, kFileSave, "&Save");
  addCommand(file, kPrint, "&Print...");
  addCommand(file, kPrintPreview, "Pa&ge preview");
  addCommand(file, kPrintSetup, "Printer set&up..");
  file->addSeparator();
  // Exit goes through close() and so through closeEvent, which stores the placements. It is not in
  // commands_, so UpdateCommands leaves it enabled.
  QAction* exit = file->addAction("E&xit", this, &QWidget::close);
  exit->setObjectName(QString::number(ID_APP_EXIT));
  QMenu* monitor = menuBar()->addMenu("&Monitor");
  // Only the first entry names std::pair: it gives the list its element type, which the bare
  // braces after it then take on.
  for (auto [id, text] : {std::pair{kStartMonitor, "Start &Monitor"},
                          {kSendSRecords, "Send S &Records"},
                          {kGetSRecords, "&Get S Records"},
                          {kSendBinary, "Send &binary data"},
                          {kPanel, "&QP7"},
                          {kFirmwareMonitor, "&Firmware Monitor"}})
    addCommand(monitor, id, text);
  monitor->addSeparator();
  addCommand(monitor, kConvert, "Con&vert S-Record file");
  addCommand(monitor, kScriptEditor, "Script &editor");
  QMenu* settings = menuBar()->addMenu("&Settings");
  addCommand(settings, kComSettings, "&Com settings");
  addCommand(settings, kFont, "&Font ...");
  addCommand(settings, kTab, "&Tab...");
  QMenu* bars = menuBar()->addMenu("&View");
  QMenu* help = menuBar()->addMenu("&Help");
  QAction* topics = help->addAction("&Help topics", this, &CMainFrame::ShowHelpTopics);
  topics->setObjectName(QString::number(ID_HELP_INDEX));
  help->addSeparator();
  QAction* about = help->addAction("&About kvxtty...", this, &CMainFrame::ShowAbout);
  about->setObjectName(QString::number(ID_APP_ABOUT));
  // A menu about to open is refreshed at once instead of showing a state up to one timer interval
  // old.
  for (QMenu* menu : {file, monitor, settings})
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);

  QToolBar* standard = addToolBar("Standard");
  standard->setObjectName("135");
  QToolBar* functions = addToolBar("Functions");
  functions->setObjectName("139");
  // The bar switches of the main window's menu.
  QAction* standardSwitch = standard->toggleViewAction();
  standardSwitch->setText("&Toolbar");
  standardSwitch->setObjectName(QString::number(platform::ui::kToolbarControlId));
  bars->addAction(standardSwitch);
  QAction* functionsSwitch = functions->toggleViewAction();
  functionsSwitch->setText("&Functions");
  bars->addAction(functionsSwitch);
  // QStatusBar has no toggleViewAction, so its switch is made by hand. It is checked before the
  // signal is connected, so the initial state triggers nothing.
  QAction* statusSwitch = bars->addAction("&Status Bar");
  statusSwitch->setObjectName(QString::number(platform::ui::kStatusBarControlId));
  statusSwitch->setCheckable(true);
  statusSwitch->setChecked(true);
  connect(statusSwitch, &QAction::toggled, statusBar(), &QWidget::setVisible);
  // The tool bars take the menu's own actions, so enabling or checking one changes both places.
  // The buttons follow the order in which the menus were built.
  for (const auto& [id, action] : commands_) {
    if (id == kConnect || id == kDisconnect || id == kRecord) standard->addAction(action);
    if (id == kStartMonitor || id == kSendSRecords || id == kGetSRecords || id == kSendBinary ||
        id == kPanel || id == kFirmwareMonitor)
      functions->addAction(action);
  }
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
  idle->start(kIdleUpdateMs);
}

// Finds only what addCommand registered; for other ids, such as ID_APP_EXIT, the result is null.
QAction* CMainFrame::Command(std::uint32_t id) const {
  for (const auto& [commandId, action] : commands_)
    if (commandId == id) return action;
  return nullptr;
}

// The lock panes come first because they need no view. Each command starts from a fresh CommandUi,
// so no state carries over from the command before.
void CMainFrame::UpdateCommands() {
  updateLockPanes();
  if (view_ == nullptr) return;
  for (const auto& [id, action] : commands_) {
    platform::ui::CommandUi ui;
    view_->UpdateCommand(id, ui);
    action->setEnabled(ui.enabled);
    if (action->isCheckable()) action->setChecked(ui.checked);
  }
  const std::string pane = view_->CaretPane();
  // This runs several times a second, so the pane is written only when its text has changed.
  if (pane != caretPane_) {
    caretPane_ = pane;
    setPaneText(kCaretPaneId, QString::fromStdString(pane));
  }
}

// Blank where the platform cannot tell the keys' states.
void CMainFrame::updateLockPanes() {
  const platform::ui::KeyLocks locks = keyLocks_().value_or(platform::ui::KeyLocks{});
  setPaneText(kCapsPaneId, locks.caps ? kCapsPaneText : "");
  setPaneText(kNumPaneId, locks.num ? kNumPaneText : "");
  setPaneText(kScrollPaneId, locks.scroll ? kScrollPaneText : "");
}

// A stored show command with both low bits set counts as maximised, one
// with the bit of value 2 as minimised; the rectangle is applied either way.
void CMainFrame::restorePlacement() {
  const TerminalPlacement p = storedPlacement(settingsPath_, kKeyMainWindowPos, kDefaultMainWindowPos);
  placeFrame(*this, p);
  // Maximised must be tested first, as its two bits include the minimised one: 7 counts as
  // maximised, 6 as minimised, and 5 matches neither and is kept as it is.
  if ((p.showCmd & kShowMaximized) == kShowMaximized)
    showCommand_ = kShowMaximized;
  else if (p.showCmd & kShowMinimized)
    showCommand_ = kShowMinimized;
  else
    showCommand_ = p.showCmd;
}

// Exact comparisons are enough here for a value from ShowCommand, since restorePlacement has
// reduced the combined bits. For kShowHide the frame stays unshown, and closeEvent then leaves its
// stored placement alone.
void CMainFrame::ShowWith(std::uint32_t showCommand) {
  if (showCommand == kShowHide) return;
  if (showCommand == kShowMaximized)
    showMaximized();
  else if (showCommand == kShowMinimized)
    showMinimized();
  else
    show();
}

// Sets view_ and child_ together; closeEvent relies on this when it tests view_ and then uses
// child_. A further call would replace both pointers, so it is meant for one call per frame.
CKvxttyView* CMainFrame::CreateTerminal() {
  view_ = new CKvxttyView(tty_, *kom_, settingsPath_);
  child_ = new CChildFrame(view_);
  mdiArea()->addSubWindow(child_);
  const TerminalPlacement p = storedPlacement(settingsPath_, kKeyWindowPos, kDefaultWindowPos);
  // The rectangle is set before the window is shown, so a maximised window has a normal size to
  // return to. A stored minimised state is not restored; the window then opens normally.
  applyRectangle(*child_, p);
  if ((p.showCmd & kShowMaximized) == kShowMaximized)
    child_->showMaximized();
  else
    child_->show();
  return view_;
}

std::string CMainFrame::placementOf(const QWidget& window) const {
  TerminalPlacement p;
  // A maximised or minimised window is stored with its normal rectangle, not the one it has now.
  // For a top-level window the frame's offset is then taken off: contents at (108, 131) in a frame
  // at (100, 100) move the corner by 8 and 31.
  QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  // A top-level window's corner is its frame's (placeFrame).
  if (window.isWindow())
    r.moveTopLeft(r.topLeft() - (window.geometry().topLeft() - window.frameGeometry().topLeft()));
  p.flags = window.isMaximized() ? kPlacementRestoreMaximized : 0;
  p.showCmd = window.isMaximized() ? kShowMaximized : (window.isMinimized() ? kShowMinimized : 1);
  p.left = r.left();
  p.top = r.top();
  // Computed from the width because QRect::right() is one less: left 10 and width 640 give 650,
  // from which applyRectangle gets 640 again.
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  return FormatTerminalPlacement(p);
}

// The help in the window's language, in English when that has none.
void CMainFrame::ShowHelpTopics() {
  const int offset = view_ != nullptr ? view_->LanguageOffset() : kEnglishOffset;
  const std::string folder = platform::programFolder() + "/" + kHelpFolder;
  // Offset 0 picks the "d_" file, any other offset the "e_" file.
  std::string file = folder + (offset == 0 ? "d_" : "e_") + kHelpFileName;
  // The name changes only if the English file exists, so when both are absent the message below
  // names the file of the window's language.
  if (!platform::ui::helpFileExists(file) && offset == 0) {
    const std::string english = folder + "e_" + kHelpFileName;
    if (platform::ui::helpFileExists(english)) file = english;
  }
  if (platform::ui::showHelp({file})) return;
  platform::ui::messageBox(this,
                           QString::fromStdString(platform::text::fillPlaceholders(
                               TerminalText(TextId::kHelpMissing + offset), {file})),
                           platform::ui::Buttons::Ok, platform::ui::Icon::Stop, kErrorCaption);
}

void CMainFrame::ShowAbout() {
  CAboutDlg about(this);
  platform::ui::execModal(about);
}

// stored_ keeps a second close event from writing the settings again. The quit call is queued, so
// it runs only after this handler has returned to the event loop.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!stored_) {
    stored_ = true;
    // A hidden run changes no setting of the user's: its windows were never seen.
    if (view_ != nullptr && !view_->Hidden()) view_->StoreSettings(placementOf(*child_));
    if (tty_.IsOpen()) tty_.Close();
    // A frame that was never shown has no placement of the user's to keep.
    if (isVisible())
      platform::profile::writeString(settingsPath_, kSettingsSection, kKeyMainWindowPos, placementOf(*this));
  }
  if (child_ != nullptr) child_->AllowClose();
  event->accept();
  // The program ends with its main frame, also when it was never shown.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace kvxtty::ui
