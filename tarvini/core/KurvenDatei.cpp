/*
 * Turns a curve file into records: the count in [Allg] sizes the vector, then the sections
 * "Kurve1", "Kurve2" and so on fill one record each. One result code is passed from curve to
 * curve, so a later fault replaces an earlier one while reading goes on. A code that is already
 * set also keeps points from being read, so a fault in one curve leaves the later ones without
 * points.
 */
#include "tarvini/core/KurvenDatei.h"

#include <array>
#include <new>
#include <string_view>

#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/PathText.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {
namespace {

namespace C = CurveResult;
using platform::profile::ProfileDocument;
using platform::text::cut;

// The position in the list is the number stored in the record: "geber" is 1 as a y type but 3 as
// an x type. Reordering a list changes what is stored.
constexpr std::array<std::string_view, 3> kYTypes = {"gesteuert", "geber", "geschw"};
constexpr std::array<std::string_view, 4> kXTypes = {"ms", "s", "min", "geber"};

template <std::size_t N>
int typeIndex(const std::array<std::string_view, N>& names, const std::string& value) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == value) return static_cast<int>(i);
  return -1;
}

struct CurveSection {
  const ProfileDocument& file;
  std::string section;

  // The value cut to the reader's 80-byte buffer; false when missing.
  bool value(std::string_view key, std::string& out) const {
    if (!file.find(section, key, out)) return false;
    out = cut(out, kCurveValueChars);
    return true;
  }
  // A missing key sets the code and leaves out at its earlier value; a key that is found leaves
  // the code alone, so an earlier fault survives.
  void number(std::string_view key, double& out, int missingCode, int& code) const {
    std::string v;
    if (value(key, v))
      out = platform::text::toDouble(v);
    else
      code = missingCode;
  }
};

// "y x" into a point that holds x first.
bool readPoint(const std::string& line, KurvenPunkt& p) {
  // used marks where the first number ended, and the second scan starts there: "5 10" gives y = 5
  // and x = 10. The point is written only when both scan.
  std::size_t used = 0;
  double y = 0.0, x = 0.0;
  if (!platform::text::scanDouble(line, y, &used)) return false;
  if (!platform::text::scanDouble(std::string_view(line).substr(used), x)) return false;
  p.x = x;
  p.y = y;
  return true;
}

// A bad line still adds a point, so the list always ends up with count entries and key "1" stays
// at index 0.
int readPoints(const CurveSection& s, long count, KurvenDaten& c) {
  int code = C::kOk;
  for (long j = 1; j <= count; ++j) {
    KurvenPunkt p;
    std::string v;
    if (!s.value(std::to_string(j), v) || !readPoint(v, p)) code = C::kBadPoint;
    c.points.push_back(p);
  }
  return code;
}

int readCurve(const ProfileDocument& file, int k, KurvenDaten& c, int code) {
  const CurveSection s{file, "Kurve" + std::to_string(k)};
  std::string v;
  const int y = s.value("yTyp", v) ? typeIndex(kYTypes, v) : -1;
  if (y < 0)
    code = C::kBadYTyp;
  else
    c.yTyp = y;
  s.number("yUmrech", c.yUmrech, C::kNoYUmrech, code);
  s.number("yMin", c.yMin, C::kNoYMin, code);
  s.number("yMax", c.yMax, C::kNoYMax, code);
  const int x = s.value("xTyp", v) ? typeIndex(kXTypes, v) : -1;
  if (x < 0)
    code = C::kBadXTyp;
  else
    c.xTyp = x;
  s.number("xUmrech", c.xUmrech, C::kNoXUmrech, code);
  s.number("xMin", c.xMin, C::kNoXMin, code);
  s.number("xMax", c.xMax, C::kNoXMax, code);
  c.eeprom = static_cast<std::int16_t>(s.value("EEPROM", v) ? platform::text::toLong(v) : 0);
  const long points = s.value("Punktanz", v) ? platform::text::toLong(v) : -1;
  // Tested before the code from the fields above, so that a bad point count replaces it as the
  // last fault.
  if (points < 0) return C::kBadPunktanz;
  if (code != C::kOk) return code;
  // A count beyond what the file can hold is not trusted.
  if (points > kMaxCurvePoints) return C::kNoMemory;
  return readPoints(s, points, c);
}

}  // namespace

int ReadCurveFile(const std::string& path, std::vector<KurvenDaten>& curves) {
  curves.clear();
  ProfileDocument file;
  file.load(project::model::nativePath(path));
  std::string v;
  if (!file.find("Allg", "Kurvenanz", v)) return C::kNoKurvenanz;
  const long count = platform::text::toLong(cut(v, kCurveValueChars));
  if (count <= 0) return C::kBadKurvenanz;
  if (count > kMaxCurves) return C::kNoMemory;
  try {
    curves.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return C::kNoMemory;
  }
  int code = C::kOk;
  for (int k = 1; k <= count; ++k) {
    // Sections count from 1 and records from 0, so "Kurve1" fills curves[0]. Initialising comes
    // first because missing keys leave their fields untouched.
    InitKurvenDaten(curves[static_cast<std::size_t>(k - 1)]);
    code = readCurve(file, k, curves[static_cast<std::size_t>(k - 1)], code);
  }
  return code;
}

}  // namespace tarvini
