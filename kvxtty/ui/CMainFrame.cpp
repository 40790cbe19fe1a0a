#include "kvxtty/ui/CMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenuBar>

#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/ui/CAboutDlg.h"
#include "kvxtty/ui/CChildFrame.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"

namespace kvxtty::ui {

namespace {

TerminalPlacement storedPlacement(const std::string& path, const char* key, const char* fallback) {
  const std::string text = platform::profile::getString(path, kSettingsSection, key, fallback);
  if (auto p = ParseTerminalPlacement(text)) return *p;
  return *ParseTerminalPlacement(fallback);
}

void applyRectangle(QWidget& window, const TerminalPlacement& p) {
  if (p.right > p.left && p.bottom > p.top)
    window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

}  // namespace

CMainFrame::CMainFrame(std::string settingsPath, QWidget* parent)
    : MdiFrame(parent), settingsPath_(std::move(settingsPath)) {
  setObjectName("CMainFrame");
  setWindowTitle(kProgramTitle);
  tty_.SetTrace([](std::uint32_t kind, const std::string& text) { DebugViewTrace(kind, text); });
  kom_ = std::make_unique<CKvxTtyKom>(tty_);
  kom_->SetTrace([](std::uint32_t kind, const std::string& text) { DebugViewTrace(kind, text); });
  kom_->SetSettingsPath(settingsPath_);
  tty_.ReadSettings(settingsPath_);
  buildMenus();
  setIndicators({kCaretPaneId});
  restorePlacement();
}

CMainFrame::~CMainFrame() { tty_.Close(); }

void CMainFrame::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
  exit->setObjectName(QString::number(ID_APP_EXIT));
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* about = help->addAction(tr("&About kvxtty..."), this, &CMainFrame::ShowAbout);
  about->setObjectName(QString::number(ID_APP_ABOUT));
}

// A stored show command with both low bits set counts as maximised, one
// with the bit of value 2 as minimised; the rectangle is applied either way.
void CMainFrame::restorePlacement() {
  const TerminalPlacement p = storedPlacement(settingsPath_, kKeyMainWindowPos, kDefaultMainWindowPos);
  applyRectangle(*this, p);
  if ((p.showCmd & kShowMaximized) == kShowMaximized)
    showCommand_ = kShowMaximized;
  else if (p.showCmd & kShowMinimized)
    showCommand_ = kShowMinimized;
  else
    showCommand_ = p.showCmd;
}

void CMainFrame::ShowWith(std::uint32_t showCommand) {
  if (showCommand == kShowHide) return;
  if (showCommand == kShowMaximized)
    showMaximized();
  else if (showCommand == kShowMinimized)
    showMinimized();
  else
    show();
}

CKvxttyView* CMainFrame::CreateTerminal() {
  view_ = new CKvxttyView(tty_, *kom_, settingsPath_);
  child_ = new CChildFrame(view_);
  mdiArea()->addSubWindow(child_);
  const TerminalPlacement p = storedPlacement(settingsPath_, kKeyWindowPos, kDefaultWindowPos);
  applyRectangle(*child_, p);
  if ((p.showCmd & kShowMaximized) == kShowMaximized)
    child_->showMaximized();
  else
    child_->show();
  return view_;
}

std::string CMainFrame::placementOf(const QWidget& window) const {
  TerminalPlacement p;
  const QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  p.flags = window.isMaximized() ? kPlacementRestoreMaximized : 0;
  p.showCmd = window.isMaximized() ? kShowMaximized : (window.isMinimized() ? kShowMinimized : 1);
  p.left = r.left();
  p.top = r.top();
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  return FormatTerminalPlacement(p);
}

void CMainFrame::ShowAbout() {
  CAboutDlg about(this);
  platform::ui::execModal(about);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!stored_) {
    stored_ = true;
    if (view_ != nullptr) view_->StoreSettings(placementOf(*child_));
    if (tty_.IsOpen()) tty_.Close();
    if (isVisible())
      platform::profile::writeString(settingsPath_, kSettingsSection, kKeyMainWindowPos, placementOf(*this));
  }
  if (child_ != nullptr) child_->AllowClose();
  event->accept();
  // The program ends with its main frame, also when it was never shown.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace kvxtty::ui
