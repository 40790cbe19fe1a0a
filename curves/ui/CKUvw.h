#pragma once
// The view of the curve-table window: one curve of the document in the
// chart (which the user can edit by dragging points), the curve commands,
// the curve files and, through CurveExchange, the exchange with the
// controller. It is a listener of the link, so a connect reads the
// controller's curves. Without a chart (none created, or no curve left to
// show) the chart checks report "no chart".

#include <functional>
#include <memory>

#include "curves/core/CurveExchange.h"
#include "platform/ui/CommandView.h"

namespace platform::msg {
class MessageWindow;
}
namespace project::model {
class WindowHost;
}

namespace curves {
class CKUDoc;
}

namespace curves::ui {

class CurvePlot;

class CKUvw : public platform::ui::CommandView, public CurveExchangeView {
 public:
  // `link` and `host` may be null (no controller link, no help).
  CKUvw(CKUDoc& doc, CurveLink* link, project::model::WindowHost* host, QWidget* parent = nullptr);
  ~CKUvw() override;

  CKUDoc& document() { return x_doc; }
  CurveExchange& exchange() { return *x_exchange; }
  CurvePlot* plot() const { return x_plot; }
  // The frame's caption follows the shown curve.
  void setCaptionSink(std::function<void(const QString&)> sink) { x_caption = std::move(sink); }

  void LoadCurveFile(int mode);
  void SaveCurveFile(int mode);
  void ReadCurvesFromController() { x_exchange->ReadCurvesFromController(); }
  // The chart check with its message; ChartCheck results.
  int CheckChartOrder();
  void ShowComparisonReport();
  // The save question before the window closes: false keeps it open.
  bool SaveModified();
  void restorePlacement();
  void storePlacement();

  // CurveExchangeView
  ChartValues* Chart() override;
  void FillChart() override;
  void SetBusy(bool on) override;
  int AskAbgleich() override;
  void ShowCurve(int i) override;
  void ShowNoCurve() override;

 private:
  void buildCommands();
  bool usable() const;
  bool connected() const;
  void CreateChart();
  void DestroyChart();
  void setCaption(const QString& text);
  void chooseCurve();
  void defineCurve();
  void editParameters();
  void shiftCurve();
  void clearCurve();
  void editPoints();
  void showHelp(std::uint32_t context);
  std::string folderOfController() const;

  CKUDoc& x_doc;
  CurveLink* x_link;
  project::model::WindowHost* x_host;
  CurvePlot* x_plot = nullptr;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  std::unique_ptr<CurveExchange> x_exchange;
  std::function<void(const QString&)> x_caption;
  QString x_savedStatus;
};

}  // namespace curves::ui
