/*
 * Ties the menu bar, the toolbar and the MDI children to one command router. Menu and toolbar
 * entries are actions fetched from the router by command id, and the router gets its command maps
 * from route(), which looks up the active child when called. One refresh pass updates the commands
 * and then the panes; a timer, a change of the active window, an opening menu and a newly loaded
 * menu all start it.
 */
#include "platform/ui/MdiFrame.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/MdiChildFrame.h"
#include "platform/ui/UiText.h"

namespace platform::ui {

namespace {
constexpr int kUpdateIntervalMs = 250;  // idle-time refresh of commands and panes
}

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setCentralWidget(mdi_);
  toolbar_ = addToolBar(QString());
  toolbar_->setObjectName(controlName(kToolbarControlId));
  statusBar()->setObjectName(controlName(kStatusBarControlId));
  router_.setRoute([this] { return route(); });
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &MdiFrame::refresh);
  timer->start(kUpdateIntervalMs);
  // Commands follow a window change at once instead of waiting up to 250 ms for the timer.
  connect(mdi_, &QMdiArea::subWindowActivated, this, &MdiFrame::refresh);
}

// The area's children still change while the frame goes (hidden as its
// window closes); by then there is no frame to refresh.
MdiFrame::~MdiFrame() { disconnect(mdi_, nullptr, this, nullptr); }

// The order is the precedence. The list holds plain pointers, so the maps must outlive its use.
std::vector<const CommandMap*> MdiFrame::route() const {
  std::vector<const CommandMap*> maps;
  if (MdiChildFrame* child = activeChild()) maps = child->commandRoute();
  maps.push_back(&commands_);
  if (appCommands_) maps.push_back(appCommands_);
  return maps;
}

void MdiFrame::refresh() {
  router_.updateAll();
  updateIndicators();
}

bool MdiFrame::loadMenu(std::uint32_t id) {
  const auto* library = resourceLibrary();
  const auto* menu = library ? library->menu(id) : nullptr;
  // Left before the bar is cleared, so a failed load keeps the present menu.
  if (!menu) return false;
  menuBar()->clear();
  std::vector<QMenu*> open;  // open[d] receives items of depth d + 1
  for (std::uint32_t i = 0; i < menu->count; ++i) {
    const auto& item = menu->items[i];
    // Drops the popups deeper than this item, leaving its parent last. After a popup of depth 0,
    // an item of depth 1 keeps one entry and goes into that popup; a following item of depth 0
    // empties the list and goes to the bar. The table must therefore list a popup before its
    // items.
    open.resize(item.depth);
    QMenu* parentMenu = item.depth == 0 ? nullptr : open.back();
    QString text = fromCp1252(item.text);
    if (item.kind == platform::res::MenuItemKind::Popup) {
      QMenu* sub = parentMenu ? parentMenu->addMenu(text) : menuBar()->addMenu(text);
      connect(sub, &QMenu::aboutToShow, this, &MdiFrame::refresh);
      open.push_back(sub);
    } else if (item.kind == platform::res::MenuItemKind::Separator) {
      if (parentMenu) parentMenu->addSeparator();
    } else {
      QAction* act = router_.action(item.id);
      act->setText(text);
      if (parentMenu)
        parentMenu->addAction(act);
      else
        menuBar()->addAction(act);
    }
  }
  refresh();
  return true;
}

void MdiFrame::setToolbar(const std::vector<std::uint32_t>& ids) {
  toolbar_->clear();
  for (std::uint32_t id : ids) {
    if (id == kSeparatorId)
      toolbar_->addSeparator();
    else
      toolbar_->addAction(router_.action(id));
  }
}

// Panes are appended, so a further call adds to those already there.
void MdiFrame::setIndicators(const std::vector<std::uint32_t>& ids) {
  for (std::uint32_t id : ids) {
    auto* label = new QLabel(this);
    label->setObjectName(controlName(id));
    label->setMinimumWidth(40);
    statusBar()->addPermanentWidget(label);
    panes_.emplace_back(id, label);
  }
}

void MdiFrame::setPaneText(std::uint32_t indicatorId, const QString& text) {
  for (auto& [id, label] : panes_) {
    if (id == indicatorId) label->setText(text);
  }
}

QString MdiFrame::paneText(std::uint32_t indicatorId) const {
  for (const auto& [id, label] : panes_) {
    if (id == indicatorId) return label->text();
  }
  // An id without a pane reads as empty text.
  return {};
}

MdiChildFrame* MdiFrame::activeChild() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  // Qt reports no active subwindow while the focus is outside the program's window; the current
  // one is then the child that was last active, so its commands stay on the route.
  if (!sub && !mdi_->subWindowList().isEmpty()) sub = mdi_->currentSubWindow();
  return qobject_cast<MdiChildFrame*>(sub);
}

void MdiFrame::addChild(MdiChildFrame* child) {
  mdi_->addSubWindow(child);
  child->show();
  mdi_->setActiveSubWindow(child);
}

}  // namespace platform::ui
