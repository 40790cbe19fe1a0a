/*
 * Decides whether the document's curves match those read from the controller and lays out the
 * differences as fixed-width text lines. The report first runs the plain yes-or-no comparison and
 * builds details only when that finds a difference. Both passes visit only curves for which
 * HasPoints returns 1, and both compare points after Round3. The conditions in curveEqual are
 * repeated by the functions that write the lines, so a new criterion belongs in both places;
 * otherwise a curve counts as different while its section names no reason.
 */
#include "curves/core/CurveComparison.h"

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ShellUtil.h"

namespace curves {

namespace {

using project::model::Round3;
using project::model::textById;
namespace text = platform::text;

// Curves count from 0 here but points from 1. A pair that cannot be fetched counts as a
// difference, and a count of 0 gives true.
bool pointsEqual(const CKUDoc& doc, int i, int count) {
  for (int j = 1; j <= count; ++j) {
    double dy = 0, dx = 0, cy = 0, cx = 0;
    if (doc.GetPointPair(i, j, dy, dx, cy, cx) != 0) return false;
    if (Round3(dy) != Round3(cy) || Round3(dx) != Round3(cx)) return false;
  }
  return true;
}

bool curveEqual(const CKUDoc& doc, int i) {
  const KurvenDaten& d = doc.GetDocumentCurves()[static_cast<std::size_t>(i)];
  const KurvenDaten& k = doc.GetControllerCurves()[static_cast<std::size_t>(i)];
  const int count = static_cast<int>(d.points.size());
  // The counts are compared first, so the pairwise loop runs only when both sides have the same
  // number of points.
  if (k.controllerPointCount != count || !pointsEqual(doc, i, count)) return false;
  if (d.yTyp != k.yTyp || d.yUmrech != k.yUmrech) return false;
  // The x scale counts only for type 3; for the other types a differing xUmrech is ignored.
  if (d.xTyp != k.xTyp || (d.xTyp == 3 && d.xUmrech != k.xUmrech)) return false;
  return d.eeprom == k.eeprom;
}

// One data line: label, document value, controller value.
std::string dataLine(const std::string& label, const std::string& doc, const std::string& ctrl) {
  // The value gets what the label leaves of 30 columns. "Save EEPROM:" has 12 characters, so the
  // document value is padded to 18 and ends at column 30, and the controller value ends at column
  // 55.
  return label + RightAligned(doc, kReportLabelWidth - static_cast<int>(label.size())) +
         RightAligned(ctrl, kReportValueWidth);
}

// Both columns are formatted by the document's type, which works because the caller gets here only
// when the two types are equal.
std::string yScaleText(int docYTyp, double scale) {
  if (docYTyp != 0) return textById(KuText::kXTypGeber) + " " + text::format("%2.0lf", scale);
  return text::format("%lf", scale);
}

void typeLines(const KurvenDaten& d, const KurvenDaten& k, std::vector<std::string>& out) {
  // A type difference hides a scale difference, so the y axis adds at most one line.
  if (d.yTyp != k.yTyp)
    out.push_back(dataLine(textById(KuText::kReportYTyp), YTypeText(d.yTyp), YTypeText(k.yTyp)));
  else if (d.yUmrech != k.yUmrech)
    out.push_back(dataLine(textById(KuText::kReportYTyp), yScaleText(d.yTyp, d.yUmrech),
                           yScaleText(d.yTyp, k.yUmrech)));
  const std::string geber = textById(KuText::kXTypGeber) + " ";
  if (d.xTyp != k.xTyp)
    out.push_back(dataLine(textById(KuText::kReportXTyp), XTypeText(d.xTyp), XTypeText(k.xTyp)));
  else if (d.xTyp == 3 && d.xUmrech != k.xUmrech)
    out.push_back(dataLine(textById(KuText::kReportXTyp), geber + text::format("%2.0lf", d.xUmrech),
                           geber + text::format("%2.0lf", k.xUmrech)));
  if (d.eeprom != k.eeprom)
    out.push_back(dataLine("Save EEPROM:", text::format("%d", d.eeprom), text::format("%d", k.eeprom)));
}

void pointLines(const CKUDoc& doc, int i, std::vector<std::string>& out) {
  const int count = doc.GetPointCountOf(i);
  for (int j = 1; j <= count; ++j) {
    double dy = 0, dx = 0, cy = 0, cx = 0;
    if (doc.GetPointPair(i, j, dy, dx, cy, cx) != 0) break;
    const std::string label = textById(KuText::kReportPoint) + std::to_string(j);
    // Y and X are tested separately, so one point can add two lines, printed to the same three
    // decimals that are compared.
    if (Round3(dy) != Round3(cy))
      out.push_back(dataLine(label + " Y:", text::format("%12.3lf", dy), text::format("%12.3lf", cy)));
    if (Round3(dx) != Round3(cx))
      out.push_back(dataLine(label + " X:", text::format("%12.3lf", dx), text::format("%12.3lf", cx)));
  }
}

void curveLines(const CKUDoc& doc, int i, std::vector<std::string>& out) {
  const KurvenDaten& d = doc.GetDocumentCurves()[static_cast<std::size_t>(i)];
  const KurvenDaten& k = doc.GetControllerCurves()[static_cast<std::size_t>(i)];
  out.push_back(textById(KuText::kKurve) + std::to_string(i + 1));
  // Taken after the heading, so the heading itself does not count as a difference below.
  const std::size_t before = out.size();
  typeLines(d, k, out);
  const int count = static_cast<int>(d.points.size());
  // With unequal counts only the counts are listed, and no points are paired.
  if (k.controllerPointCount != count)
    out.push_back(dataLine(textById(KuText::kReportPointCount), std::to_string(count),
                           std::to_string(k.controllerPointCount)));
  else
    pointLines(doc, i, out);
  if (out.size() == before) out.push_back(textById(KuText::kReportNoDifference));
  out.push_back(" ");
}

}  // namespace

// A width of 5 puts two spaces before "abc". A zero or negative width, which dataLine passes for
// long labels, returns the text unchanged.
std::string RightAligned(const std::string& s, int width) {
  const int pad = width - static_cast<int>(s.size());
  return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + s : s;
}

std::string YTypeText(int yTyp) {
  static const int ids[] = {KuText::kYTypGesteuert, KuText::kYTypGeber, KuText::kYTypGeschw};
  return yTyp >= 0 && yTyp <= 2 ? textById(ids[yTyp]) : std::string();
}

std::string XTypeText(int xTyp) {
  static const int ids[] = {KuText::kXTypMs, KuText::kXTypS, KuText::kXTypMin, KuText::kXTypGeber};
  return xTyp >= 0 && xTyp <= 3 ? textById(ids[xTyp]) : std::string();
}

// Starts from equal, so a document without comparable curves gives 1. Points that only the
// controller has, in a curve skipped here, do not change the result.
int CompareWithController(const CKUDoc& doc) {
  int result = 1;
  for (int i = 0; i < doc.MaxKurvenAnzahl(); ++i)
    if (doc.HasPoints(i) == 1 && !curveEqual(doc, i)) result = 0;
  return result;
}

std::vector<std::string> BuildComparisonReport(const CKUDoc& doc) {
  if (CompareWithController(doc) == 1) return {textById(KuText::kReportEqual)};
  std::vector<std::string> out;
  out.push_back(RightAligned(textById(KuText::kReportFile), kReportLabelWidth) +
                RightAligned(textById(KuText::kReportController), kReportValueWidth));
  for (int i = 0; i < doc.MaxKurvenAnzahl(); ++i)
    if (doc.HasPoints(i) == 1) curveLines(doc, i, out);
  return out;
}

}  // namespace curves
