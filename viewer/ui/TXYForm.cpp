/*
 * Joins a legend and a chart in one recording window and handles its loading, export and closing.
 * Both constructors go through build, which creates the two views, copies the display options from
 * the settings and connects the chart's change callback and the legend's key handler. Changes in
 * the chart arrive in chartChanged, which renews colours or marks the recording as modified and
 * then informs the main window. modified_ decides in queryClose whether the user is asked to save.
 */
#include "viewer/ui/TXYForm.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDate>
#include <QSplitter>
#include <QSvgGenerator>

#include "platform/fs/Fs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/RecordingErrors.h"
#include "viewer/core/TableExport.h"
#include "viewer/ui/HelpContext.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

void writeOrThrow(const QString& path, const QByteArray& bytes) {
  // A result other than 0 means failure and becomes an exception, which the callers of the export
  // have to handle.
  if (platform::fs::writeAtomic(path.toStdString(), std::string_view(bytes.constData(), bytes.size())) != 0)
    throw RecordingError("Die Datei \"" + platform::ui::toCp1252(path) + "\" kann nicht erstellt werden.");
}

}  // namespace

TXYForm::TXYForm(TKurvanaForm& main, const QString& unnamedName) : MdiChildFrame(nullptr), main_(main) {
  // Has to come first, since Chart() needs the view made there.
  build();
  Chart().Kurven().Dateiname = platform::ui::toCp1252(unnamedName);
  // A new recording exists in no file yet, so closing it leads to the save question.
  modified_ = true;
  setWindowTitle(unnamedName);
}

TXYForm::TXYForm(TKurvanaForm& main) : MdiChildFrame(nullptr), main_(main) { build(); }

TXYForm::~TXYForm() = default;

void TXYForm::build() {
  // The window frees itself after closing; pointers to it must be dropped by then.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("XYForm"));
  SetHelpContext(*this, kHelpMain);
  resize(kRecordingWidthPx, kRecordingHeightPx);
  splitter_ = new QSplitter(Qt::Vertical, this);
  legend_ = new TLegendGrid(splitter_);
  legend_->setObjectName(QStringLiteral("LegendGrid1"));
  chart_ = new TZanXYGraph(splitter_);
  chart_->setObjectName(QStringLiteral("XYGraph1"));
  splitter_->addWidget(legend_);
  splitter_->addWidget(chart_);
  splitter_->setStretchFactor(1, 1);
  setWidget(splitter_);
  chart_->setMargins(
      QMargins(chart_->margins().left(), kChartMarginTopPx, kChartMarginRightPx, chart_->margins().bottom()));
  chart_->CursorLine = true;
  chart_->CursorCross = false;
  ViewerSettings& s = main_.Settings();
  chart_->PrintSeriesBlackWhite = !s.Option(kOptColorPrint);
  chart_->SetDisplaySeriesBlackWhite(!s.Option(kOptColorDisplay));
  chart_->AutoNorming = s.Option(kOptAutoNorming);
  chart_->NormierungNachEinheiten = s.Option(kOptUnitDependentNorming);
  chart_->SetNormierungAufAktuelleKurve(s.Option(kOptNormingOnCurrentCurve));
  chart_->SetBlackBackground(s.Option(kOptBlackBackground));
  chart_->SetLegendGrid(legend_);
  chart_->Loaded();
  // Connected last, so that the settings and Loaded above do not call chartChanged on a window
  // still being built.
  chart_->SetOnChange([this](int index, TReason reason, int info) { chartChanged(index, reason, info); });
  // The legend takes the focus below, so the chart's cursor keys reach it only by this route.
  legend_->SetKeyHandler([this](const QKeyEvent& e) { return chart_->HandleCursorKey(e); });
  legend_->setFocus();
}

void TXYForm::Load(const QString& path) {
  setWindowTitle(path);
  TKurven& set = chart_->Kurven();
  // Without this each step of loading could notify the views while the set is half filled.
  set.SuspendNotifications();
  try {
    chart_->LoadFromFile(path.toStdString());
  } catch (...) {
    // Notifications must be resumed on failure too; the error then goes on to the caller.
    set.ResumeNotifications();
    throw;
  }
  set.Dateiname = platform::ui::toCp1252(path);
  // Colours before the one full rebuild, so that no curve is drawn twice.
  main_.AssignColours(set, -1);
  set.ResumeNotifications();
  // One notice stands for the whole load, as the single steps were silent.
  chart_->Change(-1, kReasonGeladen, 0);
  // Comes last, so that nothing set off by the notice leaves a freshly loaded file marked as
  // modified.
  modified_ = false;
}

void TXYForm::chartChanged(int, TReason reason, int) {
  switch (reason) {
    case kReasonGeladen:
    case kReasonAlles:
    case kReasonKurveNeu:
    case kReasonHintergrund:
      main_.AssignColours(chart_->Kurven(), -1);
      break;
    case kReasonAchse:
    case kReasonAdresse:
    case kReasonName:
    case kReasonEinheit:
    case kReasonReservewert:
      // Only edits of curve data listed here mark the recording. A changed description is not
      // among them, so commitDescription calls SetModified itself.
      modified_ = true;
      break;
    default:
      break;
  }
  main_.RecordingChanged(*this, reason);
}

void TXYForm::ApplyDisplaySwitches(bool legend, bool grid, bool valuesAtCursor) {
  legend_->setVisible(legend);
  chart_->axis(platform::plot::AxisId::X).grid = grid;
  chart_->axis(platform::plot::AxisId::Y).grid = grid;
  chart_->SetShowValuesOnCursor(valuesAtCursor);
  // The grid flags are plain fields, so the repaint has to be requested.
  chart_->update();
}

void TXYForm::ExportAsPicture(const QString& path) {
  const QSize size = chart_->size();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The ending alone decides, in upper or lower case: a.Bmp becomes a bitmap, any other name an
  // SVG.
  if (path.toUpper().endsWith(QLatin1String(".BMP"))) {
    chart_->DrawToBitmap(size, false).save(&buffer, "BMP");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    chart_->DrawToMetafile(svg, size, false);
  }
  buffer.close();
  // The picture is complete in memory before the file is touched.
  writeOrThrow(path, bytes);
}

void TXYForm::ExportAsTable(const QString& path) {
  const QDate today = QDate::currentDate();
  ExportTable(chart_->Kurven(), path.toStdString(), today.year(), today.month(), today.day());
}

bool TXYForm::queryClose() {
  if (main_.Closing()) return true;
  // Must precede the test of modified_, since committing the memo can set it.
  main_.RecordingWindowActivated(*this);  // the description's pending edits land here
  if (!modified_ || !main_.Settings().Option(kOptSaveQuery)) return true;
  const QString text = Txt(kTxtSpeichernFrage).arg(windowTitle());
  const int answer = platform::ui::messageBox(this, text, platform::ui::Buttons::YesNo,
                                              platform::ui::Icon::Question, QStringLiteral("Kurvana"));
  if (answer == platform::ui::kIdYes) main_.SaveWithDialog(*this);
  // Every path returns true, so the answer decides only about saving and not about closing.
  return true;
}

void TXYForm::closeEvent(QCloseEvent* event) {
  MdiChildFrame::closeEvent(event);
  // Reported only once the close is accepted; after a refusal the main window still counts on this
  // one.
  if (event->isAccepted()) main_.RecordingWindowClosed(*this);
}

}  // namespace viewer::ui
