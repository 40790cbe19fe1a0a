/*
 * Builds the main window around the application object: menu, toolbar, status panes and the ways
 * into the help. Commands go through the router to the application's table or the frame's own, and
 * a block test from the application can hold them back. LoadFrame must succeed before the menu
 * actions and panes are used. The pane texts are rebuilt from stored recording and caret values,
 * so a single refresh can redraw them together. Closing the window first closes the project, which
 * the user can refuse, and then ends the program.
 */
#include "tarvos32/ui/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include "link/core/CReceiverProtoWnd.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MdiChildFrame.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

namespace {
constexpr const char* kFiveBlanks = "     ";
}

// Returns true when the help was shown. On failure it shows a message with the caller's name, the
// file, the command and the data, and returns false, so callers need no message of their own.
bool CallHtmlHelp(const std::string& owner, const std::string& file, int command, std::uint32_t data) {
  if (platform::ui::showHelp({file, command, data})) return true;
  project::model::showMessage(project::model::Message().text(
      16139, {owner, file, static_cast<long long>(command), static_cast<long long>(data)}));
  return false;
}

CMainFrame::CMainFrame(CMainApp& app) : m_app(app) {
  setObjectName("CMainFrame");
  setApplicationCommands(&app.commands());
  // The router asks this function about a command id, and any nonzero answer from the application
  // counts as blocked.
  router().setBlocked([this](std::uint32_t id) { return m_app.IsMenuCommandBlocked(id) != 0; });
  commands().on(ids::kHelpIndex, [this] { OnHelpIndex(); });
  auto* f1 = new QAction(this);
  f1->setShortcut(QKeySequence::HelpContents);
  connect(f1, &QAction::triggered, this, [this] { OnCommandHelp(0); });
  // The action is in no menu; adding it to the window is what makes its shortcut work. It asks for
  // help without a context, id 0.
  addAction(f1);
}

// Returns false at once when the menu cannot be loaded. The menu has to come first, because the
// icons and the recent entries are set on actions fetched from the router by id.
bool CMainFrame::LoadFrame(std::uint32_t resourceId, bool fixedCaption) {
  if (!loadMenu(resourceId)) return false;
  // F1 on a highlighted menu entry asks for that command's help.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->installEventFilter(this);
  setWindowTitle(platform::ui::resString(resourceId));
  QStyle* s = style();
  router().action(ids::kOpenProject)->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  router().action(ids::kCloseProject)->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
  router().action(ids::kShowProject)->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
  router().action(ids::kToggleLevel)->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
  router().action(ids::kAbout)->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
  router().action(ids::kHelpIndex)->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
  using platform::ui::kSeparatorId;
  setToolbar({ids::kOpenProject, ids::kCloseProject, ids::kShowProject, kSeparatorId, ids::kToggleLevel,
              ids::kConnect, kSeparatorId, ids::kOpenMachineData, ids::kOpenNc, ids::kOpenRParam,
              ids::kOpenDiagnostics, ids::kOpenRecording, ids::kOpenCurves, ids::kOpenFieldbus, kSeparatorId,
              ids::kAbout, ids::kHelpIndex});
  setIndicators({ids::kPaneRecording, ids::kPaneCaps, ids::kPaneNum, ids::kPaneEmpty, ids::kPaneBlanks});
  if (fixedCaption) {
    // With CustomizeWindowHint only the listed parts of the title bar remain, so there is no
    // minimize or maximize button. Changing the flags hides a visible window in Qt, so this
    // belongs before the window is shown.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
  }
  auto rect = m_app.MainWindowRect();
  // The values are left, top, width and height. A negative left or a zero size means there is no
  // usable position: {-1, 0, 800, 600} is ignored, and with it the fixed size.
  if (rect[0] >= 0 && rect[2] != 0 && rect[3] != 0) {
    setGeometry(rect[0], rect[1], rect[2], rect[3]);
    if (fixedCaption) setFixedSize(rect[2], rect[3]);
  }
  UpdateRecentMenu();
  updateIndicators();
  return true;
}

// The entries are fixed actions that are shown or hidden, never created here. With two projects,
// the first two ids are visible and the rest hidden.
void CMainFrame::UpdateRecentMenu() {
  const QStringList list = m_app.recentProjects();
  for (std::uint32_t id = ids::kRecentFirst; id <= ids::kRecentLast; ++id) {
    const int i = static_cast<int>(id - ids::kRecentFirst);
    QAction* act = router().action(id);
    act->setVisible(i < list.size());
    // Entry 1 reads "&2" and the path, so 2 is its access key. The path is cut to 100 characters
    // and filled in last, so a "%1" inside it is not taken for a placeholder.
    if (i < list.size()) act->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(list[i].left(100)));
  }
}

void CMainFrame::updateIndicators() {
  // The lock panes are blank where the platform cannot tell the keys' states.
  const platform::ui::KeyLocks locks = m_keyLocks().value_or(platform::ui::KeyLocks{});
  setPaneText(ids::kPaneCaps, locks.caps ? platform::ui::kCapsLockPaneText : "");
  setPaneText(ids::kPaneNum, locks.num ? platform::ui::kNumLockPaneText : "");
  // Panes 4 and 5 show the NC editor's caret while one has the focus.
  setPaneText(ids::kPaneEmpty,
              m_caretLine < 0 ? QString() : QStringLiteral("%1:%2").arg(m_caretLine).arg(m_caretColumn));
  setPaneText(ids::kPaneBlanks, m_caretMode.empty() ? kFiveBlanks : QString::fromStdString(m_caretMode));
  setPaneText(ids::kPaneRecording, RecordingPaneText());
}

void CMainFrame::SetRecordingStatus(int status) {
  // The value is kept because updateIndicators rebuilds this pane too and would otherwise lose the
  // status.
  m_recordingStatus = status;
  setPaneText(ids::kPaneRecording, RecordingPaneText());
}

// The short text of the link for the recording status (before its '|');
// blanks while no status is known and for a status without such a text.
QString CMainFrame::RecordingPaneText() const {
  ctrllink::CReceiverProtoWnd* link = m_app.Receiver();
  if (m_recordingStatus < 0 || !link) return kFiveBlanks;
  std::string text;
  if (!link->FormatRecordingText(static_cast<std::uint32_t>(m_recordingStatus), text)) return kFiveBlanks;
  // Only the part before the bar is shown: from "REC|running" the bar is at 3 and the pane gets
  // "REC". A text without a bar gives blanks.
  const auto bar = text.find('|');
  if (bar == std::string::npos) return kFiveBlanks;
  return platform::ui::fromCp1252(text.substr(0, bar));
}

void CMainFrame::SetCaretStatus(int line, int column, const std::string& mode) {
  m_caretLine = line;
  m_caretColumn = line < 0 ? -1 : column;
  m_caretMode = mode;
  updateIndicators();
}

void CMainFrame::OnHelpIndex() {
  std::string file;
  if (CHilfe(m_app.helpEnvironment()).FindGeneralHelpFile(1, file)) {
    CallHtmlHelp("CMainFrame", file, platform::ui::kHelpDisplayTopic, 0);
  }
}

void CMainFrame::OnCommandHelp(std::uint32_t helpId) {
  // The active window's help takes the context; a window without context
  // help shows its own help.
  if (auto* child = activeChild()) {
    // The active window is asked first. If it has no help for the id, the help index command is
    // run through the router, and the general help below is reached only when that is not handled
    // either.
    if (child->CommandHelp(helpId) || router().execute(ids::kHelpIndex)) return;
  }
  std::string file;
  if (!CHilfe(m_app.helpEnvironment()).FindGeneralHelpFile(1, file)) return;
  // Id 0 opens the start topic of the general help file; any other id is passed as a context
  // number.
  CallHtmlHelp("CMainFrame", file, helpId ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic,
               helpId);
}

// Menu actions carry their command id in the object name: "id120" gives 120. A missing action,
// another prefix or a rest that is no number, as in "idle", gives 0, which stands for no command.
std::uint32_t CMainFrame::MenuCommandId(const QAction* action) {
  if (!action) return 0;
  const QString name = action->objectName();
  if (!name.startsWith("id")) return 0;
  bool ok = false;
  const std::uint32_t id = name.mid(2).toUInt(&ok);
  return ok ? id : 0;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
    return platform::ui::MdiFrame::eventFilter(watched, event);
  // The highlighted entry is read before the menus close, since closing clears it.
  const std::uint32_t id = MenuCommandId(menu->activeAction());
  // The menu closes first, as it does for a chosen command.
  for (QWidget* w = menu; qobject_cast<QMenu*>(w); w = w->parentWidget()) w->close();
  menuBar()->setActiveAction(nullptr);
  // The base is added only to a real id, so that a menu without a highlighted command still asks
  // for the general help with 0.
  OnCommandHelp(id ? id + kMenuHelpBase : 0);
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A refused CloseProject keeps both the project and the window. The base class is asked only
  // afterwards and can still refuse, in which case the program goes on without quitting.
  if (m_app.IsProjectOpen() && !m_app.CloseProject(1)) {
    event->ignore();
    return;
  }
  platform::ui::MdiFrame::closeEvent(event);
  if (!event->isAccepted()) return;
  // The program ends with its main window: help windows and every other
  // top-level window close with it, and the event loop ends even when one of
  // them stays.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != this && w->isVisible()) w->close();
  }
  QCoreApplication::quit();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  MdiFrame::moveEvent(event);
  m_app.FrameMoved(pos().x(), pos().y());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  MdiFrame::resizeEvent(event);
  // Only the width is passed on; a change of height alone reports the same width again.
  m_app.FrameResized(width());
}

}  // namespace tarvos32::ui
