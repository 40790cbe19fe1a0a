/*
 * Hosts one numbered management window, restoring its placement from the project's layout and
 * writing it back at the close. The constructor takes the number and builds the view; Place must
 * follow while the document is still attached, as it reads the layout without a null check. A
 * close by the user and one by the document both pass through queryClose, but only the first
 * reports back to the document. After Detach the frame can still answer for its caption and
 * commands.
 */
#include "nc/ui/CMDINcVerwFrameWnd.h"

#include <QMdiArea>
#include <QTimer>

#include "masks/core/MaskConstants.h"
#include "masks/core/MaskViewGeometry.h"
#include "nc/core/NcConstants.h"
#include "nc/ui/CNcVerwDoc.h"
#include "nc/ui/CNcVerwVw.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/NcVerwWindows.h"
#include "nc/ui/NcWindowMenu.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {
// These values are kept in the layout as the show state; when read back, any value other than 2 or
// 3 opens the window normally.
constexpr int kShowMaximised = 3;
constexpr int kShowMinimised = 2;
constexpr int kShowNormal = 1;
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 320;
}  // namespace

CMDINcVerwFrameWnd::CMDINcVerwFrameWnd(CNcVerwDoc& doc, project::model::WindowHost* host)
    : x_doc(&doc), x_number(doc.model().TakeNextWindow()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QString("ncVerwFrame%1").arg(x_number));
  x_definition = doc.model().List().GetFensterRect(x_number);
  x_view = new CNcVerwVw(doc, *this, host);
  setWidget(x_view);
  AddNcMenuBar(*this, kManagementTemplate, [this] { return commandRoute(); });
}

CMDINcVerwFrameWnd::~CMDINcVerwFrameWnd() { Detach(); }

void CMDINcVerwFrameWnd::Detach() {
  if (x_view) x_view->Detach();
  x_doc = nullptr;
}

void CMDINcVerwFrameWnd::Place(QMdiArea* area) {
  if (area) area->addSubWindow(this);
  project::model::CFensterLayout& layout = x_doc->model().Layout();
  masks::MaskRect r;
  // The left edge alone tells whether a rectangle was saved. A saved size is kept as it is, so the
  // enlargement below is skipped for it.
  const bool saved = layout.GetGroesse(x_number).left != project::model::kUseDefault;
  if (masks::MaskCreationRect(layout, x_number, x_definition, r))
    setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  else
    resize(kDefaultWidth, kDefaultHeight);
  const int show = layout.GetShow(x_number);
  if (show == kShowMaximised)
    showMaximized();
  else if (show == kShowMinimised)
    showMinimized();
  else
    this->show();
  x_view->OnInitialUpdate();
  // A window placed by its definition gets the client area its controls were laid out for.
  if (!saved && !isMaximized() && !isMinimized()) {
    // The frame may only grow: content of 500 x 300 in a viewport of 480 x 320 gives (20, -20),
    // which expandedTo turns into (20, 0).
    const QSize missing = (x_view->ScrollSize() - x_view->maximumViewportSize()).expandedTo(QSize(0, 0));
    if (missing.width() > 0 || missing.height() > 0) resize(size() + missing);
  }
  const QString caption = platform::ui::fromCp1252(Caption());
  if (windowTitle() != caption) setWindowTitle(caption);
  if (area) area->setActiveSubWindow(this);
  x_view->setFocus(Qt::OtherFocusReason);
  // The first button takes the focus once the frame has laid out its view.
  QPointer<CNcVerwVw> view(x_view);
  // The zero timer fires once control is back in the event loop. Having x_view as context drops
  // the call if the view is destroyed first, and the focus test avoids taking the focus back from
  // another widget.
  QTimer::singleShot(0, x_view, [view] {
    if (view && view->hasFocus()) view->FocusFirst();
  });
}

std::string CMDINcVerwFrameWnd::Caption() const {
  // Numbers from kFirstListWindow on get an empty caption here, and StoreLayout saves nothing for
  // them.
  if (!x_doc || x_number >= verw::kFirstListWindow) return {};
  const std::string* name = x_doc->model().List().GetFensterName(x_number);
  return name ? *name : std::string();
}

void CMDINcVerwFrameWnd::CloseFromDocument() {
  if (x_closing) return;
  // Must be set before close(), because queryClose reads it to leave out the report to the
  // document.
  x_fromDocument = true;
  close();
}

std::vector<const platform::ui::CommandMap*> CMDINcVerwFrameWnd::commandRoute() const {
  std::vector<const platform::ui::CommandMap*> route{&x_view->commands()};
  if (x_doc) route.push_back(&x_doc->commands());
  route.push_back(&commands());
  return route;
}

bool CMDINcVerwFrameWnd::CommandHelp(std::uint32_t helpId) {
  x_view->OnHelp(helpId);
  return true;
}

void CMDINcVerwFrameWnd::StoreLayout() {
  if (!x_doc || x_number >= verw::kFirstListWindow) return;
  project::model::CFensterLayout& layout = x_doc->model().Layout();
  // A maximised or minimised frame stores its last normal rectangle. Right and bottom are outer
  // edges: position (10, 20) with size 480 x 320 is stored as 10, 20, 490, 340, which Place turns
  // back into the same size.
  const QRect g = (isMaximized() || isMinimized()) && x_normal.isValid() ? x_normal : geometry();
  layout.SetGroesse(x_number, g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  layout.SetShow(x_number, isMaximized() ? kShowMaximised : isMinimized() ? kShowMinimised : kShowNormal);
  const project::model::LayoutPoint mpos = layout.GetMPos(x_number);
  layout.SetMPos(x_number, mpos.x, mpos.y);
  layout.SetSPosX(x_number, x_view->ScrollPosition().x());
  layout.SetSPosY(x_number, x_view->ScrollPosition().y());
}

bool CMDINcVerwFrameWnd::queryClose() {
  if (x_closing) return true;
  StoreLayout();
  // Set before the document is told, so a CloseFromDocument call made in response returns at once
  // and the layout is not stored twice.
  x_closing = true;
  if (x_fromDocument || !x_doc) return true;
  CNcVerwDoc* doc = x_doc.data();
  doc->FrameClosing(*this);
  doc->windows().ActivateAfterClose();
  return true;
}

void CMDINcVerwFrameWnd::moveEvent(QMoveEvent* e) {
  MdiChildFrame::moveEvent(e);
  // Recorded in the normal state only, otherwise StoreLayout would save the maximised or minimised
  // size as the normal one.
  if (!isMaximized() && !isMinimized()) x_normal = geometry();
}

void CMDINcVerwFrameWnd::resizeEvent(QResizeEvent* e) {
  MdiChildFrame::resizeEvent(e);
  if (!isMaximized() && !isMinimized()) x_normal = geometry();
}

}  // namespace nc::ui
