#pragma once
// A recording window: the legend grid above the chart, split, in one MDI
// child of the viewer's main window. It loads a recording or starts an
// unnamed one, asks before a changed recording closes, exports the chart as
// a picture and the curves as a table, and turns the legend's arrow keys
// into cursor and curve movement.

#include <QString>

#include "platform/ui/MdiChildFrame.h"
#include "viewer/core/ChangeReason.h"

class QSplitter;

namespace viewer::ui {

class TKurvanaForm;
class TLegendGrid;
class TZanXYGraph;

class TXYForm : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  // An empty recording "ohne Namen n" (name given by the main window).
  TXYForm(TKurvanaForm& main, const QString& unnamedName);
  // A recording loaded from a file; reader errors pass to the caller and
  // leave no window behind (the caller deletes this one).
  TXYForm(TKurvanaForm& main);
  ~TXYForm() override;

  // Loads the file into the (empty) window; reader errors raise RecordingError.
  void Load(const QString& path);

  TZanXYGraph& Chart() const { return *chart_; }
  TLegendGrid& Legend() const { return *legend_; }
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }

  // "als Bild": ".bmp" in any letter case gives a bitmap, anything else SVG.
  void ExportAsPicture(const QString& path);
  // "als Tabelle": by the extension (Part of viewer/core's table export).
  void ExportAsTable(const QString& path);

  void ApplyDisplaySwitches(bool legend, bool grid, bool valuesAtCursor);

 protected:
  bool queryClose() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void chartChanged(int kurveIndex, TReason reason, int info);

  TKurvanaForm& main_;
  QSplitter* splitter_ = nullptr;
  TLegendGrid* legend_ = nullptr;
  TZanXYGraph* chart_ = nullptr;
  bool modified_ = true;
};

}  // namespace viewer::ui
