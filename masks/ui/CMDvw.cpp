/*
 * Builds widgets for a window's control entries on a scrolled canvas and keeps them in step with
 * the document's values and conditions. OnInitialUpdate picks the entries, creates the widgets,
 * sizes the canvas and refreshes; later updates go through RefreshControls too. Widgets and
 * handles are found by control id, while the focus order points straight into the document's entry
 * list, so Detach must drop those pointers while the list still exists. Windows numbered from
 * kFirstListWindow get no controls; their canvas is painted instead.
 */
#include "masks/ui/CMDvw.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskEvents.h"
#include "masks/core/MaskValueText.h"
#include "masks/core/MaskViewGeometry.h"
#include "masks/ui/CMDIMdFrameWnd.h"
#include "masks/ui/CMaskButton.h"
#include "masks/ui/CMaskComboBox.h"
#include "masks/ui/CMaskEdit.h"
#include "masks/ui/CMaskStatic.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/picture/Picture.h"
#include "platform/picture/ui/CBildStatic.h"
#include "platform/picture/ui/PictureImage.h"
#include "platform/ui/ControlFont.h"
#include "platform/ui/UiText.h"
#include "platform/ui/StoredColour.h"

namespace masks::ui {

using namespace view;

namespace {

// These three kinds are all created as CMaskEdit, which the cast in RefreshControl relies on.
bool isEdit(ControlKind k) {
  return k == ControlKind::Edit || k == ControlKind::HexEdit || k == ControlKind::BinEdit;
}

// Right and bottom are exclusive here: left 10 and right 30 give a width of 20, whereas building
// the QRect from two corner points would give 21.
QRect rectOf(const MaskRect& r) {
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}

// The surface the controls sit on: the window's colour, and the tables of
// the list windows.
class MaskCanvas : public QWidget {
 public:
  MaskCanvas(CMDvw& view, QWidget* parent) : QWidget(parent), x_view(view) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter painter(this);
    x_view.PaintCanvas(painter, e->rect());
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The position is relative to the canvas, so it already accounts for scrolling.
    x_view.OnListMouse(e->position().toPoint(), false);
    QWidget::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    x_view.OnListMouse(e->position().toPoint(), true);
    QWidget::mouseDoubleClickEvent(e);
  }

 private:
  CMDvw& x_view;
};

}  // namespace

CMDvw::CMDvw(CMDDoc& doc, CMDIMdFrameWnd& frame, project::model::WindowHost* host)
    : x_doc(doc), x_frame(frame), x_host(host) {
  setObjectName("maskView");
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  x_canvas = new MaskCanvas(*this, this);
  x_canvas->setObjectName("maskCanvas");
  setWidget(x_canvas);
  // The canvas size is set by this class alone; a resizable widget would be stretched to the
  // viewport instead.
  setWidgetResizable(false);
}

CMDvw::~CMDvw() = default;

// The entries' widget pointers are cleared first, then the lookups, and the widgets go last.
// x_detached is set before the deletion so that a commit, revert, focus step or notification from
// a dying control is ignored instead of reaching the document.
void CMDvw::Detach() {
  if (x_controls)
    for (ControlEintrag& c : *x_controls) c.created = nullptr;
  x_controls = nullptr;
  x_focusOrder.clear();
  x_links.clear();
  x_widgets.clear();
  x_number = 0;
  x_detached = true;
  // findChildren returns a separate list, so deleting the children does not disturb the loop.
  for (QWidget* child : x_canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

QFont CMDvw::ControlFont() { return platform::ui::controlFont(); }

void CMDvw::OnInitialUpdate() {
  x_number = x_frame.GetFensterNummer();
  CFensterliste* list = x_doc.GetFensterliste();
  const FensterEintrag* window = list ? list->FindWindow(x_number) : nullptr;
  // Stays null for a list window, and the control loops below are then skipped.
  x_controls = x_number < kFirstListWindow && list ? list->GetFensterWert(x_number) : nullptr;
  x_windowColour = window && x_number < kFirstListWindow ? window->colour : kWhite;
  // The controls take the font and the edits' white and black from here.
  QPalette p = x_canvas->palette();
  p.setColor(QPalette::Window, platform::ui::storedColour(x_windowColour));
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  x_canvas->setPalette(p);
  x_canvas->setAutoFillBackground(true);
  x_canvas->setFont(ControlFont());
  // This first size comes from the window definition and the viewport, as no controls exist yet.
  x_canvas->resize(ScrollSize());
  if (x_controls)
    for (ControlEintrag& c : *x_controls) CreateControl(c);
  // Measured again with the controls in place, and before RefreshControls: childrenRect leaves out
  // hidden children, so controls hidden by their conditions would otherwise not count towards the
  // surface.
  x_canvas->resize(ScrollSize());
  RefreshControls();
  // The saved scroll position, once the frame has its size.
  const QPoint saved(std::max(0, x_doc.Layout().GetSPosX(x_number)),
                     std::max(0, x_doc.Layout().GetSPosY(x_number)));
  // A scroll bar clamps a value to its current range, which may still be too small at this point.
  // The position is therefore set now and once more from the event loop; with the view as context,
  // the timer call is dropped if the view is gone by then.
  const auto scroll = [this, saved] {
    horizontalScrollBar()->setValue(saved.x());
    verticalScrollBar()->setValue(saved.y());
  };
  scroll();
  QTimer::singleShot(0, this, scroll);
  x_canvas->update();
}

QSize CMDvw::ScrollSize() const {
  if (x_number >= kFirstListWindow) return QSize(kTableRight + kTableLeft, std::max(viewport()->height(), 1));
  const CFensterliste* list = x_doc.GetFensterliste();
  const MaskRect r =
      list ? list->GetFensterRect(x_number) : MaskRect{kDefaultPosition, kDefaultPosition, 0, 0};
  const MaskExtent size = MaskScrollSize(r, {viewport()->width(), viewport()->height()}, kMaskFrameHeights);
  // Our frames and fonts are wider than those the definitions were sized
  // for: the surface reaches past every control.
  const QRect controls = x_canvas->childrenRect();
  // QRect::right is the last pixel inside, hence the + 1: a control at x 10 with width 20 has
  // right 29 and ends at 30, to which the margin is added.
  const QSize reach = controls.isEmpty() ? QSize()
                                         : QSize(controls.right() + 1 + kControlsMarginPx,
                                                 controls.bottom() + 1 + kControlsMarginPx);
  return QSize(size.width, size.height).expandedTo(reach);
}

QPoint CMDvw::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Makes the widget for an entry and registers it under the entry's id. Kinds that take input also
// get a link for ControlHandle and a place in the focus order, which follows the order of the
// entries. Because the focus order stores addresses of entries, the entry vector must not
// reallocate while the view uses it.
void CMDvw::CreateControl(ControlEintrag& c) {
  QWidget* w = nullptr;
  switch (c.kind) {
    case ControlKind::ComboBox: {
      auto* combo = new CMaskComboBox(x_doc, *this, c, x_canvas);
      x_links[c.id] = &combo->Link();
      w = combo;
      break;
    }
    case ControlKind::Edit:
    case ControlKind::HexEdit:
    case ControlKind::BinEdit: {
      auto* edit = new CMaskEdit(x_doc, *this, c, x_canvas);
      std::string text;
      CVariant value;
      int width = 0;
      // Only a text value with a known positive width limits the entry length; numeric fields keep
      // the line edit's default.
      if (x_doc.GetValue(c.param, c.panel, value) == 0 && value.GetType() == CVariant::kString &&
          x_doc.GetWidth(c.param, c.panel, width) == 0 && width > 0)
        edit->setMaxLength(width);
      x_links[c.id] = &edit->Link();
      w = edit;
      break;
    }
    case ControlKind::Static:
      w = new CMaskStatic(c, x_canvas);
      break;
    case ControlKind::Button: {
      auto* button = new CMaskButton(x_doc, *this, c, x_canvas);
      x_links[c.id] = &button->Link();
      w = button;
      break;
    }
    case ControlKind::Bitmap:
      CreatePicture(c);
      return;
    default:
      return;
  }
  QRect r = rectOf(c.rect);
  // A combo box's rectangle includes its drop-down list.
  if (c.kind == ControlKind::ComboBox) {
    // The field height is taken from the first combo box and reused. A rectangle 120 high with a
    // field height of 24 becomes 24, while one lower than the field height stays as it is.
    if (x_comboHeight == 0) x_comboHeight = w->sizeHint().height();
    r.setHeight(std::min(r.height(), x_comboHeight));
  }
  w->setGeometry(r);
  w->setObjectName(platform::ui::controlName(static_cast<std::uint32_t>(c.id)));
  w->show();
  c.created = w;
  x_widgets[c.id] = w;
  if (c.kind != ControlKind::Static) x_focusOrder.push_back(&c);
}

// An absent, invalid or undecodable picture leaves the entry without a widget, and later refreshes
// skip it. A picture that loads is registered in x_widgets, so its visibility conditions work, but
// it gets no link and no place in the focus order.
void CMDvw::CreatePicture(ControlEintrag& c) {
  c.created = nullptr;
  if (!c.picture || !c.picture->IsValid()) return;
  platform::picture::RgbImage decoded;
  if (!platform::picture::decodePicture(c.picture->bytes(), decoded).ok)
    return;  // only this control is left out
  const QImage image = platform::picture::toQImage(decoded);
  auto* picture = new platform::picture::CBildStatic(x_canvas);
  picture->SetBkColor(x_windowColour);
  picture->Create(platform::ui::fromCp1252(c.text), c.style, rectOf(c.rect), x_canvas, c.id);
  picture->SetBitmap(&image);
  picture->setEnabled(false);
  picture->show();
  c.created = picture;
  x_widgets[c.id] = picture;
}

bool CMDvw::ValueText(const ControlEintrag& c, std::string& text) const {
  CVariant value;
  // GetValue returns 0 on success; on failure the placeholder is still put into text, so a caller
  // may show it without looking at the result.
  if (x_doc.GetValue(c.param, c.panel, value) != 0) {
    text = "***";
    return false;
  }
  if (value.GetType() == CVariant::kString) {
    text = value.GetString();
    return true;
  }
  int decimals = 0;
  x_doc.GetDecimals(c.param, c.panel, decimals);
  FormatMaskValue(c.kind, value.GetDouble(), decimals, text);
  return true;
}

bool CMDvw::EvaluateConditions(const std::vector<BedingungsEintrag>& terms) const {
  const ValueLookup values = [this](int n, int p, CVariant& v) { return x_doc.GetValue(n, p, v) == 0; };
  // The qualified name selects the free function; without it the lookup would stop at this member.
  return masks::EvaluateConditions(terms, values);
}

void CMDvw::RefreshControls() {
  if (!x_controls) return;
  for (ControlEintrag& c : *x_controls) RefreshControl(c);
}

void CMDvw::RefreshControl(ControlEintrag& c) {
  QWidget* w = ControlWidget(c.id);
  if (!w) return;
  // No visibility conditions means visible. A hidden control returns early and keeps its old
  // content until a refresh finds it visible again.
  const bool visible = c.visibility.empty() || EvaluateConditions(c.visibility);
  w->setVisible(visible);
  if (!visible) return;
  if (c.kind == ControlKind::ComboBox) {
    CVariant value;
    if (x_doc.GetValue(c.param, c.panel, value) != 0) return;  // an unknown value leaves the choice
    // The first entry with an equal value wins; if none matches, the present choice stays.
    for (std::size_t i = 0; i < c.combo.size(); ++i)
      if (c.combo[i].value == value) {
        static_cast<CMaskComboBox*>(w)->setCurrentIndex(static_cast<int>(i));
        break;
      }
  } else if (isEdit(c.kind)) {
    std::string text;
    ValueText(c, text);
    auto* edit = static_cast<CMaskEdit*>(w);
    edit->setText(platform::ui::fromCp1252(text));
    // A refresh replaces typed text that was not committed, so the change mark goes with it.
    edit->SetModifiedMark(false);
  } else if (c.kind == ControlKind::Button && !c.check.empty()) {
    static_cast<CMaskButton*>(w)->SetCheck(EvaluateConditions(c.check));
  }
}

ControlEintrag* CMDvw::FindControl(int id) const { return masks::FindControl(x_controls, id); }

QWidget* CMDvw::ControlWidget(int id) const {
  const auto it = x_widgets.find(id);
  return it == x_widgets.end() ? nullptr : it->second;
}

bool CMDvw::OnCmdMsg(int id, std::uint32_t code) {
  // Events run only for mask windows that are still attached; an unknown id counts as not handled.
  if (x_detached || x_number >= kFirstListWindow) return false;
  ControlEintrag* c = FindControl(id);
  if (!c) return false;
  const ValueLookup values = [this](int n, int p, CVariant& v) { return x_doc.GetValue(n, p, v) == 0; };
  return RunEvents(this, *c, code, values).handled;
}

// ---- the document's access to controls ----------------------------------------

void CMDvw::SetFrameCaption(const std::string& caption) {
  const QString text = platform::ui::fromCp1252(caption);
  if (x_frame.windowTitle() != text) x_frame.setWindowTitle(text);
}

void CMDvw::CloseFrame() { x_frame.RequestClose(); }

void CMDvw::ActivateFrame() { x_frame.Activate(); }

std::string CMDvw::GetControlText(int id) const {
  if (auto* e = qobject_cast<QLineEdit*>(ControlWidget(id))) return platform::ui::toCp1252(e->text());
  if (auto* c = qobject_cast<QComboBox*>(ControlWidget(id))) return platform::ui::toCp1252(c->currentText());
  return {};
}

void CMDvw::SetControlText(int id, const std::string& text) {
  if (auto* e = qobject_cast<CMaskEdit*>(ControlWidget(id))) {
    // QLineEdit::setText clears the modified flag, so it is read before and put back afterwards.
    const bool modified = e->isModified();
    e->setText(platform::ui::fromCp1252(text));
    e->SetModifiedMark(modified);
  }
}

bool CMDvw::IsControlModified(int id) const {
  auto* e = qobject_cast<QLineEdit*>(ControlWidget(id));
  return e && e->isModified();
}

void CMDvw::SetControlModified(int id, bool modified) {
  if (auto* e = qobject_cast<CMaskEdit*>(ControlWidget(id))) e->SetModifiedMark(modified);
}

void CMDvw::MoveCaretToEnd(int id) {
  if (auto* e = qobject_cast<QLineEdit*>(ControlWidget(id))) e->end(false);
}

int CMDvw::GetComboSelection(int id) const {
  auto* c = qobject_cast<QComboBox*>(ControlWidget(id));
  // Also -1 when the combo box has no current entry.
  return c ? c->currentIndex() : -1;
}

void CMDvw::SetComboSelection(int id, int index) {
  if (auto* c = qobject_cast<QComboBox*>(ControlWidget(id))) c->setCurrentIndex(index);
}

platform::msg::Hwnd CMDvw::ControlHandle(int id) const {
  const auto it = x_links.find(id);
  return it == x_links.end() ? platform::msg::Hwnd::Null : it->second->Handle();
}

void CMDvw::CommitControl(int id) {
  if (!x_detached) x_doc.CommitEdit(*this, id);
}

void CMDvw::RevertControl(int id) {
  if (!x_detached) x_doc.RevertEdit(*this, id);
}

// ---- keyboard focus --------------------------------------------------------------

QRect CMDvw::VisibleRect() const {
  // The scroll values are the viewport's top left corner on the canvas, so the result can be
  // compared with the controls' rectangles.
  return QRect(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
               viewport()->height());
}

// Gives the control the focus if it can take it, and says whether it did. Mode 0 is the search for
// a first control, 1 a step back and 2 a step forward; only mode 0 applies the extra rule for
// buttons.
bool CMDvw::TryFocusControl(ControlEintrag& c, const QRect& visible, int mode) {
  if (c.kind != ControlKind::ComboBox && c.kind != ControlKind::Button && !isEdit(c.kind)) return false;
  QWidget* w = ControlWidget(c.id);
  // isHidden looks at the control's own state, so controls still qualify while their frame is not
  // on screen yet.
  if (!w || w->isHidden() || !w->isEnabled()) return false;
  const auto inside = [&visible](int x, int y) {
    return x >= visible.left() && x < visible.left() + visible.width() && y >= visible.top() &&
           y < visible.top() + visible.height();
  };
  // One of two corners in view is enough: with 300 pixels visible from 0, a control from x 290 to
  // 340 passes by its top left corner. With both corners outside it is passed over, even if its
  // middle shows.
  if (!inside(c.rect.left, c.rect.top) && !inside(c.rect.right, c.rect.bottom)) return false;
  // In a first search, a button with this style bit qualifies only while its check conditions
  // hold, so the search passes over the unchecked ones.
  if (c.kind == ControlKind::Button && (c.style & kFocusRuleBit) && mode == 0 &&
      (c.check.empty() || !EvaluateConditions(c.check)))
    return false;
  if (w->focusPolicy() == Qt::NoFocus) return false;
  w->setFocus(Qt::OtherFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->selectAll();
  }
  return true;
}

std::size_t CMDvw::FocusIndex(int id) const {
  for (std::size_t i = 0; i < x_focusOrder.size(); ++i)
    if (x_focusOrder[i]->id == id) return i;
  // The size of the order stands for "not found"; callers test for it before they step.
  return x_focusOrder.size();
}

// Tries the positions from "from" up to but not including "to". The loop ends only on equality, so
// "to" must be reachable in the direction of step; equal bounds try nothing.
bool CMDvw::FocusIn(std::size_t from, std::size_t to, int step, int mode) {
  const QRect visible = VisibleRect();
  for (std::size_t i = from; i != to; i = static_cast<std::size_t>(static_cast<long>(i) + step))
    if (TryFocusControl(*x_focusOrder[i], visible, mode)) return true;
  return false;
}

void CMDvw::FocusFirstVisible() {
  if (!x_focusOrder.empty()) FocusIn(0, x_focusOrder.size(), 1, 0);
}

void CMDvw::FocusNext(int id) {
  const std::size_t at = FocusIndex(id);
  if (at == x_focusOrder.size()) return;
  // With five controls and the focus on index 3 this tries 4, then 0, 1 and 2. The current control
  // is not tried again, so the focus stays put if no other one qualifies.
  if (!FocusIn(at + 1, x_focusOrder.size(), 1, 2)) FocusIn(0, at, 1, 2);
}

void CMDvw::FocusPrevious(int id) {
  const std::size_t at = FocusIndex(id);
  if (at == x_focusOrder.size()) return;
  // Going backwards, the index wraps from 0 to this value, which makes it the end mark that lets
  // index 0 still be tried.
  const std::size_t none = static_cast<std::size_t>(-1);
  // From index 1 of five this tries 0, then 4, 3 and 2; from index 0 it starts at the end at once.
  if (at == 0 || !FocusIn(at - 1, none, -1, 1)) FocusIn(x_focusOrder.size() - 1, at, -1, 1);
}

void CMDvw::FocusStep(int id) {
  if (x_detached) return;
  if (x_backward)
    FocusPrevious(id);
  else
    FocusNext(id);
}

void CMDvw::focusInEvent(QFocusEvent* e) {
  QScrollArea::focusInEvent(e);
  // The view hands the focus on to a control; a list window keeps it for itself.
  if (x_number < kFirstListWindow) FocusFirstVisible();
}

void CMDvw::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // A list canvas grows with the viewport but is not shrunk here. A mask window without an entry
  // list follows the viewport exactly, and number 0, before the initial update or after Detach,
  // leaves the canvas alone.
  if (x_number >= kFirstListWindow)
    x_canvas->resize(x_canvas->width(), std::max(x_canvas->height(), viewport()->height()));
  else if (x_controls == nullptr && x_number != 0)
    x_canvas->resize(viewport()->size());
  verticalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance('W'));
  horizontalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance('W'));
}

}  // namespace masks::ui
