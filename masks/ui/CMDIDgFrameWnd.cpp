/*
 * Ties one diagnostics document to its view in an MDI child and runs both from creation to
 * closing. The constructor builds document, view and command table; Place then applies the stored
 * layout and lets the document arrange itself with the view's text measure. Commands about the set
 * of windows go to the shared DiagWindows, the others to this frame's document or its monitor.
 * Closing stores the layout while the view still exists, then takes monitor, commands, view and
 * document apart in that order. After that the frame is an empty shell waiting for its deletion.
 */
#include "masks/ui/CMDIDgFrameWnd.h"

#include <QMdiArea>

#include <utility>

#include "link/core/CReceiverProtoWnd.h"
#include "masks/core/DiagConstants.h"
#include "masks/ui/CParaListeDialog.h"
#include "masks/ui/CParaSchreibenDlg.h"
#include "masks/ui/CProzDoc.h"
#include "masks/ui/CProzVW.h"
#include "masks/ui/DiagWindows.h"
#include "project/model/WindowHost.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

using namespace masks::diag;
using platform::ui::CommandUi;

CMDIDgFrameWnd::CMDIDgFrameWnd(DiagWindows& windows, ProzGemeinsam& shared, int kind)
    : x_windows(windows), x_kind(kind), x_doc(std::make_unique<CProzDoc>(windows, shared, kind)) {
  // Qt deletes the frame once its close is accepted, so it must live on the heap, and pointers to
  // it end with the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kind == kKindParams ? "diagParams" : "diagFlags");
  // The view keeps working on the document passed here, which is why x_doc is created earlier, in
  // the initialiser list.
  x_view = new CProzVW(*x_doc, this);
  setWidget(x_view);
  const int title = kind == kKindParams ? DiagText::kParamTitle : DiagText::kFlagTitle;
  setWindowTitle(platform::ui::resString(title) + " - " + platform::ui::resString(DiagText::kDocTitle));
  AddCommands();
}

// A frame destroyed without being closed, for instance together with its parent, still stores its
// layout and goes through the same ordered teardown. After a normal close x_closed keeps it from
// running twice.
CMDIDgFrameWnd::~CMDIDgFrameWnd() {
  if (!x_closed) queryClose();
}

int CMDIDgFrameWnd::Kind() const { return x_kind; }

void CMDIDgFrameWnd::Place(QMdiArea* area) {
  // The frame joins the area before it gets its geometry, as the stored coordinates are relative
  // to its parent.
  if (area) area->addSubWindow(this);
  auto& layout = x_doc->Shared().Layout();
  const project::model::LayoutRect r = layout.GetGroesse(Kind());
  // A stored rectangle counts when its left edge is not the default marker and it has a positive
  // width and height. Left 10, top 20, right 310, bottom 220 gives a window of 300 by 200;
  // otherwise just a starting size is set.
  if (r.left != project::model::kUseDefault && r.right > r.left && r.bottom > r.top)
    setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  else
    resize(Kind() == kKindParams ? 420 : 360, 300);
  const int show = layout.GetShow(Kind());
  // The codes are those StoreLayout writes: 3 for maximised, 2 for minimised. Other values show
  // the window normally.
  if (show == 3)
    showMaximized();
  else if (show == 2)
    showMinimized();
  else
    show == 0 ? QMdiSubWindow::show() : QMdiSubWindow::show();
  // The order matters: SetUp arranges the document, the scroll ranges follow from that
  // arrangement, and the stored position can be reached only within those ranges. Negative stored
  // positions become 0.
  x_doc->SetUp(x_view->Measure(), *x_view);
  x_view->UpdateScrollSizes();
  x_view->ScrollTo(QPoint(std::max(0, layout.GetSPosX(Kind())), std::max(0, layout.GetSPosY(Kind()))));
  x_view->setFocus();
}

void CMDIDgFrameWnd::Redraw() {
  // Between closing and deletion the frame has no view, and a redraw of all windows may still
  // reach it.
  if (!x_view) return;
  x_view->UpdateScrollSizes();
  x_view->viewport()->update();
}

void CMDIDgFrameWnd::EditOwnList() {
  // The document supplies the list model and calls back to run the dialog on it. The view's
  // measure goes along so that the document can arrange the changed entries.
  const bool changed = x_doc->EditList([this](ParaListeModel& m) { return CParaListeDialog(m, this).run(); },
                                       x_view->Measure());
  if (changed) x_windows.RedrawAll();
}

void CMDIDgFrameWnd::StoreLayout() {
  auto& layout = x_doc->Shared().Layout();
  const QRect g = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  // Right and bottom are stored as left plus width and top plus height, so Place gets the size
  // back by subtraction. Left 10 and width 300 store 310, where QRect::right() would give 309.
  layout.SetGroesse(Kind(), g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  layout.SetShow(Kind(), isMaximized() ? 3 : isMinimized() ? 2 : 1);
  layout.SetSPosX(Kind(), x_view->ScrollPosition().x());
  layout.SetSPosY(Kind(), x_view->ScrollPosition().y());
}

bool CMDIDgFrameWnd::queryClose() {
  // A second call does nothing, so the destructor and repeated close requests find the work done.
  // The close is never refused.
  if (x_closed) return true;
  x_closed = true;
  StoreLayout();
  // Monitoring stops first (waiting for the outputs to switch off) while the
  // view can still draw; then the view goes before the document it shows.
  if (DiagMonitor* monitor = x_doc->Monitor()) monitor->Detach();
  // The commands' handlers use view and document: a closed window, waiting
  // for its deletion, handles no command any more.
  commands() = platform::ui::CommandMap{};
  // x_view becomes null before the view is destroyed, so a Redraw during the destruction returns
  // at once.
  delete std::exchange(x_view, nullptr);
  x_doc.reset();
  // The owner hears of it last, when neither view nor document is left to be used.
  x_windows.FrameClosed(this);
  return true;
}

void CMDIDgFrameWnd::AddCommands() {
  auto& c = commands();
  // The introduction on demand, and the help of the diagnostics windows.
  c.on(DiagCommand::kIntroHelp, [this] { x_windows.Host().ShowIntroduction(DiagWindows::kHelpKey, true); });
  c.on(DiagCommand::kHelpIndex, [this] { x_windows.Host().ShowKindHelp(DiagWindows::kHelpKey, 0); });
  // The link is asked for anew at each use, since there may be none or it may be disconnected. The
  // update rules below hold a copy of this lambda, as they outlive this function.
  auto linkUp = [this] { return x_windows.Link() && x_windows.Link()->IsConnected(); };
  c.on(
      DiagCommand::kParamWindow, [this] { x_windows.ToggleKind(kKindParams); },
      [this](CommandUi& ui) {
        ui.Enable();
        ui.SetCheck(x_windows.HasKind(kKindParams));
      });
  c.on(
      DiagCommand::kFlagWindow, [this] { x_windows.ToggleKind(kKindFlags); },
      [this](CommandUi& ui) {
        ui.Enable();
        ui.SetCheck(x_windows.HasKind(kKindFlags));
      });
  c.on(
      DiagCommand::kCloseAll, [this] { x_windows.CloseAll(true); }, [](CommandUi& ui) { ui.Enable(); });
  // Positioning and automatic arrangement exclude each other: the update rule of either one
  // disables it while the other is on.
  c.on(
      DiagCommand::kPositioning,
      [this] {
        x_doc->SetPositioning(!x_doc->Positioning());
        x_view->viewport()->update();
      },
      [this](CommandUi& ui) {
        ui.Enable(!x_doc->AutoArrange());
        ui.SetCheck(!x_doc->AutoArrange() && x_doc->Positioning());
      });
  // The kind is captured by value, so both handlers keep their own. The command goes through
  // DiagWindows because the list may belong to the other window, and it is enabled just while that
  // window is open.
  for (int kind : {kKindParams, kKindFlags}) {
    const int id = kind == kKindParams ? DiagCommand::kEditParamList : DiagCommand::kEditFlagList;
    c.on(
        id, [this, kind] { x_windows.EditList(kind); },
        [this, kind](CommandUi& ui) { ui.Enable(x_windows.HasKind(kind)); });
  }
  c.on(
      DiagCommand::kMonitoring,
      [this] {
        if (x_doc->Monitor()) x_doc->Monitor()->Toggle();
      },
      [this, linkUp](CommandUi& ui) {
        ui.Enable(linkUp());
        ui.SetCheck(linkUp() && x_doc->Monitor() && x_doc->Monitor()->Monitoring());
      });
  c.on(
      DiagCommand::kAutoArrange,
      [this] {
        x_doc->ToggleAutoArrange(x_view->Measure());
        Redraw();
      },
      [this](CommandUi& ui) {
        ui.Enable(!x_doc->Positioning());
        ui.SetCheck(!x_doc->Positioning() && x_doc->AutoArrange());
      });
  c.on(
      DiagCommand::kOutputs,
      [this] {
        if (x_doc->Monitor()) x_doc->Monitor()->SwitchOutputs();
      },
      [this](CommandUi& ui) {
        const DiagMonitor* m = x_doc->Monitor();
        // Outputs can be switched only from the flag window and only once the monitor holds valid
        // values. The check mark needs the same condition, which also guards the null monitor.
        const bool on = Kind() == kKindFlags && m && m->ValuesValid();
        ui.Enable(on);
        ui.SetCheck(on && m->OutputsOn());
      });
  c.on(
      DiagCommand::kCatalogueNames,
      [this] {
        x_doc->ToggleNames(x_view->Measure());
        Redraw();
      },
      [this](CommandUi& ui) {
        ui.Enable();
        ui.SetCheck(x_doc->CatalogueNames());
      });
  c.on(
      DiagCommand::kWriteDialog,
      [this] {
        // The link is tested again here, because the handler dereferences it and the update rule
        // ran earlier.
        if (auto* link = x_windows.Link()) CParaSchreibenDlg(*link, x_doc->Shared().Context(), this).run();
      },
      [linkUp](CommandUi& ui) { ui.Enable(linkUp()); });
}

}  // namespace masks::ui
