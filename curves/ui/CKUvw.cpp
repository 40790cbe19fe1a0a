/*
 * Connects one curve document to its chart, its files and the controller exchange. The document
 * holds the curves; the chart works on a copy of the current curve's points, filled by FillChart
 * and carried back by TakeChartValues, so edits must be taken back before the document is saved or
 * another curve is shown. Link messages arrive at a private message window and go on to the
 * exchange, which calls back into the view to show curves, ask questions and mark itself busy. A
 * failed file load marks the definition as failed, which usable() then reports.
 */
#include "curves/ui/CKUvw.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QVBoxLayout>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveComparison.h"
#include "curves/core/CurveConstants.h"
#include "curves/ui/CKurvenAbgleichDlg.h"
#include "curves/ui/CKurvenDateiDlg.h"
#include "curves/ui/CKurvenVergleichDlg.h"
#include "curves/ui/CurvePlot.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/text/Text.h"
#include "platform/ui/FramePlacement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace curves::ui {

using project::model::Message;
using project::model::showMessage;

namespace {

// The link of a program without one: never connected, queues nothing.
class NoLink : public CurveLink {
 public:
  // Answers false so that callers see no connection; the request methods return an error code
  // instead of queuing, so no completion message will follow from them.
  bool IsConnected() const override { return false; }
  Hwnd LinkWindow() const override { return Hwnd::Null; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  int KurvenDefHolen(Hwnd, std::uint32_t, KurvenDaten*, std::uint32_t) override { return kNotConnected; }
  int KurvenDefPunkteHolen(Hwnd, std::uint32_t, KurvenDaten*, std::uint32_t) override {
    return kNotConnected;
  }
  int KurvenSenden(Hwnd, std::uint32_t, int, KurvenDaten*, int) override { return kNotConnected; }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }

 private:
  static constexpr int kNotConnected = 5;  // as a link without interface library
};

}  // namespace

CKUvw::CKUvw(CKUDoc& doc, CurveLink* link, project::model::WindowHost* host, QWidget* parent)
    : CommandView(parent), x_doc(doc), x_link(link), x_host(host) {
  buildCommands();
  buildMenu(kCurveMenuId);
  // Created before the exchange, which needs its handle. The handler dereferences x_exchange, so
  // nothing may be dispatched to the window before the next statements have run.
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        x_exchange->OnMessage(m, w, l);
        return platform::msg::LResult{0};
      });
  // Static, so the reference given to the exchange outlives every view. Sharing it between views
  // is harmless because it holds no state.
  static NoLink noLink;
  x_exchange = std::make_unique<CurveExchange>(doc, link ? *link : noLink, *this, x_window->hwnd());
  // Registration comes last, when the exchange that handles the connect message exists.
  if (x_link) x_link->RegisterLinkListener(x_window->hwnd(), WM_KU_LINK_CONNECT);
}

// Stops new link notifications first, then cancels what this window has queued, and finally
// abandons the exchange. All three need the window handle or the exchange, so they run before the
// members are destroyed.
CKUvw::~CKUvw() {
  if (x_link) {
    x_link->UnregisterLinkListener(x_window->hwnd(), WM_KU_LINK_CONNECT);
    if (x_link->IsConnected()) x_link->CancelRequestsOfWindow(x_window->hwnd());
  }
  x_exchange->Abandon();
}

// Needs both an active curve (index 0 or higher) and a definition that did not fail; most curve
// commands are enabled by this.
bool CKUvw::usable() const { return x_doc.FirstActiveCurve() >= 0 && !x_doc.DefinitionFailed(); }
bool CKUvw::connected() const { return x_link && x_link->IsConnected(); }

std::string CKUvw::folderOfController() const { return x_doc.ControllerFolder(); }

void CKUvw::setCaption(const QString& text) {
  if (x_caption) x_caption(text);
}

// --- chart ---------------------------------------------------------------------

ChartValues* CKUvw::Chart() { return x_plot ? &x_plot->values() : nullptr; }

// An existing plot is reused and only refilled, so this can be called on every change of curve.
void CKUvw::CreateChart() {
  if (!x_plot) {
    x_plot = new CurvePlot(this);
    x_plot->setObjectName("curveChart");
    column()->addWidget(x_plot);
    x_plot->show();
  }
  FillChart();
}

void CKUvw::DestroyChart() {
  // Deleting the widget also takes it out of its parent and layout. The pointer must be cleared,
  // since Chart() and CreateChart() decide by it whether a chart exists.
  delete x_plot;
  x_plot = nullptr;
}

void CKUvw::FillChart() {
  const KurvenDaten* c = x_doc.GetCurrentRecord();
  // Without a plot or a current record the old display stays as it is.
  if (!x_plot || !c) return;
  ChartValues values;
  for (const auto& p : c->points) {
    values.x.push_back(p.x);
    values.y.push_back(p.y);
  }
  // Curves are counted from 0 in the document and from 1 on screen: index 0 is shown as 1.
  const QString title =
      platform::ui::resString(KuText::kKurve) + QString::number(x_doc.GetCurrentCurve() + 1);
  x_plot->setCurve(values, c->xMin, c->xMax, c->yMin, c->yMax, title,
                   platform::ui::fromCp1252(XTypeText(c->xTyp)),
                   platform::ui::fromCp1252(YTypeText(c->yTyp)));
}

// The qualification selects the free function; the bare name would find this method and recurse.
int CKUvw::CheckChartOrder() { return curves::CheckChartOrder(Chart(), x_doc); }

// --- CurveExchangeView ------------------------------------------------------------

void CKUvw::SetBusy(bool on) {
  // Calls must come in pairs and not nest: there is one saved status text, and each override
  // cursor set has to be restored once.
  auto* main = qobject_cast<QMainWindow*>(window());
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (main) {
      x_savedStatus = main->statusBar()->currentMessage();
      main->statusBar()->showMessage(platform::ui::resString(KuText::kBusy));
    }
    return;
  }
  QApplication::restoreOverrideCursor();
  if (main) main->statusBar()->showMessage(x_savedStatus);
}

// The dialog receives the report as a callback, so the user can open the comparison while the
// choice is still pending.
int CKUvw::AskAbgleich() {
  CKurvenAbgleichDlg dialog([this] { ShowComparisonReport(); }, this);
  return dialog.choose();
}

void CKUvw::ShowCurve(int i) {
  int count = 0;
  // If the document does not accept the index, the caption and the chart keep showing the former
  // curve.
  if (!x_doc.SelectCurve(i, count)) return;
  setCaption(platform::ui::resString(KuText::kKurve) + QString::number(i + 1));
  CreateChart();
}

void CKUvw::ShowNoCurve() {
  DestroyChart();
  setCaption(platform::ui::resString(KuText::kNoCurve));
  showMessage(Message().text(KuText::kNoCurve));
}

void CKUvw::ShowComparisonReport() {
  CKurvenVergleichDlg dialog(platform::ui::resString(KuText::kReportCaption), BuildComparisonReport(x_doc), 0,
                             this);
  platform::ui::execModal(dialog);
}

// --- files -------------------------------------------------------------------------

void CKUvw::LoadCurveFile(int mode) {
  // Clears an earlier failure first, so a successful load makes the commands usable again. Mode 0
  // reads the default file, mode 1 asks for one, and other modes load nothing.
  x_doc.SetDefinitionFailed(false);
  std::string path;
  if (mode == 0) {
    path = x_doc.DefaultCurveFilePath();
  } else if (mode == 1) {
    const QString chosen = askCurveFile(true, QString::fromStdString(folderOfController()), this);
    if (chosen.isEmpty()) return;
    path = chosen.toStdString();
  } else {
    return;
  }
  std::string extra;
  // An empty default path is reported as a load failure without trying to read.
  const int code = path.empty() ? FileResult::kNoKurvenanz : x_doc.LoadCurveFile(path, extra);
  if (code != FileResult::kOk) {
    x_doc.SetDefinitionFailed(true);
    showMessage(Message().text(KuText::kLoadFailed).literal(platform::text::format(" %d", code) + extra));
    return;
  }
  // A file may load correctly and still hold no active curve; the result is then negative and the
  // chart is removed.
  const int first = x_doc.FirstActiveCurve();
  if (first < 0)
    ShowNoCurve();
  else
    ShowCurve(first);
}

void CKUvw::SaveCurveFile(int mode) {
  std::string path;
  if (mode == 0) {
    // Every mode other than 0 asks for a file name.
    path = x_doc.DefaultCurveFilePath();
  } else {
    const QString chosen = askCurveFile(false, QString::fromStdString(folderOfController()), this);
    if (chosen.isEmpty()) return;
    path = chosen.toStdString();
  }
  const int code = path.empty() ? FileResult::kWriteFailed : x_doc.WriteCurveFile(path);
  if (code != 0) {
    showMessage(Message().text(KuText::kSaveFailed).literal(platform::text::format(" %d", code)));
    return;
  }
  // Only the default file counts as the document's own. Writing a copy elsewhere leaves the
  // modified mark, so closing still asks.
  if (mode == 0) x_doc.SetModified(false);
}

bool CKUvw::SaveModified() {
  // Points out of order can stop the close here. A missing chart does not: there is nothing to
  // take over, and the document's own modified mark decides.
  const int check = CheckChartOrder();
  if (check == ChartCheck::kStop) return false;
  // The chart's points must be in the document before the save question, or a save would write the
  // old ones.
  if (check == ChartCheck::kOk) TakeChartValues(Chart(), x_doc);
  if (!x_doc.IsModified()) return true;
  Message question;
  question.text(KuText::kSaveQuestion);
  question.buttons = project::model::MessageButtons::YesNoCancel;
  const int answer = showMessage(question);
  if (answer == project::model::kAnswerCancel) return false;
  if (answer == project::model::kAnswerYes) {
    // SaveCurveFile returns no result. In mode 0 success clears the modified mark, so the mark
    // tells whether the write worked.
    SaveCurveFile(0);
    // A save that failed keeps the window and its edits.
    if (x_doc.IsModified()) return false;
  }
  return true;
}

void CKUvw::restorePlacement() {
  project::model::WindowPlacement p;
  int extra = 0;
  // Without a frame or a stored placement the window stays where it is.
  if (!frame() || !x_doc.ReadWindowPlacement(kPlacementWindowNumber, kPlacementName, p, extra)) return;
  platform::ui::placeFrame(*frame(), p);
}

void CKUvw::storePlacement() {
  if (!frame()) return;
  const auto p = platform::ui::placementOfFrame<project::model::WindowPlacement>(*frame());
  x_doc.WriteWindowPlacement(kPlacementWindowNumber, kPlacementName, p, 0);
}

void CKUvw::showHelp(std::uint32_t context) {
  if (x_host) x_host->ShowKindHelp(kKuHelpKey, context);
}

}  // namespace curves::ui
