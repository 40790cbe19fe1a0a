/*
 * Keeps two parallel arrays of curves, one edited by the user and one filled from the controller,
 * and the operations on their points. Editing goes through the current curve, chosen with
 * SetCurrentCurve or SelectCurve; the other operations take a curve index. Methods that add or
 * remove document points also adjust x_totalPoints, which CreatePoints checks against the limit of
 * the definition. Controller points are not part of that sum. A read-out is prepared with
 * PrepareControllerPoints, compared with GetPointPair and taken over by exchanging the arrays.
 */
#include "curves/core/CKUDoc.h"

#include <iterator>
#include <utility>

#include "platform/fs/Fs.h"
#include "project/model/Messages.h"

namespace curves {

namespace {

// Walks the list to point n, counted from 1. The caller must have checked n, since a number
// outside the list would step past its ends.
std::list<KurvenPunkt>::iterator pointAt(KurvenDaten& c, int n) { return std::next(c.points.begin(), n - 1); }
std::list<KurvenPunkt>::const_iterator pointAt(const KurvenDaten& c, int n) {
  return std::next(c.points.begin(), n - 1);
}

}  // namespace

CKUDoc::CKUDoc(std::string controllerFolder) : x_folder(std::move(controllerFolder)) {
  const int code = ReadDefinition();
  if (code != 0) {
    std::string text = "Error \"ku.def\" ";
    text += std::to_string(code) + " ";
    project::model::showMessage(project::model::Message().literal(text));
  }
  // A newly opened document counts as unmodified, whether or not the definition could be read.
  x_modified = false;
}

CKUDoc CKUDoc::ForConversion() {
  CKUDoc doc;
  doc.x_def.MaxKurvenAnzahl = kOldCurveCount;
  doc.x_def.MaxKurvenPunkte = kOldMaxPoints;
  // The limits must be set first, because the arrays are sized from them.
  doc.AllocateCurves();
  return doc;
}

// Drops all curves and makes both arrays equally long. ValidCurve looks only at the document
// array, so this equal length is what lets it guard the controller array too. A negative count
// gives no curves.
void CKUDoc::AllocateCurves() {
  const int n = x_def.MaxKurvenAnzahl > 0 ? x_def.MaxKurvenAnzahl : 0;
  x_documentCurves.assign(static_cast<std::size_t>(n), KurvenDaten{});
  x_controllerCurves.assign(static_cast<std::size_t>(n), KurvenDaten{});
  x_totalPoints = 0;
}

void CKUDoc::InitCurve(int i) {
  if (!ValidCurve(i)) return;
  // Must come before the reset, as the number of points is read from the curve itself.
  x_totalPoints -= static_cast<int>(x_documentCurves[static_cast<std::size_t>(i)].points.size());
  InitKurvenDaten(x_documentCurves[static_cast<std::size_t>(i)]);
  InitKurvenDaten(x_controllerCurves[static_cast<std::size_t>(i)]);
}

std::string CKUDoc::DefaultCurveFilePath() const {
  if (x_def.Dateiname.empty()) return {};
  return platform::fs::join(x_folder, x_def.Dateiname);
}

// --- current curve ---------------------------------------------------------

void CKUDoc::SetCurrentCurve(int i) {
  if (ValidCurve(i)) x_current = i;
}

// With a bad index the current curve and count stay as they were, so the caller must test the
// pointer before using count.
KurvenDaten* CKUDoc::SelectCurve(int i, int& count) {
  if (!ValidCurve(i)) return nullptr;
  x_current = i;
  count = static_cast<int>(x_documentCurves[static_cast<std::size_t>(i)].points.size());
  return &x_documentCurves[static_cast<std::size_t>(i)];
}

// Null when the index does not fit the array, for example before any curves are allocated.
const KurvenDaten* CKUDoc::Current() const {
  return ValidCurve(x_current) ? &x_documentCurves[static_cast<std::size_t>(x_current)] : nullptr;
}
KurvenDaten* CKUDoc::Current() {
  return ValidCurve(x_current) ? &x_documentCurves[static_cast<std::size_t>(x_current)] : nullptr;
}
KurvenDaten* CKUDoc::GetCurrentRecord() { return Current(); }

int CKUDoc::GetPointCount() const {
  const KurvenDaten* c = Current();
  return c ? static_cast<int>(c->points.size()) : 0;
}

// Returns -1 for a bad index, so that it differs from a curve with 0 points.
int CKUDoc::GetPointCountOf(int i) const {
  if (!ValidCurve(i)) return -1;
  return static_cast<int>(x_documentCurves[static_cast<std::size_t>(i)].points.size());
}

// --- editing ---------------------------------------------------------------

int CKUDoc::SetPoint(int n, double y, double x) {
  KurvenDaten* c = Current();
  if (!c || n < 1 || n > static_cast<int>(c->points.size())) return -1;
  auto it = pointAt(*c, n);
  // The values are stored as given; GetEditRange supplies the x limits that keep the points in
  // order.
  it->y = y;
  it->x = x;
  it->changeMark = 1;
  c->valuesChanged = 1;
  x_modified = true;
  return 0;
}

int CKUDoc::GetPoint(int n, double& y, double& x) const {
  const KurvenDaten* c = Current();
  if (!c || c->points.empty()) return -1;
  const int count = static_cast<int>(c->points.size());
  // One past the end is allowed and gives the last point: with 5 points, n = 6 reads point 5.
  // InsertPoint accepts the same position for appending.
  if (n < 1 || n > count + 1) return -1;
  const auto it = pointAt(*c, n > count ? count : n);
  y = it->y;
  x = it->x;
  return 0;
}

int CKUDoc::InsertPoint(int n, double y, double x) {
  KurvenDaten* c = Current();
  if (!c) return -1;
  const int count = static_cast<int>(c->points.size());
  KurvenPunkt p;
  p.x = x;
  p.y = y;
  // In an empty curve the position does not matter, so n is not checked.
  if (count == 0) {
    c->points.push_back(p);
  } else if (n >= 1 && n <= count + 1) {
    // The new point takes number n and the later ones move up: with 3 points, n = 2 turns the old
    // point 2 into point 3, and n = 4 appends.
    c->points.insert(n > count ? c->points.end() : pointAt(*c, n), p);
  } else {
    return -1;
  }
  c->pointsChanged = 1;
  ++x_totalPoints;
  return 0;
}

int CKUDoc::DeletePoint(int n) {
  KurvenDaten* c = Current();
  if (!c || c->points.empty()) return -1;
  // -2 is a wrong number, -1 above means there is nothing to delete.
  if (n < 1 || n > static_cast<int>(c->points.size())) return -2;
  c->points.erase(pointAt(*c, n));
  --x_totalPoints;
  c->pointsChanged = 1;
  return 0;
}

void CKUDoc::ShiftCurve(double offset) {
  KurvenDaten* c = Current();
  if (!c) return;
  for (auto& p : c->points) {
    p.y += offset;
    p.changeMark = 1;
  }
  c->valuesChanged = 1;
}

// Gives the x range in which point n can move without reaching a neighbour. With points at x = 0,
// 5 and 10, point 2 may lie from just above 0 to just below 10. The first and last points are
// bounded by xMin and xMax on their outer side.
int CKUDoc::GetEditRange(int n, double& lo, double& hi) const {
  const KurvenDaten* c = Current();
  if (!c) return -1;
  const int count = static_cast<int>(c->points.size());
  if (n - 1 < 0 || n - 1 > count) return -1;
  if (n == 1) {
    // The upper limit comes from point 2, so a single point has no range here.
    if (count < 2) return -2;
    lo = c->xMin;
    hi = pointAt(*c, 2)->x - kPointEpsilon;
    return 0;
  }
  if (n >= count) {
    if (n - 1 > count || n - 1 < 1) return -3;
    hi = c->xMax;
    lo = pointAt(*c, n - 1)->x + kPointEpsilon;
    return 0;
  }
  lo = pointAt(*c, n - 1)->x + kPointEpsilon;
  hi = pointAt(*c, n + 1)->x - kPointEpsilon;
  return 0;
}

// Gives the x range for a new point put in front of point n. Unlike GetEditRange, point n itself
// is the upper limit: with x = 0, 5 and 10 and n = 2, the range runs from just above 0 to just
// below 5.
int CKUDoc::GetInsertRange(int n, double& lo, double& hi) const {
  const KurvenDaten* c = Current();
  if (!c) return -1;
  const int count = static_cast<int>(c->points.size());
  if (n - 1 < 0 || n - 1 > count) return -1;
  if (n == 1) {
    if (count < 1) return -2;
    lo = c->xMin;
    hi = c->points.front().x - kPointEpsilon;
    return 0;
  }
  // Appending: only the last point and xMax limit the value.
  if (n == count + 1) {
    lo = c->points.back().x + kPointEpsilon;
    hi = c->xMax;
    return 0;
  }
  lo = pointAt(*c, n - 1)->x + kPointEpsilon;
  hi = pointAt(*c, n)->x - kPointEpsilon;
  return 0;
}

// --- curve state -------------------------------------------------------------

int CKUDoc::IsActive(int i) const {
  // The state queries have three results, and -1 is true in a condition, so callers compare with
  // 1.
  if (!ValidCurve(i)) return -1;
  return x_documentCurves[static_cast<std::size_t>(i)].aktivstatus == 1 ? 1 : 0;
}

int CKUDoc::HasPoints(int i) const {
  if (!ValidCurve(i)) return -1;
  // A single point is not enough; a curve needs at least two to count.
  return x_documentCurves[static_cast<std::size_t>(i)].points.size() > 1 ? 1 : 0;
}

int CKUDoc::IsActiveWithPoints(int i) const {
  if (!ValidCurve(i)) return -1;
  return IsActive(i) == 1 && HasPoints(i) == 1 ? 1 : 0;
}

int CKUDoc::FirstActiveCurve() const {
  for (int i = 0; i < MaxKurvenAnzahl(); ++i)
    if (IsActiveWithPoints(i) == 1) return i;
  return -1;
}

// --- point lists -------------------------------------------------------------

int CKUDoc::CreatePoints(int i, int n) {
  // Index and count are checked before the curve is touched.
  if (!ValidCurve(i)) return PointResult::kBadCurve;
  if (n < 0) return PointResult::kNegativeCount;
  KurvenDaten& c = x_documentCurves[static_cast<std::size_t>(i)];
  const int old = static_cast<int>(c.points.size());
  // The old points are replaced, so only the difference counts. With a limit of 400, a total of
  // 390 and 20 old points, 30 new ones just fit (30 - 20 + 390 = 400) and 31 are refused with the
  // curve untouched.
  if (n - old + x_totalPoints > x_def.MaxKurvenPunkte) return PointResult::kTotalTooLarge;
  c.points.clear();
  x_totalPoints -= old;
  c.valuesChanged = 0;
  c.pointsChanged = 0;
  for (int k = 1; k <= n; ++k) {
    KurvenPunkt p;
    p.y = kNewPointY;
    // Spreads the points evenly: n = 5 from 0 to 10 gives 0, 2.5, 5, 7.5 and 10. The last is set
    // to xMax directly, so rounding cannot shift it. The division is reached only from n = 3 on,
    // so n - 1 is not zero there.
    if (k == 1)
      p.x = c.xMin;
    else if (k == n)
      p.x = c.xMax;
    else
      p.x = c.xMin + (k - 1) * (c.xMax - c.xMin) / (n - 1);
    c.points.push_back(p);
  }
  x_totalPoints += n;
  return PointResult::kOk;
}

int CKUDoc::DeletePoints(int i) {
  if (!ValidCurve(i)) return -1;
  auto& points = x_documentCurves[static_cast<std::size_t>(i)].points;
  x_totalPoints -= static_cast<int>(points.size());
  points.clear();
  return 0;
}

int CKUDoc::DeleteControllerPoints(int i) {
  if (!ValidCurve(i)) return -1;
  x_controllerCurves[static_cast<std::size_t>(i)].points.clear();
  return 0;
}

void CKUDoc::DeleteAllControllerPoints() {
  for (auto& c : x_controllerCurves) c.points.clear();
}

void CKUDoc::ClearChangeMarks() {
  for (int i = 0; i < MaxKurvenAnzahl(); ++i) {
    KurvenDaten& c = x_documentCurves[static_cast<std::size_t>(i)];
    // Inactive curves and curves with fewer than two points keep their marks.
    if (IsActiveWithPoints(i) != 1 || !c.valuesChanged) continue;
    c.valuesChanged = 0;
    for (auto& p : c.points) p.changeMark = 0;
  }
}

void CKUDoc::RecountTotal() {
  x_totalPoints = 0;
  for (const auto& c : x_documentCurves) x_totalPoints += static_cast<int>(c.points.size());
}

// --- controller read-out -------------------------------------------------------

void CKUDoc::PrepareControllerPoints() {
  // Appends to what the lists already hold, so they should be emptied first, as with
  // DeleteAllControllerPoints: 3 old points and a count of 5 would give 8.
  for (auto& c : x_controllerCurves) {
    const int n = c.controllerPointCount > 0 ? c.controllerPointCount : 0;
    for (int k = 0; k < n; ++k) c.points.push_back(KurvenPunkt{});
  }
}

int CKUDoc::GetPointPair(int i, int j, double& docY, double& docX, double& ctrlY, double& ctrlX) const {
  if (!ValidCurve(i)) return -1;
  const KurvenDaten& d = x_documentCurves[static_cast<std::size_t>(i)];
  const KurvenDaten& k = x_controllerCurves[static_cast<std::size_t>(i)];
  if (j < 1 || j > static_cast<int>(d.points.size())) return -1;
  // -2 tells that the document has this point but the controller curve is shorter.
  if (j > static_cast<int>(k.points.size())) return -2;
  docY = pointAt(d, j)->y;
  docX = pointAt(d, j)->x;
  ctrlY = pointAt(k, j)->y;
  ctrlX = pointAt(k, j)->x;
  return 0;
}

std::vector<int> CKUDoc::TakeOverControllerCurves() {
  std::vector<int> refused;
  for (int i = 0; i < MaxKurvenAnzahl(); ++i) {
    auto& d = x_documentCurves[static_cast<std::size_t>(i)];
    auto& k = x_controllerCurves[static_cast<std::size_t>(i)];
    // Types the curve file has no name for would make the saved file unreadable.
    if (k.xTyp < 0 || k.xTyp > 3 || k.yTyp < 0 || k.yTyp > 2) {
      // A refused curve stays as it was in the document, and its index is reported.
      refused.push_back(i);
      continue;
    }
    std::swap(d, k);
    // Aktivstatus belongs to the controller type (ku.def), not to the curve.
    std::swap(d.aktivstatus, k.aktivstatus);
  }
  // After the exchange this side holds the old document curves. They are emptied and set to
  // neutral values, refused ones included; only aktivstatus is left alone here.
  for (auto& k : x_controllerCurves) {
    k.points.clear();
    k.controllerPointCount = 0;
    k.yTyp = 0;
    k.xTyp = 0;
    k.yUmrech = 1.0;
    k.xUmrech = 1.0;
    k.yMin = 0.0;
    k.xMin = 0.0;
    k.yMax = 10.0;
    k.xMax = 10.0;
  }
  // The exchange bypassed the running sum, so it is counted afresh.
  RecountTotal();
  return refused;
}

}  // namespace curves
