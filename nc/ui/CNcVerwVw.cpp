/*
 * Builds one window's controls on a scrolled canvas and routes input to the document.
 * OnInitialUpdate must run once the frame knows its window number; it creates widgets from the
 * model's control entries and stores each widget in its entry. Clicks come directly from the
 * button's signal, keys as posted messages, and both end in OnCmdMsg, which tries the frame's
 * command maps before the control's own events. The entries belong to the model, so Detach clears
 * the widget pointers in them and drops the document, after which the entry points that need it
 * return early.
 */
#include "nc/ui/CNcVerwVw.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "nc/ui/NcWindowMenu.h"
#include "masks/core/MaskViewGeometry.h"
#include "nc/core/NcConstants.h"
#include "nc/ui/CMDINcVerwFrameWnd.h"
#include "nc/ui/CNcVerwButton.h"
#include "nc/ui/CNcVerwDoc.h"
#include "nc/ui/CNcVerwStatic.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/ControlFont.h"
#include "platform/ui/UiText.h"
#include "project/model/WindowHost.h"
#include "platform/ui/StoredColour.h"

namespace nc::ui {

namespace {

// Right and bottom are exclusive here, while QRect's own are inclusive, hence the size form: left
// 10 and right 90 give a width of 80.
QRect rectOf(const masks::MaskRect& r) {
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}

// Modes of the focus rules: the first focus, and a step forwards or backwards.
constexpr int kFirstFocus = 0;
constexpr int kBackwardFocus = 1;
constexpr int kForwardFocus = 2;

}  // namespace

CNcVerwVw::CNcVerwVw(CNcVerwDoc& doc, CMDINcVerwFrameWnd& frame, project::model::WindowHost* host)
    : x_doc(&doc), x_frame(frame), x_host(host) {
  setObjectName("ncVerwView");
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  x_canvas = new QWidget(this);
  x_canvas->setObjectName("ncVerwCanvas");
  setWidget(x_canvas);
  // The canvas keeps the size computed by ScrollSize instead of following the viewport, which is
  // what makes scrolling possible.
  setWidgetResizable(false);
  x_messages = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT message, platform::msg::WParam w, platform::msg::LParam) {
        OnMessage(message, w);
        return platform::msg::LResult{0};
      });
  // F1 reaches the view through its frame (CMDINcVerwFrameWnd::CommandHelp):
  // a shortcut of its own would make the main frame's F1 ambiguous.
  BuildCommands();
}

CNcVerwVw::~CNcVerwVw() { Detach(); }

// Runs from the destructor too and can be repeated: a second call finds no entries, no document
// and no children.
void CNcVerwVw::Detach() {
  // The entries outlive the widgets, so their pointers are cleared before the widgets are deleted
  // below.
  if (x_controls)
    for (masks::ControlEintrag& c : *x_controls) c.created = nullptr;
  x_controls = nullptr;
  x_buttons.clear();
  x_created.clear();
  x_doc = nullptr;
  x_messages.reset();
  for (QWidget* child : x_canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

platform::msg::Hwnd CNcVerwVw::messageWindow() const {
  return x_messages ? x_messages->hwnd() : platform::msg::Hwnd::Null;
}

void CNcVerwVw::BuildCommands() {
  x_commands.on(NcCmd::kHelpIndex, [this] {
    if (x_host) x_host->ShowKindHelpFile(kNcHelpKey, 1, 0);
  });
  x_commands.on(NcCmd::kIntroduction, [this] {
    if (x_host) x_host->ShowIntroduction(kNcHelpKey, true);
  });
}

void CNcVerwVw::OnMessage(std::uint32_t message, platform::msg::WParam wParam) {
  if (!x_doc) return;
  // The model sees every message first; only what it declines is treated as a message from a
  // button.
  if (x_doc->model().OnLinkMessage(message, wParam)) return;
  switch (message) {
    case verw::kTabFromButton:
      if (x_backward)
        FocusPrevious(static_cast<int>(wParam));
      else
        FocusNext(static_cast<int>(wParam));
      break;
    case verw::kBackwardOn:
      x_backward = true;
      break;
    case verw::kBackwardOff:
      x_backward = false;
      break;
    case verw::kCommand:
      // Undoes the button's packing: low word is the control id, high word the notification code.
      OnCmdMsg(static_cast<int>(wParam & 0xFFFF), static_cast<std::uint32_t>((wParam >> 16) & 0xFFFF));
      break;
    default:
      break;
  }
}

void CNcVerwVw::OnInitialUpdate() {
  if (!x_doc) return;
  x_number = x_frame.GetFensterNummer();
  masks::CFensterliste& list = x_doc->model().List();
  const masks::FensterEintrag* window = list.FindWindow(x_number);
  // Windows numbered from kFirstListWindow up get no control entries, so no buttons or labels are
  // built for them.
  x_controls = x_number < verw::kFirstListWindow ? list.GetFensterWert(x_number) : nullptr;
  x_helpId = window ? window->helpId : 0;
  QPalette p = x_canvas->palette();
  p.setColor(QPalette::Window, platform::ui::storedColour(window ? window->colour : masks::kWhite));
  x_canvas->setPalette(p);
  x_canvas->setAutoFillBackground(true);
  x_canvas->setFont(platform::ui::controlFont());
  x_canvas->resize(ScrollSize());
  if (x_controls)
    for (masks::ControlEintrag& c : *x_controls) CreateControl(c);
  // Children added to a parent that is already visible stay hidden until shown.
  for (QWidget* w : x_created) w->show();
  MarkMissingPrograms();
  const project::model::CFensterLayout& layout = x_doc->model().Layout();
  // Negative stored positions become 0.
  const QPoint saved(std::max(0, layout.GetSPosX(x_number)), std::max(0, layout.GetSPosY(x_number)));
  const auto scroll = [this, saved] {
    horizontalScrollBar()->setValue(saved.x());
    verticalScrollBar()->setValue(saved.y());
  };
  scroll();
  // A scroll bar clamps its value to its current range, which may still be too small before the
  // layout has settled, so the position is set again from the event loop.
  QTimer::singleShot(0, this, scroll);
  x_canvas->update();
}

QSize CNcVerwVw::ScrollSize() const {
  const masks::MaskRect r = x_doc ? x_doc->model().List().GetFensterRect(x_number)
                                  : masks::MaskRect{masks::kDefaultPosition, 0, 0, 0};
  const masks::MaskExtent size =
      masks::MaskScrollSize(r, {viewport()->width(), viewport()->height()}, masks::kManagementFrameHeights);
  return QSize(size.width, size.height);
}

QPoint CNcVerwVw::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CNcVerwVw::CreateControl(masks::ControlEintrag& c) {
  QWidget* w = nullptr;
  if (c.kind == masks::ControlKind::Static) {
    w = new CNcVerwStatic(c, x_canvas);
  } else if (c.kind == masks::ControlKind::Button) {
    auto* button = new CNcVerwButton(c, messageWindow(), x_canvas);
    // The id is copied so that the click handler does not depend on the entry.
    const int id = c.id;
    connect(button, &QPushButton::clicked, this, [this, id] { OnCmdMsg(id, verw::kClicked); });
    // Points into the model's vector, which must not grow or shrink while this view is attached.
    x_buttons.push_back(&c);
    w = button;
  } else {
    return;  // the management window shows buttons and texts only
  }
  w->setGeometry(rectOf(c.rect));
  w->setFont(x_canvas->font());
  w->setObjectName(platform::ui::controlName(static_cast<std::uint32_t>(c.id)));
  c.created = w;
  x_created.push_back(w);
}

QWidget* CNcVerwVw::ControlWidget(int id) const {
  masks::ControlEintrag* c = masks::FindControl(x_controls, id);
  return c ? static_cast<QWidget*>(c->created) : nullptr;
}

void CNcVerwVw::MarkMissingPrograms() {
  if (!x_doc || !x_controls) return;
  for (const MissingProgram& missing : x_doc->model().MissingPrograms()) {
    // Control ids are slot numbers plus one: slot 0 belongs to button 1.
    masks::ControlEintrag* c = masks::FindControl(x_controls, missing.slot + 1);
    auto* button = c ? qobject_cast<CNcVerwButton*>(static_cast<QWidget*>(c->created)) : nullptr;
    if (!button) continue;
    button->setEnabled(false);
    button->setText(verw::kMissingCaption);
    // The label is found by creation order: it must be the widget made right after its button. If
    // the next one is no label, or there is none, only the button changes.
    const auto at = std::find(x_created.begin(), x_created.end(), button);
    if (at == x_created.end() || at + 1 == x_created.end()) continue;
    if (auto* label = qobject_cast<CNcVerwStatic*>(*(at + 1)))
      label->setText(platform::ui::fromCp1252("(" + missing.title + ")"));
  }
}

bool CNcVerwVw::OnCmdMsg(int id, std::uint32_t code) {
  if (!x_doc) return false;
  // Only clicks can be commands; the first map that runs the id wins and the control's events are
  // then skipped.
  if (code == verw::kClicked)
    for (const platform::ui::CommandMap* map : x_frame.commandRoute())
      if (map->run(static_cast<std::uint32_t>(id))) return true;
  if (x_number >= verw::kFirstListWindow) return false;
  masks::ControlEintrag* c = masks::FindControl(x_controls, id);
  return c && NcVerwModel::RunEvents(*c, code);
}

// ---- keyboard focus ---------------------------------------------------------------

QRect CNcVerwVw::VisibleRect() const {
  return QRect(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
               viewport()->height());
}

bool CNcVerwVw::TryFocus(const masks::ControlEintrag& c, const QRect& visible, int mode) {
  auto* w = static_cast<QWidget*>(c.created);
  if (!w || w->isHidden() || !w->isEnabled()) return false;
  // One corner in view is enough: with 400 by 300 visible from the origin, a button from (380,10)
  // to (460,30) qualifies by its top left.
  if (!visible.contains(c.rect.left, c.rect.top) && !visible.contains(c.rect.right, c.rect.bottom))
    return false;
  // The style bit bars a button only from the first focus; Tab can still reach it.
  if (mode == kFirstFocus && (c.style & verw::kNoFirstFocusStyle)) return false;
  w->setFocus(Qt::OtherFocusReason);
  return true;
}

std::size_t CNcVerwVw::ButtonIndex(int id) const {
  for (std::size_t i = 0; i < x_buttons.size(); ++i)
    if (x_buttons[i]->id == id) return i;
  // The size stands for "not found", and callers check for it.
  return x_buttons.size();
}

// Tries from up to but not including to. Stepping back below 0 wraps to the largest size_t, which
// FocusPrevious passes as the end.
bool CNcVerwVw::FocusIn(std::size_t from, std::size_t to, int step, int mode) {
  const QRect visible = VisibleRect();
  for (std::size_t i = from; i != to; i = static_cast<std::size_t>(static_cast<long>(i) + step))
    if (TryFocus(*x_buttons[i], visible, mode)) return true;
  return false;
}

void CNcVerwVw::FocusFirst() {
  if (!x_buttons.empty()) FocusIn(0, x_buttons.size(), 1, kFirstFocus);
}

void CNcVerwVw::FocusNext(int id) {
  const std::size_t at = ButtonIndex(id);
  if (at == x_buttons.size()) return;
  // With five buttons and index 2 the order is 3, 4, 0, 1; the current button is not tried, so it
  // keeps the focus if no other qualifies.
  if (!FocusIn(at + 1, x_buttons.size(), 1, kForwardFocus)) FocusIn(0, at, 1, kForwardFocus);
}

void CNcVerwVw::FocusPrevious(int id) {
  const std::size_t at = ButtonIndex(id);
  if (at == x_buttons.size()) return;
  const std::size_t none = static_cast<std::size_t>(-1);
  // From index 2 of five the order is 1, 0, 4, 3. Index 0 has nothing before it and goes straight
  // to the end.
  if (at == 0 || !FocusIn(at - 1, none, -1, kBackwardFocus))
    FocusIn(x_buttons.size() - 1, at, -1, kBackwardFocus);
}

void CNcVerwVw::focusInEvent(QFocusEvent* e) {
  QScrollArea::focusInEvent(e);
  // Hands the focus on to a button; if none qualifies, the view keeps it.
  FocusFirst();
}

void CNcVerwVw::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Without controls there is nothing to scroll, so the canvas fills the viewport; number 0 means
  // OnInitialUpdate has not run yet.
  if (x_controls == nullptr && x_number != 0) x_canvas->resize(viewport()->size());
  const int step = x_canvas->fontMetrics().horizontalAdvance('W');
  verticalScrollBar()->setSingleStep(step);
  horizontalScrollBar()->setSingleStep(step);
}

void CNcVerwVw::keyPressEvent(QKeyEvent* e) {
  // Both bars move together, so Home goes to the top left corner and End to the bottom right.
  if (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) {
    const bool home = e->key() == Qt::Key_Home;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
      bar->setValue(home ? bar->minimum() : bar->maximum());
    return;
  }
  QScrollArea::keyPressEvent(e);
}

// ---- help and the menu ----------------------------------------------------------

void CNcVerwVw::OnHelp(std::uint32_t context) {
  if (!x_host) return;
  // A given context wins; with neither a context nor a help id, 0 is passed on.
  if (context == 0 && x_helpId != 0) context = x_helpId + verw::kHelpIdBase;
  x_host->ShowKindHelpFile(kNcHelpKey, 1, context);
}

void CNcVerwVw::contextMenuEvent(QContextMenuEvent* e) {
  QMenu popup(this);
  FillNcMenu(popup, kManagementTemplate, [this] { return x_frame.commandRoute(); });
  if (!popup.isEmpty()) popup.exec(e->globalPos());
}

}  // namespace nc::ui
