#pragma once
// The legend grid's table: curves spread over column groups side by side,
// one row per curve of a group. The header row is the view's header, so
// model row r is grid row r + 1. Edits go straight into the curve set,
// whose change event reaches the chart.

#include <QAbstractTableModel>
#include <QColor>
#include <QImage>

#include <array>
#include <string>
#include <vector>

#include "viewer/core/LegendLayout.h"

namespace viewer {
class TKurven;
}

namespace viewer::ui {

class LegendModel : public QAbstractTableModel {
 public:
  explicit LegendModel(QObject* parent = nullptr);

  TKurven* Kurven() const { return kurven_; }
  void SetKurven(TKurven* kurven);
  void SetGroups(int groups);
  int groups() const { return groups_; }
  LegendColumns columns() const;
  LegendLayout layout() const;
  bool colourDisplay() const { return colourDisplay_; }
  void SetColourDisplay(bool on);
  QColor foreground() const { return foreground_; }
  void SetForeground(QColor colour);
  QColor background() const { return background_; }
  void SetBackground(QColor colour);
  void SetSymbol(int curve, const QImage& symbol);
  std::string ValueText(int curve);
  void SetValueText(int curve, const std::string& text);
  // Every cell of the curve's group, all curves for -1.
  void InvalidateRows(int curve);
  // Rebuild: value texts and symbols cleared, layout and headers anew.
  void Reset();
  LegendCell cellOf(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  QVariant text(const LegendCell& cell) const;
  QVariant colours(const LegendCell& cell, int role) const;
  QVariant symbol(const LegendCell& cell) const;
  bool store(const LegendCell& cell, const QString& text);

  TKurven* kurven_ = nullptr;
  int groups_ = 1;
  bool colourDisplay_ = false;
  QColor foreground_ = Qt::black;
  QColor background_ = Qt::white;
  std::vector<std::string> valueTexts_;
  std::vector<QImage> symbols_;
};

}  // namespace viewer::ui
