/*
 * Shows one window of a mask document as an MDI child with its own menu bar. The document hands
 * out the window number, which decides between a mask window, placed by the saved layout or its
 * definition, and a list window, which has a default size and keeps no placement. Menu items run
 * through a command table filled by the document's and the view's commands, with the host able to
 * block single ids. The frame registers its view with the document and must remove it again
 * exactly once; x_attached records whether that is still due. Closing the last frame closes the
 * document too.
 */
#include "masks/ui/CMDIMdFrameWnd.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskViewGeometry.h"
#include "masks/ui/CMDvw.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "project/model/FensterLayout.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace masks::ui {

using namespace view;

namespace {
// Place reads these codes from the layout and StoreLayout writes them, so both must keep the same
// values.
constexpr int kShowMaximised = 3;
constexpr int kShowMinimised = 2;
constexpr int kShowNormal = 1;
}  // namespace

// Taking the number advances the document's choice of window, so one frame must be built for each
// window wanted. The number stays fixed for the frame's life.
CMDIMdFrameWnd::CMDIMdFrameWnd(CMDDoc& doc, project::model::WindowHost* host, std::uint32_t menuId)
    : x_doc(doc), x_host(host), x_number(doc.TakeNextWindow()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QString("maskFrame%1").arg(x_number));
  const CFensterliste* list = doc.GetFensterliste();
  x_definition = list ? list->GetFensterRect(x_number) : MaskRect{kDefaultPosition, kDefaultPosition, 0, 0};
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  BuildMenu(body, menuId);
  x_view = new CMDvw(doc, *this, host);
  layout->addWidget(x_view);
  setWidget(body);
  // Both binders fill the same table, and the view's part can run only after the view has been
  // created.
  BindDocumentCommands();
  x_view->BindCommands(commands());
  doc.AddView(x_view);
  x_titleTimer = new QTimer(this);
  // The caption is polled instead of being pushed by the document, so a changed title appears at
  // the next tick.
  connect(x_titleTimer, &QTimer::timeout, this, [this] { OnUpdateFrameTitle(); });
  x_titleTimer->start(kCaptionRefreshMs);
}

CMDIMdFrameWnd::~CMDIMdFrameWnd() {
  // A frame that closed normally has already let go of the document. Only one destroyed without
  // closing still has to take its view out of it, so that the document keeps no pointer to a dead
  // view.
  if (!x_attached) return;
  x_doc.RemoveView(x_view);
  x_view->Detach();
}

QRect CMDIMdFrameWnd::CreationRect(const project::model::CFensterLayout& layout, int number,
                                   const MaskRect& definition) {
  MaskRect r;
  // An empty QRect, which is invalid, tells Place that neither layout nor definition gave a usable
  // rectangle.
  if (!MaskCreationRect(layout, number, definition, r)) return {};
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}

void CMDIMdFrameWnd::Place(QMdiArea* area) {
  if (area) area->addSubWindow(this);
  // Remembers whether the layout has a placement of its own, since a size the user left must not
  // be enlarged further down. List windows are tested first and never look into the layout.
  const bool saved =
      x_number < kFirstListWindow && x_doc.Layout().GetGroesse(x_number).left != project::model::kUseDefault;
  const QRect r = CreationRect(x_doc.Layout(), x_number, x_definition);
  if (r.isValid())
    setGeometry(r);
  else if (x_number >= kFirstListWindow)
    resize(kTableRight + 2 * kTableLeft + kListFrameExtra, kDefaultFrameHeight);
  else
    resize(kDefaultFrameWidth, kDefaultFrameHeight);
  // The minimised position is kept in the layout as it came; windows here have none.
  const int show = x_number < kFirstListWindow ? x_doc.Layout().GetShow(x_number) : 0;
  if (show == kShowMaximised)
    showMaximized();
  else if (show == kShowMinimised)
    showMinimized();
  else
    this->show();
  // The view sets itself up before its scroll size is read below.
  x_view->OnInitialUpdate();
  // A window placed by its definition gets the client area the definition
  // sized its controls for, whatever our title bar and menu take.
  if (!saved && x_number < kFirstListWindow && !isMaximized() && !isMinimized()) {
    // The missing part is what the content needs beyond the viewport, per direction and never
    // below 0. Content of 400 by 300 in a viewport of 420 by 280 gives 0 by 20, so the frame grows
    // in height and does not shrink in width.
    const QSize missing = (x_view->ScrollSize() - x_view->MaximumViewportSize()).expandedTo(QSize(0, 0));
    if (missing.width() > 0 || missing.height() > 0) resize(size() + missing);
  }
  OnUpdateFrameTitle();
  x_view->setFocus(Qt::OtherFocusReason);
}

std::string CMDIMdFrameWnd::Caption() const {
  // List windows have no entry in the window list, so their caption is a text with the document
  // title filled in. A mask window without an entry gets an empty caption.
  if (x_number >= kFirstListWindow) {
    const int id = x_number == kCompareListWindow ? MdText::kCompareListCaption : MdText::kAxisListCaption;
    return platform::text::fillPlaceholders(project::model::textById(id), {x_doc.GetTitle()});
  }
  CFensterliste* list = x_doc.GetFensterliste();
  const FensterEintrag* window = list ? list->FindWindow(x_number) : nullptr;
  return window ? x_doc.CaptionOf(*window) : std::string();
}

void CMDIMdFrameWnd::OnUpdateFrameTitle() {
  // After detaching the document may no longer be used, so the title stays as it was. The
  // comparison below avoids setting an unchanged title at each tick.
  if (!x_attached) return;
  const QString caption = platform::ui::fromCp1252(Caption());
  if (windowTitle() != caption) setWindowTitle(caption);
}

void CMDIMdFrameWnd::RequestClose() {
  // While queryClose has the document closing, the document may ask its frames to close; this
  // frame is already on its way and must not enter its own close again.
  if (!x_closing) close();
}

void CMDIMdFrameWnd::Activate() {
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
}

bool CMDIMdFrameWnd::CommandHelp(std::uint32_t helpId) {
  x_view->OnHelp(helpId);
  return true;
}

void CMDIMdFrameWnd::StoreLayout() {
  if (x_number >= kFirstListWindow) return;  // list windows keep no placement
  auto& layout = x_doc.Layout();
  // The rectangle the window has when restored: Qt keeps it while maximised or minimised.
  const QRect g = (isMaximized() || isMinimized()) && x_normal.isValid() ? x_normal : geometry();
  layout.SetGroesse(x_number, g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  layout.SetShow(x_number, isMaximized() ? kShowMaximised : isMinimized() ? kShowMinimised : kShowNormal);
  const project::model::LayoutPoint mpos = layout.GetMPos(x_number);
  layout.SetMPos(x_number, mpos.x, mpos.y);
  layout.SetSPosX(x_number, x_view->ScrollPosition().x());
  layout.SetSPosY(x_number, x_view->ScrollPosition().y());
}

void CMDIMdFrameWnd::moveEvent(QMoveEvent* e) {
  MdiChildFrame::moveEvent(e);
  // Moves caused by maximising or minimising are left out, so x_normal keeps the rectangle to
  // restore. resizeEvent does the same for the size.
  if (!isMaximized() && !isMinimized()) x_normal = geometry();
}

void CMDIMdFrameWnd::resizeEvent(QResizeEvent* e) {
  MdiChildFrame::resizeEvent(e);
  if (!isMaximized() && !isMinimized()) x_normal = geometry();
}

bool CMDIMdFrameWnd::queryClose() {
  if (!x_attached) return true;
  // The layout is stored before the document is asked, so that a document closing with this frame
  // already has the final placement. If the close is refused, the frame stays attached and stores
  // again next time.
  StoreLayout();
  if (!x_doc.CanCloseFrame(*x_view)) return false;
  // The last frame closes the document (its layout marks and files).
  if (x_doc.Views().size() == 1 && !x_doc.IsClosed()) {
    // The flag covers just this call and is cleared before the result is looked at, so a refused
    // close leaves the frame closable.
    x_closing = true;
    const bool closed = x_doc.OnCloseDocument();
    x_closing = false;
    if (!closed) return false;
  }
  // From here the destructor and a repeated query skip the teardown. The timer stops and the
  // document forgets the view before the view itself lets go.
  x_attached = false;
  x_titleTimer->stop();
  x_doc.RemoveView(x_view);
  x_view->Detach();
  return true;
}

void CMDIMdFrameWnd::BuildMenu(QWidget* body, std::uint32_t menuId) {
  const auto* library = platform::ui::resourceLibrary();
  const auto* menu = library ? library->menu(menuId) : nullptr;
  // Without a resource library or a menu of this id the frame simply has no menu bar.
  if (!menu) return;
  auto* bar = new QMenuBar(body);
  body->layout()->setMenuBar(bar);
  QMenu* popup = nullptr;
  // The resource is a flat list: a Popup entry opens a new menu in the bar, and the entries after
  // it go there until the next Popup. Popup, command, separator, command makes one menu with two
  // commands and a line between them; entries ahead of the first Popup are dropped.
  for (std::uint32_t i = 0; i < menu->count; ++i) {
    const auto& item = menu->items[i];
    const QString text = platform::ui::fromCp1252(item.text);
    if (item.kind == platform::res::MenuItemKind::Popup) {
      popup = bar->addMenu(text);
      // States are worked out when the menu opens, not kept up to date in between.
      connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenu(*popup); });
    } else if (item.kind == platform::res::MenuItemKind::Separator && popup) {
      popup->addSeparator();
    } else if (popup) {
      QAction* action = popup->addAction(text);
      action->setData(item.id);
      // Qt ignores setChecked on an action that is not checkable, so a further command with a
      // check mark must be added here as well.
      action->setCheckable(item.id == ids::kCmdAxisComparison || item.id == ids::kCmdRead);
      const std::uint32_t id = item.id;
      connect(action, &QAction::triggered, this, [this, id] {
        // The block is tested again on triggering, because the host's answer may have changed
        // since the menu was opened.
        if (!IsBlocked(id)) commands().run(id);
      });
    }
  }
}

bool CMDIMdFrameWnd::IsBlocked(std::uint32_t id) const {
  // Without a host nothing is blocked.
  return x_host && x_host->IsMenuCommandBlocked(id) != 0;
}

void CMDIMdFrameWnd::UpdateMenu(QMenu& popup) {
  for (QAction* a : popup.actions()) {
    if (a->isSeparator()) continue;
    // A command the firmware blocks is disabled before any update rule is asked.
    const std::uint32_t id = a->data().toUInt();
    // A fresh state for each item, so nothing carries over from the one before; a blocked command
    // keeps the initial values.
    platform::ui::CommandUi state;
    if (!IsBlocked(id)) commands().update(id, state);
    a->setEnabled(state.enabled);
    a->setChecked(state.checked);
  }
}

void CMDIMdFrameWnd::BindDocumentCommands() {
  // The handlers hold the document's pointer and not the frame, so the document must outlive their
  // use.
  CMDDoc* doc = &x_doc;
  commands().on(ids::kCmdSave, [doc] { doc->OnSave(); });
  commands().on(ids::kCmdShowMainWindow, [doc] { doc->OnShowMainWindow(); });
  commands().on(ids::kCmdCloseAll, [doc] { doc->OnCloseAll(); });
  commands().on(
      ids::kCmdAxisComparison, [doc] { doc->OnAxisComparison(); },
      [doc](platform::ui::CommandUi& ui) {
        bool checked = false;
        // The call returns whether the command is enabled and fills in the check mark through its
        // argument, so it has to come before SetCheck.
        ui.Enable(doc->OnUpdateAxisComparison(checked));
        ui.SetCheck(checked);
      });
  commands().on(
      ids::kCmdChangeConfiguration, [doc] { doc->OnChangeConfiguration(); },
      [doc](platform::ui::CommandUi& ui) { ui.Enable(doc->OnUpdateChangeConfiguration()); });
}

}  // namespace masks::ui
