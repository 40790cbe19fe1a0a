/*
 * Checks and repairs the order of the x values in a chart and copies the chart into the document.
 * GetChartRange gives the room a point has between its neighbours; CheckChartOrder asks the user
 * about the first point outside its room, RepairChartOrder pushes points up until x rises, and
 * TakeChartValues stores the points that differ. Points are numbered from 1, the vectors from 0.
 */
#include "curves/core/ChartOrder.h"

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveConstants.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ShellUtil.h"

namespace curves {

namespace {

using project::model::Message;
using project::model::Round3;
namespace text = platform::text;

struct OrderFailure {
  int point = 0;
  double x = 0, lo = 0, hi = 0;
};

// Stops at the first point outside its range: with x values 10, 40, 30 and xMin 0, point 1 passes
// and point 2 fails because 40 lies above point 3.
bool findFailure(const ChartValues& chart, double xMin, double xMax, OrderFailure& failure) {
  const int count = static_cast<int>(chart.x.size());
  for (int n = 1; n <= count; ++n) {
    double lo = 0, hi = 0;
    GetChartRange(chart, xMin, xMax, n, lo, hi);
    const double x = chart.x[static_cast<std::size_t>(n - 1)];
    if (x < lo || x > hi) {
      failure = {n, x, lo, hi};
      return true;
    }
  }
  return false;
}

Message failureMessage(const OrderFailure& f, int curveNumber) {
  const auto fill = [](int id, std::vector<std::string> args) {
    return text::fillPlaceholders(project::model::textById(id), {args.begin(), args.end()});
  };
  const std::string curve = text::format("%d", curveNumber);
  const std::string point = text::format("%d", f.point);
  Message m;
  m.buttons = project::model::MessageButtons::OkCancel;
  // With both neighbours at the same x, lo lies above hi and no value would fit, so the text about
  // missing room is used.
  if (f.hi - f.lo > 0) {
    m.literal(fill(KuText::kCheckPoint, {point, text::format("%.3lf", f.x)}));
    m.literal(fill(KuText::kCheckRange, {text::format("%.3lf", f.lo), text::format("%.3lf", f.hi)}));
    m.literal(fill(KuText::kCheckCurve, {curve}));
    m.text(KuText::kCheckQuestion);
  } else {
    m.literal(fill(KuText::kCheckNoRoomPoint, {point}));
    m.literal(fill(KuText::kCheckNoRoomCurve, {curve}));
    m.text(KuText::kCheckNoRoomQuestion);
  }
  return m;
}

}  // namespace

int GetChartRange(const ChartValues& chart, double xMin, double xMax, int n, double& lo, double& hi) {
  const int count = static_cast<int>(chart.x.size());
  // n may be one above the count, which gives the room for a point added at the end, from just
  // after the last x to xMax. On -1 lo and hi are untouched.
  if (n - 1 < 0 || n - 1 > count) return -1;
  const auto x = [&](int k) { return chart.x[static_cast<std::size_t>(k - 1)]; };
  if (n == 1) {
    lo = xMin;
    hi = count >= 2 ? x(2) - kPointEpsilon : xMax;
  } else if (n >= count) {
    hi = xMax;
    lo = x(n - 1) + kPointEpsilon;
  } else {
    lo = x(n - 1) + kPointEpsilon;
    hi = x(n + 1) - kPointEpsilon;
  }
  lo = Round3(lo);
  hi = Round3(hi);
  return 0;
}

int CheckChartOrder(const ChartValues* chart, const CKUDoc& doc) {
  if (chart == nullptr) return ChartCheck::kNoChart;
  const KurvenDaten* c = doc.GetCurrentRecord();
  if (chart->x.empty() || c == nullptr) return ChartCheck::kOk;
  OrderFailure failure;
  if (!findFailure(*chart, c->xMin, c->xMax, failure)) return ChartCheck::kOk;
  const int answer = project::model::showMessage(failureMessage(failure, doc.GetCurrentCurve() + 1));
  return answer == project::model::kAnswerOk ? ChartCheck::kStop : ChartCheck::kGoOn;
}

int RepairChartOrder(ChartValues* chart, const CKUDoc& doc) {
  if (chart == nullptr) return ChartCheck::kNoChart;
  if (chart->x.empty()) return 0;
  bool moved = false;
  double prev = chart->x.front() - kPointEpsilon;
  // Each x is compared with the one before it as already corrected: 10, 10, 10 becomes 10, 10 + e,
  // 10 + 2e, where e is kPointEpsilon.
  for (double& x : chart->x) {
    if (!(x > prev)) {
      x = prev + kPointEpsilon;
      moved = true;
    }
    prev = x;
  }
  if (!moved) return 0;
  project::model::showMessage(Message().literal(text::fillPlaceholders(
      project::model::textById(KuText::kRepaired), {text::format("%d", doc.GetCurrentCurve() + 1)})));
  return -1;
}

// A point that cannot be stored makes the result -2 but does not stop the ones after it.
int TakeChartValues(const ChartValues* chart, CKUDoc& doc) {
  if (chart == nullptr) return -1;
  int result = 0;
  for (std::size_t i = 0; i < chart->x.size() && i < chart->y.size(); ++i) {
    const double y = Round3(chart->y[i]), x = Round3(chart->x[i]);
    double docY = 0, docX = 0;
    const int n = static_cast<int>(i) + 1;
    if (doc.GetPoint(n, docY, docX) != 0 || n > doc.GetPointCount()) {
      result = -2;
      continue;
    }
    // Both sides are compared after rounding, so a difference that rounding removes does not lead
    // to a SetPoint.
    if (Round3(docY) == y && Round3(docX) == x) continue;
    if (doc.SetPoint(n, y, x) != 0) result = -2;
  }
  return result;
}

}  // namespace curves
