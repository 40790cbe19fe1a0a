/*
 * Presents a curve set as an editable table in which a layout maps row and column to a curve and a
 * kind of cell. Reads and writes both start at cellOf and then branch on that kind. The layout is
 * built anew on each call from the curve set, the column switches and the group count, so no
 * positions are cached. Value texts and symbols are kept by curve number, not by cell, and so
 * survive a change of groups. The curve set is borrowed and must outlive its use here; a change in
 * its number of curves or shown columns needs a Reset.
 */
#include "viewer/ui/LegendModel.h"

#include <QLocale>
#include <QPixmap>

#include <cmath>

#include "platform/text/Text.h"
#include "viewer/core/CurveValueText.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/Colours.h"
#include "viewer/ui/UiTexts.h"

namespace viewer::ui {
namespace {

using platform::text::cp1252ToUtf8;
using platform::text::utf8ToCp1252;

// Names, units and other curve texts are held in code page 1252 while Qt works in Unicode, so they
// cross over through toQ and fromQ.
QString toQ(const std::string& cp1252) { return QString::fromUtf8(cp1252ToUtf8(cp1252)); }
std::string fromQ(const QString& text) { return utf8ToCp1252(text.toUtf8().toStdString()); }

// The whole text as a number, in the user's notation or with '.'.
bool toNumber(const QString& text, double& value) {
  bool ok = false;
  // The user's locale goes first and wins where both could read the text: under German settings
  // "1.234" gives 1234, while "1234.56" fails there and is then read by the C locale as 1234.56.
  value = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
  // Infinity and NaN can convert successfully, so they are turned away separately.
  return ok && std::isfinite(value);
}

}  // namespace

LegendModel::LegendModel(QObject* parent) : QAbstractTableModel(parent) {}

void LegendModel::SetKurven(TKurven* kurven) {
  kurven_ = kurven;
  Reset();
}

void LegendModel::Reset() {
  beginResetModel();
  // Both lists are indexed by curve number; entries kept from an earlier curve set would show up
  // at unrelated new curves.
  valueTexts_.clear();
  symbols_.clear();
  endResetModel();
}

void LegendModel::SetGroups(int groups) {
  groups = std::max(groups, 1);
  if (groups == groups_) return;
  // The group count alters the table's shape, so views must drop their indexes; a dataChanged
  // signal would not tell them that.
  beginResetModel();
  groups_ = groups;
  endResetModel();
}

LegendColumns LegendModel::columns() const {
  LegendColumns c;
  c.colourDisplay = colourDisplay_;
  if (kurven_) {
    c.zeigeReservespalte = kurven_->ZeigeReservespalte;
    c.zeigeAchse = kurven_->ZeigeAchse;
    c.zeigeAdresse = kurven_->ZeigeAdresse;
  }
  return c;
}

LegendLayout LegendModel::layout() const {
  return LegendLayout(columns(), groups_, kurven_ ? kurven_->Anzahl() : 0, 0);
}

void LegendModel::SetColourDisplay(bool on) {
  if (on == colourDisplay_) return;
  // The switch feeds the layout's columns as well as the colours, so a full reset is sent instead
  // of a repaint.
  beginResetModel();
  colourDisplay_ = on;
  endResetModel();
}

void LegendModel::SetForeground(QColor colour) {
  if (colour == foreground_) return;
  foreground_ = colour;
  InvalidateRows(-1);
}

void LegendModel::SetBackground(QColor colour) {
  if (colour == background_) return;
  background_ = colour;
  InvalidateRows(-1);
}

void LegendModel::SetSymbol(int curve, const QImage& symbol) {
  if (curve < 0) return;
  // Grows on demand and leaves null images in the gap: with 2 symbols held, setting curve 4 makes
  // the size 5 and leaves 2 and 3 null.
  if (static_cast<int>(symbols_.size()) <= curve) symbols_.resize(static_cast<std::size_t>(curve) + 1);
  symbols_[static_cast<std::size_t>(curve)] = symbol;
  InvalidateRows(curve);
}

std::string LegendModel::ValueText(int curve) {
  if (!kurven_ || curve < 0 || curve >= kurven_->Anzahl()) return {};
  // Reading may grow the list, which is why this method is not const. A curve that was never given
  // a text yields "0", the same default that text() shows without growing anything.
  if (static_cast<int>(valueTexts_.size()) <= curve)
    valueTexts_.resize(static_cast<std::size_t>(curve) + 1, "0");
  return valueTexts_[static_cast<std::size_t>(curve)];
}

void LegendModel::SetValueText(int curve, const std::string& text) {
  if (curve < 0) return;
  if (static_cast<int>(valueTexts_.size()) <= curve)
    valueTexts_.resize(static_cast<std::size_t>(curve) + 1, "0");
  valueTexts_[static_cast<std::size_t>(curve)] = text;
  // The text is already stored at this point, even for a curve the set does not have yet; only the
  // signal needs an existing cell.
  if (!kurven_ || curve >= kurven_->Anzahl()) return;
  const LegendPlace p = layout().placeOf(curve, kLegendWert);
  const QModelIndex cell = index(p.row, p.column);
  Q_EMIT dataChanged(cell, cell);
}

void LegendModel::InvalidateRows(int) {
  // Groups share rows, so a curve's row reaches across every group.
  if (rowCount() == 0 || columnCount() == 0) return;
  Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

LegendCell LegendModel::cellOf(const QModelIndex& idx) const {
  if (!idx.isValid()) return {};
  return layout().cellAt(idx.column(), idx.row());
}

int LegendModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !kurven_ ? 0 : layout().rowsPerGroup();
}

int LegendModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !kurven_ ? 0 : layout().columnCount();
}

QVariant LegendModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The kind depends on the column, so row 0 serves as a sample to find the heading.
  const int kind = layout().cellAt(section, 0).kind;
  if (kind == kLegendReserve) return kurven_ ? toQ(kurven_->ReservespaltenTitel) : QString();
  return toQ(kLegendHeaders[kind]);
}

Qt::ItemFlags LegendModel::flags(const QModelIndex& idx) const {
  const LegendCell cell = cellOf(idx);
  // Cells without a curve can be neither selected nor edited. setData checks these same flags, so
  // a kind made read-only here also refuses writes from code.
  if (!cell.valid || cell.curve < 0) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  switch (cell.kind) {
    case kLegendSichtbar:
      return base | Qt::ItemIsUserCheckable;
    case kLegendSymbol:
    case kLegendWert:
      return base;
    default:
      return base | Qt::ItemIsEditable;
  }
}

QVariant LegendModel::data(const QModelIndex& idx, int role) const {
  const LegendCell cell = cellOf(idx);
  // The helpers below use kurven_ without a null check. They rely on this line and on rowCount
  // being 0 without a curve set, so that index() yields no valid cell.
  if (!cell.valid || cell.curve < 0) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text(cell);
    case Qt::CheckStateRole:
      if (cell.kind != kLegendSichtbar) return {};
      return kurven_->Kurve(cell.curve)->Sichtbar() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
      return symbol(cell);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
      return colours(cell, role);
    case Qt::TextAlignmentRole: {
      const bool left = cell.kind == kLegendName || cell.kind == kLegendEinheit;
      return QVariant::fromValue(Qt::Alignment(left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant LegendModel::text(const LegendCell& cell) const {
  TKurve& k = *kurven_->Kurve(cell.curve);
  switch (cell.kind) {
    case kLegendName:
      return toQ(k.Name());
    case kLegendReserve:
      return toQ(k.Reservewert());
    case kLegendAchse:
      return QString::fromStdString(LegendCellText(cell.kind, k.Achse()));
    case kLegendAdresse:
      return QString::fromStdString(LegendCellText(cell.kind, k.Adresse()));
    case kLegendFaktor:
      return QString::fromStdString(LegendCellText(cell.kind, k.Faktor()));
    case kLegendOffset:
      return QString::fromStdString(LegendCellText(cell.kind, k.Offset()));
    case kLegendWert:
      return cell.curve < static_cast<int>(valueTexts_.size())
                 ? toQ(valueTexts_[static_cast<std::size_t>(cell.curve)])
                 : QString("0");
    case kLegendEinheit:
      return toQ(k.Einheit());
    default:
      return {};
  }
}

// The current curve's row is drawn inverted.
QVariant LegendModel::colours(const LegendCell& cell, int role) const {
  // With colour display off and the default black on white, the current curve gets white text on
  // black; with it on, the curve's own colour replaces the black in both cases.
  const QColor v = colourDisplay_ ? toQColor(kurven_->Kurve(cell.curve)->Farbe()) : foreground_;
  const bool current = cell.curve == kurven_->AktuelleKurve();
  const bool wantText = role == Qt::ForegroundRole;
  if (current) return wantText ? background_ : v;
  return wantText ? v : background_;
}

// The black-on-white symbol in the row's text colour.
QVariant LegendModel::symbol(const LegendCell& cell) const {
  if (cell.kind != kLegendSymbol || cell.curve >= static_cast<int>(symbols_.size())) return {};
  // Works on a converted copy, so the stored symbol stays as supplied and can be tinted again
  // after a colour change or when another curve becomes current.
  QImage tinted = symbols_[static_cast<std::size_t>(cell.curve)].convertToFormat(QImage::Format_ARGB32);
  const QColor colour = colours(cell, Qt::ForegroundRole).value<QColor>();
  for (int y = 0; y < tinted.height(); ++y) {
    for (int x = 0; x < tinted.width(); ++x) {
      // Fully transparent pixels stay as they are. In the others the whole pixel is replaced,
      // alpha included, so soft edges take on the alpha of the text colour.
      if (qAlpha(tinted.pixel(x, y)) > 0) tinted.setPixelColor(x, y, colour);
    }
  }
  return QPixmap::fromImage(tinted);
}

bool LegendModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
  const LegendCell cell = cellOf(idx);
  // Symbol and value cells carry neither flag and stop here; value texts enter through
  // SetValueText instead.
  if (!cell.valid || cell.curve < 0 || !(flags(idx) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
    return false;
  if (role == Qt::CheckStateRole && cell.kind == kLegendSichtbar) {
    // Anything but Checked, a partial check included, hides the curve.
    kurven_->Kurve(cell.curve)->SetSichtbar(value.value<Qt::CheckState>() == Qt::Checked);
    return true;
  }
  if (role != Qt::EditRole) return false;
  return store(cell, value.toString());
}

// A text that does not convert (or a factor of 0) changes nothing.
bool LegendModel::store(const LegendCell& cell, const QString& text) {
  TKurve& k = *kurven_->Kurve(cell.curve);
  double number = 0.0;
  bool ok = false;
  switch (cell.kind) {
    case kLegendName:
      k.SetName(fromQ(text));
      return true;
    case kLegendReserve:
      k.SetReservewert(fromQ(text));
      return true;
    case kLegendAchse:
    case kLegendAdresse: {
      // Whole numbers only, without the user's locale: " 12 " gives 12, while "1.5" or an empty
      // text is refused.
      const int v = text.trimmed().toInt(&ok);
      if (!ok) return false;
      cell.kind == kLegendAchse ? k.SetAchse(v) : k.SetAdresse(v);
      return true;
    }
    case kLegendFaktor:
      if (!toNumber(text, number) || number == 0.0) return false;
      // The curve receives the reciprocal of the typed number: entering 4 stores 0.25. Zero has
      // none and is refused above.
      k.SetFaktor(1.0 / number);
      return true;
    case kLegendOffset:
      if (!toNumber(text, number)) return false;
      k.SetOffset(number);
      return true;
    case kLegendEinheit:
      k.SetEinheit(fromQ(text));
      return true;
    default:
      return false;
  }
}

}  // namespace viewer::ui
