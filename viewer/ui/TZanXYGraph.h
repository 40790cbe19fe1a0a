#pragma once
// The chart of a recording window: owns the recording's curve set and shows
// each curve as one series; adds the cursor with the values of all curves,
// the red trigger mark, per-curve factor and offset with the 1-2-5 norming
// operations, vertical centring, the XY mode, black-and-white drawing with
// symbols, and a black or white background. Every change of the curve set
// arrives through its change event and leaves through OnChange with a reason.

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/plot/PlotWidget.h"
#include "viewer/core/ChangeReason.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TZanSeries.h"

class QLabel;
class QKeyEvent;

namespace viewer::ui {

class TLegendGrid;

class TZanXYGraph : public platform::plot::PlotWidget {
 public:
  using OnChangeEvent = std::function<void(int kurveIndex, TReason reason, int info)>;

  explicit TZanXYGraph(QWidget* parent = nullptr);
  ~TZanXYGraph() override;

  TKurven& Kurven() { return *kurven_; }
  void Loaded();
  // Reader and writer errors pass to the caller.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);
  TZanSeries& GetSeries(int number);
  void Change(int index, int reason, int info);
  void SetOnChange(OnChangeEvent handler) { onChange_ = std::move(handler); }

  void SetXCurve(int index);
  int GetXCurve() const { return xyMode_ ? xCurve_ : -1; }
  void MoveCursor(int delta, int curveDelta);
  void DrawCursor(int curve, int index, bool scroll);
  // The recording window's cursor keys: Left/Right one sample (ten with
  // Ctrl), Up/Down the previous or next curve. False for other keys.
  bool HandleCursorKey(const QKeyEvent& event);
  void ShowAllCurves();
  void ShowOnlyCurrentCurve();
  void SetVerticalCentering(bool on);
  bool VerticalCentering() const { return verticalCentering_; }
  void MaximizeCurrentCurve(int mode);
  void MaximizeAllCurves();
  void AutoNorm();
  void NormToCurrentCurve();
  void CenterVertically();
  // 1-based sample number nearest to x along the first curve's points; 0
  // when there is none or x lies outside the x axis.
  int NearestSampleAt(double x) const;

  // The chart at the target's size; print mode uses paper colours and the
  // print black-and-white switch.
  QImage DrawToBitmap(QSize size, bool printMode);
  void DrawToMetafile(QPaintDevice& target, QSize size, bool printMode);
  // The chart into the rectangle of a painter that draws a whole page.
  void DrawToPainter(QPainter& painter, const QRect& target, bool printMode);
  static void DrawSymbol(QPainter& painter, int shape, int size, int y, int x);

  void SetLegendGrid(TLegendGrid* grid);
  TLegendGrid* LegendGrid() const { return legend_; }
  bool AutoNorming = false;
  bool NormierungNachEinheiten = false;
  bool NormierungAufAktuelleKurve() const { return normToCurrent_; }
  void SetNormierungAufAktuelleKurve(bool on);
  bool ShowValuesOnCursor() const { return showValues_; }
  void SetShowValuesOnCursor(bool on);
  bool NurAktuelleKurveSichtbar() const { return onlyCurrent_; }
  void SetNurAktuelleKurveSichtbar(bool on);
  bool DisplaySeriesBlackWhite() const { return displayBlackWhite_; }
  void SetDisplaySeriesBlackWhite(bool on);
  bool PrintSeriesBlackWhite = false;
  bool BlackBackground() const { return blackBackground_; }
  void SetBlackBackground(bool on);
  bool CursorLine = false;
  bool CursorCross = false;
  int CursorIndex() const { return cursorIndex_; }
  int CursorCurve() const { return cursorCurve_; }
  // The value text of each curve at the cursor, as the legend shows it.
  const std::vector<std::string>& CursorValueTexts() const { return valueTexts_; }
  QLabel* ValueLabel() const { return valueLabel_; }
  QLabel* TimeLabel() const { return timeLabel_; }

 protected:
  std::unique_ptr<platform::plot::PlotSeries> createSeries(int number) override;
  QPen seriesPen(const platform::plot::PlotSeries& series, platform::plot::RenderMode mode) const override;
  void drawSeriesDecoration(QPainter& painter, const platform::plot::PlotSeries& series,
                            const platform::plot::ValueToPixel& map,
                            platform::plot::RenderMode mode) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Plotting off for a bulk change; series rebuilds asked for meanwhile run
  // once when the outermost pause ends, then the previous plotting state
  // comes back (one repaint).
  class PlottingPause {
   public:
    explicit PlottingPause(TZanXYGraph& graph);
    ~PlottingPause();

   private:
    TZanXYGraph& graph_;
    bool was_;
  };

  void CurvesChanged(int index, int kind, int info);
  void changeWholeSet(int index, int reason, int info);
  void changeCurrentCurve(int index, int oldIndex);
  void RebuildSeries(int index);
  void rebuildNow(int index);
  // Values: the curve's displayed values when already computed.
  void fillSeries(int curve, TZanSeries::Values* values = nullptr);
  void flushRebuilds();
  void RebuildLegend();
  void UpdateTriggerMark();
  void UpdateCursorValues();
  void ApplyBackground(bool black);
  void setXRangeFromCurves();
  void refreshRows(int index);
  void invalidateLabels();
  void fire(int index, TReason reason, int info);
  struct CursorPoint {
    bool valid = false;
    double x = 0.0;
    double y = 0.0;
  };
  CursorPoint cursorPoint(int curve, int index) const;
  void placeCursor();
  platform::plot::CursorOverlay cursorOverlayNow() const;
  void placeLabels();
  int indexAtPixel(int px) const;
  void scrollTo(int curve, int index);
  bool blackWhite(platform::plot::RenderMode mode) const;
  double xValueOf(int index) const;

  std::unique_ptr<TKurven> kurven_;
  QLabel* valueLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QPointer<TLegendGrid> legend_;  // may go first when both are children of one window
  OnChangeEvent onChange_;
  bool normToCurrent_ = false;
  bool showValues_ = true;
  bool onlyCurrent_ = false;
  bool displayBlackWhite_ = false;
  bool blackBackground_ = false;
  bool verticalCentering_ = false;
  bool xyMode_ = false;
  int xCurve_ = -1;
  bool cursorDrawn_ = false;
  int cursorIndex_ = 0;
  int cursorCurve_ = 0;
  bool printing_ = false;
  int pauseDepth_ = 0;
  bool rebuildAll_ = false;
  std::vector<int> pendingRebuilds_;
  std::vector<std::string> valueTexts_;
};

}  // namespace viewer::ui
