// The commands of the curve view.
#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "curves/core/CurveParameterRules.h"
#include "curves/ui/CKUvw.h"
#include "curves/ui/CKurveVerschiebenDlg.h"
#include "curves/ui/CKurvenAuswahlDlg.h"
#include "curves/ui/CKurvenParameterDlg.h"
#include "curves/ui/CKurvenPunktDlg.h"
#include "curves/ui/CurvePlot.h"
#include "curves/ui/CurveUiConstants.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace curves::ui {

using platform::ui::CommandUi;
using project::model::Message;
using project::model::showMessage;

void CKUvw::buildCommands() {
  // These rules are evaluated when a command's state is asked for, so they follow the document and
  // the link as they change.
  const auto whenUsable = [this](CommandUi& ui) { ui.Enable(usable()); };
  const auto whenSendable = [this](CommandUi& ui) { ui.Enable(usable() && connected()); };
  auto& c = commands();
  c.on(
      KuCmd::kChoose, [this] { chooseCurve(); }, whenUsable);
  c.on(
      KuCmd::kSave,
      [this] {
        // Anything but kOk ends the command, including a missing chart. The points are then taken
        // into the document, because SaveCurveFile writes the document and not the chart.
        if (CheckChartOrder() != ChartCheck::kOk) return;
        TakeChartValues(Chart(), x_doc);
        SaveCurveFile(0);
      },
      whenUsable);
  c.on(
      KuCmd::kSaveAs,
      [this] {
        if (CheckChartOrder() != ChartCheck::kOk) return;
        TakeChartValues(Chart(), x_doc);
        SaveCurveFile(1);
      },
      whenUsable);
  // Has no enable rule, so a file can still be opened after a failed load, when usable() disables
  // most other commands.
  c.on(KuCmd::kOpenFile, [this] { LoadCurveFile(1); });
  c.on(
      KuCmd::kShift, [this] { shiftCurve(); }, whenUsable);
  // Sending needs a usable curve and a connection; the exchange does the rest.
  c.on(
      KuCmd::kSend, [this] { x_exchange->SendCurrentCurve(SendMode::kCurrent); }, whenSendable);
  c.on(
      KuCmd::kSendDirect, [this] { x_exchange->SendCurrentCurve(SendMode::kCurrentDirect); }, whenSendable);
  c.on(
      KuCmd::kClear, [this] { clearCurve(); }, whenUsable);
  c.on(
      KuCmd::kEditPoints, [this] { editPoints(); }, whenUsable);
  // Asks only for a valid definition and not for an active curve, since this command is how the
  // first curve comes into being.
  c.on(
      KuCmd::kDefine, [this] { defineCurve(); },
      [this](CommandUi& ui) { ui.Enable(!x_doc.DefinitionFailed()); });
  c.on(KuCmd::kIntroHelp, [this] {
    if (x_host) x_host->ShowIntroduction(kKuHelpKey, true);
  });
  // Depends on the link alone, so definitions can be read while the document has no usable curve.
  c.on(
      KuCmd::kReadDefinitions, [this] { x_exchange->ReadDefinitionsOnly(); },
      [this](CommandUi& ui) { ui.Enable(connected()); });
  c.on(
      KuCmd::kParameters, [this] { editParameters(); }, whenUsable);
  c.on(
      KuCmd::kClearMarks, [this] { x_doc.ClearChangeMarks(); }, [](CommandUi& ui) { ui.Enable(false); });
  c.on(KuCmd::kHelp, [this] { showHelp(0); });
}

// --- curve commands ------------------------------------------------------------------

void CKUvw::chooseCurve() {
  // The choice comes before the chart check, so cancelling leaves the chart and the document
  // untouched.
  CKurvenAuswahlDlg dialog(x_doc, 1, x_doc.GetCurrentCurve(), this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  const int check = CheckChartOrder();
  if (check == ChartCheck::kStop || check == ChartCheck::kNoChart) return;
  // ShowCurve refills the chart from the document. Without this step the points dragged on the
  // former curve would be lost.
  if (check == ChartCheck::kOk) TakeChartValues(Chart(), x_doc);
  ShowCurve(dialog.chosen());
}

void CKUvw::defineCurve() {
  // A missing chart is accepted here, unlike in chooseCurve, because there may be no curve to show
  // yet.
  const int check = CheckChartOrder();
  if (check == ChartCheck::kStop) return;
  if (check == ChartCheck::kOk) TakeChartValues(Chart(), x_doc);
  // Two points or fewer left would define an empty curve: refused instead.
  int minPoints = 0, maxPoints = 0;
  if (!CurveParameterRules::DefinePointRange(x_doc.Definition(), x_doc.GetTotalPoints(), minPoints,
                                             maxPoints)) {
    showMessage(Message().text(KuText::kPointsFull));
    return;
  }
  CKurvenAuswahlDlg choose(x_doc, 0, x_doc.GetCurrentCurve(), this);
  if (platform::ui::execModal(choose) != QDialog::Accepted) return;
  const int curve = choose.chosen();
  // The chosen curve may already have points, and creating new ones replaces them, so the user has
  // to agree first.
  if (x_doc.IsActiveWithPoints(curve) == 1) {
    Message question;
    question.text(KuText::kOverwriteQuestion);
    question.buttons = project::model::MessageButtons::OkCancel;
    if (showMessage(question) != project::model::kAnswerOk) return;
  }
  // The new curve becomes current before its parameters are known. The former index is kept so
  // that cancelling can restore both the selection and the caption.
  const int previous = x_doc.GetCurrentCurve();
  x_doc.SetCurrentCurve(curve);
  setCaption(platform::ui::resString(KuText::kKurve) + QString::number(curve + 1));
  CKurvenParameterDlg dialog(x_doc.Definition(), 0, curve + 1, CurveParameters{}, minPoints, maxPoints, this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) {
    x_doc.SetCurrentCurve(previous);
    setCaption(platform::ui::resString(KuText::kKurve) + QString::number(previous + 1));
    return;
  }
  const CurveParameters& p = dialog.values();
  // A reference into the document, so the assignments below change the curve itself. Nothing is
  // written to it before the dialog is accepted.
  KurvenDaten& c = x_doc.GetDocumentCurves()[static_cast<std::size_t>(curve)];
  c.yMin = p.yMin;
  c.yMax = p.yMax;
  c.yTyp = p.yTyp;
  c.yUmrech = p.yUmrech;
  c.xMin = p.xMin;
  c.xMax = p.xMax;
  c.xTyp = p.xTyp;
  c.xUmrech = p.xUmrech;
  c.eeprom = static_cast<std::int16_t>(p.eeprom);
  x_doc.SetModified(true);
  // Point numbers start at 1, and SetPoint takes y before x. With 5 points, x from 0 to 100 and
  // yMin 10, point 1 is set to x 0, y 10 and point 5 to x 100, y 10. If the points cannot be
  // created, neither end is set.
  if (x_doc.CreatePoints(curve, p.pointCount) == PointResult::kOk) {
    x_doc.SetPoint(1, p.yMin, p.xMin);
    x_doc.SetPoint(p.pointCount, p.yMin, p.xMax);
  }
  // Also creates the chart when this is the first curve.
  ShowCurve(curve);
}

void CKUvw::editParameters() {
  KurvenDaten* c = x_doc.GetCurrentRecord();
  if (!c) return;
  setCaption(platform::ui::resString(KuText::kKurve) + QString::number(x_doc.GetCurrentCurve() + 1));
  // The values are assigned by position, so their order must match the members of CurveParameters:
  // the count, then x, then y, then eeprom.
  CurveParameters p{x_doc.GetPointCount(),
                    c->xTyp,
                    c->xUmrech,
                    c->xMin,
                    c->xMax,
                    c->yTyp,
                    c->yUmrech,
                    c->yMin,
                    c->yMax,
                    c->eeprom};
  // The point range is 0 to 0 and the returned count is not used: this command changes the
  // parameters but not the number of points.
  CKurvenParameterDlg dialog(x_doc.Definition(), 1, x_doc.GetCurrentCurve() + 1, p, 0, 0, this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  const CurveParameters& v = dialog.values();
  x_doc.SetModified(true);
  // Writes through the record pointer fetched before the dialog, so the current curve's record
  // must stay in place while the dialog is open.
  c->yMin = v.yMin;
  c->yMax = v.yMax;
  c->yTyp = v.yTyp;
  c->yUmrech = v.yUmrech;
  c->xMin = v.xMin;
  c->xMax = v.xMax;
  c->xTyp = v.xTyp;
  c->xUmrech = v.xUmrech;
  c->eeprom = static_cast<std::int16_t>(v.eeprom);
  // The limits and types are part of the chart's display, so it is refilled even though no point
  // changed.
  FillChart();
}

void CKUvw::shiftCurve() {
  CKurveVerschiebenDlg dialog(x_doc.GetCurrentCurve() + 1, this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  // The shift is applied to the document's current curve; the chart keeps its own copy and shows
  // the result only after the refill.
  x_doc.ShiftCurve(dialog.value());
  x_doc.SetModified(true);
  FillChart();
}

void CKUvw::clearCurve() {
  CKurvenAuswahlDlg dialog(x_doc, 1, x_doc.GetCurrentCurve(), this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  const int curve = dialog.chosen();
  // Shown before the question so that the user sees the curve about to be cleared. If the user
  // declines, it stays the one displayed.
  ShowCurve(curve);
  Message question;
  // The placeholder gets the number seen on screen, so index 2 appears as 3. The finished text is
  // cut to 80 and passed as a literal.
  question.literal(
      platform::text::cut(platform::text::fillPlaceholders(project::model::textById(KuText::kClearQuestion),
                                                           {static_cast<long long>(curve + 1)}),
                          80));
  question.buttons = project::model::MessageButtons::OkCancel;
  if (showMessage(question) != project::model::kAnswerOk) return;
  // Clearing means creating the curve with zero points. This must come before the search for the
  // first active curve, which decides what to show next.
  x_doc.CreatePoints(curve, 0);
  x_doc.SetModified(true);
  const int first = x_doc.FirstActiveCurve();
  if (first >= 0) {
    ShowCurve(first);
    return;
  }
  // Removes the chart and sets the caption as ShowNoCurve does, but without its message box, as
  // the user has just confirmed the clearing.
  DestroyChart();
  setCaption(platform::ui::resString(KuText::kNoCurve));
}

void CKUvw::editPoints() {
  // The callback lets the dialog redraw the chart from the document while it is still open. Its
  // result is ignored, so no further step here depends on how it was closed.
  CKurvenPunktDlg dialog(
      x_doc, [this] { FillChart(); }, this);
  platform::ui::execModal(dialog);
}

}  // namespace curves::ui
