// The main window's curve operations: the clipboard copy of a recording,
// the internal curve clipboard and computed curves.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>

#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "viewer/core/Kurve.h"
#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingCommands.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TQRForm.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {

// Puts one recording on the clipboard as bitmap, SVG and text at once, so that the receiving
// program can take the form it understands.
void TKurvanaForm::CopyToClipboard(TXYForm& window) {
  TZanXYGraph& chart = window.Chart();
  // The picture without the cursor, the table beside it.
  const bool line = chart.CursorLine;
  const bool cross = chart.CursorCross;
  // Both switches stay off until the bitmap and the SVG page are made, then return to their saved
  // values.
  chart.CursorLine = false;
  chart.CursorCross = false;
  auto* data = new QMimeData;
  data->setImageData(chart.DrawToBitmap(chart.size(), false));
  data->setData(QStringLiteral("image/svg+xml"), report_->PageSvg(window));
  chart.CursorLine = line;
  chart.CursorCross = cross;
  const QString separator = QLocale().decimalPoint();
  // Just a comma is taken over from the locale; any other separator becomes a point. One and a
  // half is thus 1,5 under a German locale and 1.5 under an English one.
  const char decimal = separator == QLatin1String(",") ? ',' : '.';
  data->setText(platform::ui::fromCp1252(ClipboardTable(chart.Kurven(), decimal)));
  // The clipboard takes ownership of data, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data);
}

void TKurvanaForm::CopyCurve(TXYForm& window) {
  TKurven& set = window.Chart().Kurven();
  TKurve* current = set.Kurve(set.AktuelleKurve());
  // Without a current curve the earlier clipboard content stays as it was.
  if (!current) return;
  // A copy of its own, so later edits or closing the source window do not touch it. The interval
  // is kept beside it because it belongs to the set, not to the curve.
  clipboardCurve_ = current->Kopie();
  clipboardInterval_ = set.Zeitabstand();
  Action("EineKurveEinfuegenAction")->setEnabled(true);
}

bool TKurvanaForm::PasteCurve(TXYForm& window) {
  if (!clipboardCurve_) return false;
  TKurven& set = window.Chart().Kurven();
  // Both must match exactly, with no tolerance or resampling: 1000 values at interval 0.5 do not
  // go into a recording of 1000 values at 1.0.
  if (clipboardCurve_->Werteanzahl() != set.Werteanzahl() || clipboardInterval_ != set.Zeitabstand()) {
    platform::ui::messageBox(this, Txt(kTxtEinfuegenFehler), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Stop);
    return false;
  }
  // Inserts a fresh copy, so the same curve can be pasted again.
  set.Hinzufuegen(clipboardCurve_->Kopie());
  window.SetModified(true);
  return true;
}

void TKurvanaForm::AddComputedCurve(TXYForm& window, const QString& formula) {
  TKurven& set = window.Chart().Kurven();
  auto curve = std::make_unique<TKurve>(set.Werteanzahl());
  curve->SetBerechnet(true);
  // The name is worked out before the curve joins the set, so the new curve does not count itself.
  curve->SetName(ComputedCurveName(set));
  // The move empties curve; from here on the set owns it and only the returned pointer may be
  // used.
  TKurve* added = set.Hinzufuegen(std::move(curve));
  window.SetModified(true);
  try {
    added->SetFormel(platform::ui::toCp1252(formula));
  } catch (const std::exception& e) {
    platform::ui::messageBox(this, Txt(kTxtBerechnenFehler) + '\n' + platform::ui::fromCp1252(e.what()),
                             platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
  }
}

}  // namespace viewer::ui
