#pragma once
// The legend above a chart: per curve a visibility check, in black and white
// a symbol, name, reserve value, axis, address, factor (shown and edited as
// its reciprocal, with 1-2-5 arrows), offset, the value at the cursor and
// the unit. Curves spread over column groups when the grid is wide enough.
// Selecting a cell makes its curve the current curve.

#include <QTableView>

#include <array>
#include <functional>
#include <string>

namespace viewer {
class TKurven;
}

namespace viewer::ui {

class LegendDelegate;
class LegendModel;

class TLegendGrid : public QTableView {
 public:
  explicit TLegendGrid(QWidget* parent = nullptr);
  ~TLegendGrid() override;

  TKurven* Kurven() const;
  // Rebuilds when the set differs from the one shown.
  void SetKurven(TKurven* kurven);
  void Rebuild();
  void SetSymbolBitmap(int row, const QImage& symbol);
  std::string GetValueText(int row);
  void SetValueText(int row, const std::string& text);
  void SetColourDisplay(bool on);
  void SetBackgroundColour(QColor colour);
  void SetForegroundColour(QColor colour);
  void InvalidateRows(int row);
  // The current cell is the visibility check of this curve and the grid has the focus.
  bool VisibilityCellFocused(int curve) const;
  // Keys offered to the recording window first (its cursor keys); true consumes them.
  void SetKeyHandler(std::function<bool(const QKeyEvent&)> handler) { keyHandler_ = std::move(handler); }
  LegendModel& Model() { return *model_; }
  int PreferredHeight() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Layout();
  void applyColumnWidths();
  void measureWidths();
  void followCurrentCurve();
  void currentCellChanged(const QModelIndex& current);

  LegendModel* model_;
  LegendDelegate* delegate_;
  std::array<int, 10> kindWidths_;
  bool layoutBusy_ = false;
  std::function<bool(const QKeyEvent&)> keyHandler_;
};

}  // namespace viewer::ui
