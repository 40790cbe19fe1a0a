/*
 * Shows the curves of one set as a table whose column groups adapt to the width of the grid.
 * Rebuild resets the model and measures the texts, and Layout then picks the groups and sets the
 * column widths; a resize runs only Layout. Widths are kept per column kind in kindWidths_, so the
 * same kind is equally wide in every group. layoutBusy_ marks widths set by the program, as
 * against those dragged by the user. The focused cell and the set's current curve follow each
 * other through currentCellChanged and followCurrentCurve.
 */
#include "viewer/ui/TLegendGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

#include "platform/text/Text.h"
#include "viewer/ui/UiTexts.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/LegendLayout.h"
#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/LegendDelegate.h"
#include "viewer/ui/LegendModel.h"

namespace viewer::ui {
namespace {

// Indexed by column kind. measureWidths replaces the text kinds, treats factor, offset and value
// entries as lower bounds, and leaves the others as they are here.
constexpr std::array<int, 10> kDefaultKindWidthsPx{16, 24, 140, 40, 45, 45, 40, 64, 64, 45};
constexpr int kGridLinePx = 1;

}  // namespace

TLegendGrid::TLegendGrid(QWidget* parent)
    : QTableView(parent),
      model_(new LegendModel(this)),
      delegate_(new LegendDelegate(*model_, this)),
      kindWidths_(kDefaultKindWidthsPx) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  // Without this the style's own minimum could widen narrow columns such as the one of 16 pixels.
  horizontalHeader()->setMinimumSectionSize(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The selection model exists only since setModel above; another model would bring a new one and
  // need a new connection.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { currentCellChanged(current); });
  // A width the user gives one column applies to its kind in every group.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // setColumnWidth in applyColumnWidths raises this signal as well, and those widths are not the
    // user's.
    if (layoutBusy_) return;
    // For the kinds that measureWidths covers, the dragged width lasts until the next Rebuild.
    kindWidths_[static_cast<std::size_t>(model_->cellOf(model_->index(0, section)).kind)] = size;
    Layout();
  });
}

TLegendGrid::~TLegendGrid() = default;

TKurven* TLegendGrid::Kurven() const { return model_->Kurven(); }

void TLegendGrid::SetKurven(TKurven* kurven) {
  // The comparison is by pointer, so a set whose content changed needs a call of Rebuild.
  if (kurven == model_->Kurven()) return;
  model_->SetKurven(kurven);
  Rebuild();
}

void TLegendGrid::Rebuild() {
  model_->Reset();
  // The widths must be known before Layout, which works out from them how many groups fit.
  measureWidths();
  Layout();
  updateGeometry();
}

// Columns of texts are as wide as their widest text and header.
void TLegendGrid::measureWidths() {
  TKurven* set = model_->Kurven();
  if (!set) return;
  const QFontMetrics fm(font());
  // A focus margin of 2 pixels gives 2 * (2 + 1) = 6 pixels for both sides together.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  // The header is read at the column of curve 0, since each group repeats the same kinds. With no
  // curves the header alone sets the width.
  auto widest = [&](int kind, auto textOf) {
    int w = fm.horizontalAdvance(
        model_->headerData(model_->layout().placeOf(0, kind).column, Qt::Horizontal, Qt::DisplayRole)
            .toString());
    for (int i = 0; i < set->Anzahl(); ++i) w = std::max(w, fm.horizontalAdvance(textOf(*set->Kurve(i))));
    kindWidths_[static_cast<std::size_t>(kind)] = w + kLegendTextPaddingPx + margins;
  };
  auto q = [](const std::string& s) { return QString::fromUtf8(platform::text::cp1252ToUtf8(s)); };
  widest(kLegendName, [&](TKurve& k) { return q(k.Name()); });
  widest(kLegendReserve, [&](TKurve& k) { return q(k.Reservewert()); });
  widest(kLegendAchse, [&](TKurve& k) { return QString::number(k.Achse()); });
  widest(kLegendAdresse, [&](TKurve& k) { return QString::number(k.Adresse()); });
  widest(kLegendEinheit, [&](TKurve& k) { return q(k.Einheit()); });
  // Fixed columns grow to their header and, for values, to a typical value.
  for (int kind : {kLegendFaktor, kLegendOffset, kLegendWert}) {
    // Values change with the cursor, so a sample text stands for them and the column does not
    // jump.
    const QString sample = kind == kLegendWert ? QStringLiteral("-00000.000") : QString();
    const QString header = QString::fromUtf8(kLegendHeaders[kind]);
    const int need =
        std::max(fm.horizontalAdvance(header), fm.horizontalAdvance(sample)) + kLegendTextPaddingPx;
    kindWidths_[static_cast<std::size_t>(kind)] = std::max(kDefaultKindWidthsPx[kind], need + margins);
  }
}

void TLegendGrid::Layout() {
  // New groups or widths can resize the viewport or a section, and both lead back here.
  if (!model_->Kurven() || layoutBusy_) return;
  layoutBusy_ = true;
  const int width = std::max(viewport()->width(), 1);
  const int rows = model_->rowCount();
  model_->SetGroups(LegendGroupsFor(width, kindWidths_, model_->columns(), kGridLinePx));
  applyColumnWidths();
  if (model_->rowCount() != rows) updateGeometry();  // the grid's height follows its rows
  layoutBusy_ = false;
}

void TLegendGrid::applyColumnWidths() {
  const LegendLayout layout = model_->layout();
  for (int c = 0; c < layout.columnCount(); ++c)
    setColumnWidth(c, kindWidths_[static_cast<std::size_t>(layout.cellAt(c, 0).kind)]);
}

// With a header of 20 pixels, 6 rows of 20 and a frame of 1, this gives 20 + 120 + 2 = 142.
int TLegendGrid::PreferredHeight() const {
  const int rows = model_->rowCount();
  return horizontalHeader()->sizeHint().height() + (verticalHeader()->defaultSectionSize()) * rows +
         2 * frameWidth();
}

QSize TLegendGrid::sizeHint() const { return {QTableView::sizeHint().width(), PreferredHeight()}; }
// The minimum height equals the preferred one, so that a layout keeps room for all rows.
QSize TLegendGrid::minimumSizeHint() const {
  return {QTableView::minimumSizeHint().width(), PreferredHeight()};
}

void TLegendGrid::SetSymbolBitmap(int row, const QImage& symbol) { model_->SetSymbol(row, symbol); }
std::string TLegendGrid::GetValueText(int row) { return model_->ValueText(row); }
void TLegendGrid::SetValueText(int row, const std::string& text) { model_->SetValueText(row, text); }

void TLegendGrid::SetColourDisplay(bool on) {
  if (on == model_->colourDisplay()) return;
  model_->SetColourDisplay(on);
  // The columns depend on the display mode, so groups and widths are worked out again.
  Layout();
}

void TLegendGrid::SetBackgroundColour(QColor colour) {
  model_->SetBackground(colour);
  // The palette colours the area beside and below the cells, which the model does not reach.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, colour);
  setPalette(pal);
}

void TLegendGrid::SetForegroundColour(QColor colour) { model_->SetForeground(colour); }

void TLegendGrid::InvalidateRows(int row) {
  model_->InvalidateRows(row);
  followCurrentCurve();
}

// When the current curve changes elsewhere, the focused cell follows it in its column kind.
void TLegendGrid::followCurrentCurve() {
  TKurven* set = model_->Kurven();
  const LegendCell cell = model_->cellOf(currentIndex());
  // Stopping when the cell already belongs to the current curve also ends the round trip through
  // currentCellChanged.
  if (!set || !cell.valid || cell.curve < 0 || cell.curve == set->AktuelleKurve()) return;
  if (set->AktuelleKurve() >= set->Anzahl()) return;
  const LegendPlace p = model_->layout().placeOf(set->AktuelleKurve(), cell.kind);
  setCurrentIndex(model_->index(p.row, p.column));
}

void TLegendGrid::currentCellChanged(const QModelIndex& current) {
  const LegendCell cell = model_->cellOf(current);
  TKurven* set = model_->Kurven();
  // Cells without a curve leave the current curve as it is.
  if (!set || !cell.valid || cell.curve < 0) return;
  set->SetAktuelleKurve(cell.curve);
}

bool TLegendGrid::VisibilityCellFocused(int curve) const {
  const LegendCell cell = model_->cellOf(currentIndex());
  return hasFocus() && cell.valid && cell.kind == kLegendSichtbar && cell.curve == curve;
}

void TLegendGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  Layout();
}

void TLegendGrid::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited, the keys belong to its editor and are not offered to the
  // handler.
  if (state() != QAbstractItemView::EditingState && keyHandler_ && keyHandler_(*event)) return;
  QTableView::keyPressEvent(event);
}

void TLegendGrid::mousePressEvent(QMouseEvent* event) {
  setFocus();
  QTableView::mousePressEvent(event);
}

}  // namespace viewer::ui
