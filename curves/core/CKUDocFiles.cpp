// The files of the curve document: ku.def, the curve file, the old binary
// curve file and the window placement in ku.ini.
#include <cstring>
#include <iterator>

#include "curves/core/CKUDoc.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"

namespace curves {

namespace {

using platform::profile::ProfileDocument;
namespace text = platform::text;

// A ku.def value: missing when absent or the sentinel.
bool defValue(const ProfileDocument& file, const char* section, const char* key, std::string& value,
              std::size_t buffer = kDefValueBufferBytes) {
  // The sentinel doubles as the default, so an absent key and a key that holds the sentinel text
  // both come out as missing.
  value = file.get(section, key, kDefSentinel, buffer);
  return !text::equalsNoCase(value, kDefSentinel);
}

// On a miss out keeps its earlier value and code takes missingCode; on a hit code is left alone,
// so a later good value cannot hide an earlier miss.
void readDouble(const ProfileDocument& file, const char* key, double& out, int missingCode, int& code) {
  std::string v;
  if (defValue(file, "Allg", key, v))
    out = text::toDouble(v);
  else
    code = missingCode;
}

void readInt(const ProfileDocument& file, const char* key, std::int32_t& out, int missingCode, int& code) {
  std::string v;
  if (defValue(file, "Allg", key, v))
    out = static_cast<std::int32_t>(text::toLong(v));
  else
    code = missingCode;
}

std::int32_t readIntDefault(const ProfileDocument& file, const char* key, std::int32_t def) {
  std::string v;
  return defValue(file, "Allg", key, v) ? static_cast<std::int32_t>(text::toLong(v)) : def;
}

// The position in these arrays is the number kept in yTyp and xTyp, so their order must not
// change: "geber" is 1 for y but 3 for x. WriteCurveFile uses them to turn the number back into a
// name.
const char* const kYTypNames[] = {"gesteuert", "geber", "geschw"};
const char* const kXTypNames[] = {"ms", "s", "min", "geber"};

template <std::size_t N>
int typeIndex(const char* const (&names)[N], const std::string& value) {
  for (std::size_t i = 0; i < N; ++i)
    if (text::equalsNoCase(value, names[i])) return static_cast<int>(i);
  return -1;
}

std::string sectionName(int n) { return "Kurve" + std::to_string(n); }

// Folders copied from Windows may hold "KU.DEF" or "Kurven.kuv".
std::string resolved(const std::string& path) { return platform::fs::findExisting(path).value_or(path); }

}  // namespace

// A wrong Name or unusable sizes end the reading before a curve is allocated. Later failures only
// set code and the last one found is returned: with yMin and xMax both missing the result is
// kNoXMax. Each result other than kOk also sets x_definitionFailed.
int CKUDoc::ReadDefinition() {
  ProfileDocument file;
  file.load(resolved(platform::fs::join(x_folder, kDefFileName)));
  std::string name;
  if (!defValue(file, "Allg", "Name", name) || !text::equalsNoCase(name, kDefFileName)) {
    x_definitionFailed = true;
    return DefResult::kBadName;
  }
  int code = DefResult::kOk;
  readDouble(file, "yMin", x_def.yMin, DefResult::kNoYMin, code);
  readDouble(file, "yMax", x_def.yMax, DefResult::kNoYMax, code);
  readDouble(file, "xMin", x_def.xMin, DefResult::kNoXMin, code);
  readDouble(file, "xMax", x_def.xMax, DefResult::kNoXMax, code);
  readDouble(file, "GeberAuflMin", x_def.GeberAuflMin, DefResult::kNoGeberAuflMin, code);
  readDouble(file, "GeberAuflMax", x_def.GeberAuflMax, DefResult::kNoGeberAuflMax, code);
  readInt(file, "DigGeberNrMin", x_def.DigGeberNrMin, DefResult::kNoDigGeberNrMin, code);
  readInt(file, "DigGeberNrMax", x_def.DigGeberNrMax, DefResult::kNoDigGeberNrMax, code);
  readInt(file, "AnalogGeberNrMin", x_def.AnalogGeberNrMin, DefResult::kNoAnalogGeberNrMin, code);
  readInt(file, "AnalogGeberNrMax", x_def.AnalogGeberNrMax, DefResult::kNoAnalogGeberNrMax, code);
  x_def.MaxKurvenPunkte = readIntDefault(file, "MaxKurvenPunkte", kDefaultMaxKurvenPunkte);
  x_def.MaxKurvenAnzahl = readIntDefault(file, "MaxKurvenAnzahl", kDefaultMaxKurvenAnzahl);
  x_def.EEPROM = readIntDefault(file, "EEPROM", 0);
  // Sizes below 1 would leave the document without curves to work on; sizes
  // beyond what a controller holds are not a controller's, and would take
  // memory for nothing.
  const long long pointsHeld = static_cast<long long>(x_def.MaxKurvenAnzahl) * kControllerMaxCurvePoints;
  // The product on the right is formed as long long because MaxKurvenAnzahl has not passed its own
  // limit yet and an int product could overflow.
  if (x_def.MaxKurvenAnzahl < 1 || x_def.MaxKurvenPunkte < 1 ||
      x_def.MaxKurvenAnzahl > kControllerMaxCurves || x_def.MaxKurvenPunkte > pointsHeld) {
    x_definitionFailed = true;
    return DefResult::kBadSize;
  }
  // Must come before the Aktivstatus loop, which writes into both curve arrays. It also runs when
  // a value above was missing.
  AllocateCurves();
  std::string v;
  if (!defValue(file, "Allg", "Dateiname", v))
    code = DefResult::kNoDateiname;
  else if (!platform::fs::isPlainName(v))
    code = DefResult::kBadDateiname;
  else
    x_def.Dateiname = v;
  if (!defValue(file, "Aktivstatus", "Kurvenanzahl", v)) {
    code = DefResult::kNoKurvenanzahl;
  } else {
    x_def.Kurvenanzahl = static_cast<std::int32_t>(text::toLong(v));
    // A count above MaxKurvenAnzahl sets code and so skips the loop below, whose index n - 1 would
    // run past the curves.
    if (x_def.Kurvenanzahl > x_def.MaxKurvenAnzahl) code = DefResult::kTooManyCurves;
  }
  if (code == DefResult::kOk) {
    for (int n = 1; n <= x_def.Kurvenanzahl; ++n) {
      long status = 0;
      std::size_t pos = 0;
      // One number is scanned from position 0 of the value. The first section that fails ends the
      // loop, and the curves before it keep the status already set.
      if (!defValue(file, "Aktivstatus", sectionName(n).c_str(), v, kAktivstatusBufferBytes) ||
          !text::scanNextLong(v, pos, status)) {
        code = DefResult::kBadAktivstatus;
        break;
      }
      x_documentCurves[static_cast<std::size_t>(n - 1)].aktivstatus = static_cast<std::uint16_t>(status);
      x_controllerCurves[static_cast<std::size_t>(n - 1)].aktivstatus = static_cast<std::uint16_t>(status);
    }
  }
  if (code != DefResult::kOk) x_definitionFailed = true;
  return code;
}

// Reads straight into x_documentCurves, so a failure can leave some curves new and others old;
// LoadCurveFile therefore calls it on a copy.
int CKUDoc::ReadCurveFile(const std::string& path) {
  if (!HasCurves()) return FileResult::kBadKurvenanz;
  ProfileDocument file;
  file.load(resolved(path));
  std::string v;
  if (!file.find("Allg", "Kurvenanz", v)) return FileResult::kNoKurvenanz;
  const long count = text::toLong(v);
  if (count < 1 || count > MaxKurvenAnzahl()) return FileResult::kBadKurvenanz;
  x_fileCurveCount = static_cast<int>(count);
  int code = FileResult::kOk;
  // code is handed from section to section: after an error in Kurve2 the head entries of Kurve3
  // are still read, but not its points.
  for (int n = 1; n <= count; ++n) code = ReadCurveSection(file, n, code);
  return code;
}

int CKUDoc::ReadCurveSection(const ProfileDocument& file, int n, int code) {
  KurvenDaten& c = x_documentCurves[static_cast<std::size_t>(n - 1)];
  const std::string section = sectionName(n);
  std::string v;
  const auto number = [&](const char* key, double& out, int missing) {
    if (file.find(section, key, v))
      out = text::toDouble(v);
    else
      code = missing;
  };
  const int yTyp = file.find(section, "yTyp", v) ? typeIndex(kYTypNames, v) : -1;
  if (yTyp < 0)
    code = FileResult::kBadYTyp;
  else
    c.yTyp = yTyp;
  number("yUmrech", c.yUmrech, FileResult::kNoYUmrech);
  number("yMin", c.yMin, FileResult::kNoYMin);
  number("yMax", c.yMax, FileResult::kNoYMax);
  const int xTyp = file.find(section, "xTyp", v) ? typeIndex(kXTypNames, v) : -1;
  if (xTyp < 0)
    code = FileResult::kBadXTyp;
  else
    c.xTyp = xTyp;
  number("xUmrech", c.xUmrech, FileResult::kNoXUmrech);
  number("xMin", c.xMin, FileResult::kNoXMin);
  number("xMax", c.xMax, FileResult::kNoXMax);
  c.eeprom = static_cast<std::int16_t>(file.find(section, "EEPROM", v) ? text::toLong(v) : 0);
  // Tested before code, so a missing Punktanz replaces an error found earlier.
  if (!file.find(section, "Punktanz", v)) return FileResult::kNoPunktanz;
  if (code != FileResult::kOk) return code;
  const long count = text::toLong(v);
  if (count < 0 || count > x_def.MaxKurvenPunkte || count > kControllerMaxCurvePoints)
    return FileResult::kTooManyPoints;
  // Points are made for the lines the section can hold, not for a count alone.
  if (static_cast<std::size_t>(count) > file.keys(section).size()) return FileResult::kBadPoint;
  // CreatePoints counts curves from 0, the sections from 1. The iterator below is taken afterwards
  // because this call makes the points it walks over.
  if (CreatePoints(n - 1, static_cast<int>(count)) != PointResult::kOk) return FileResult::kTooManyPoints;
  auto it = c.points.begin();
  // The iterator advances in the loop head, so a bad line that is skipped still uses up its point
  // and line k stays with point k.
  for (long k = 1; k <= count; ++k, ++it) {
    double y = 0.0, x = 0.0;
    std::size_t used = 0;
    // A line holds y first and x second: for "1.500 20.000" the first scan gives y = 1.5, and the
    // second starts where it stopped and gives x = 20.
    if (!file.find(section, std::to_string(k), v) || !text::scanDouble(v, y, &used) ||
        !text::scanDouble(std::string_view(v).substr(used), x)) {
      code = FileResult::kBadPoint;
      continue;
    }
    it->y = y;
    it->x = x;
  }
  return code;
}

int CKUDoc::WriteCurveFile(const std::string& path) {
  if (!HasCurves()) return FileResult::kWriteFailed;
  ProfileDocument file;
  file.set("Allg", "Kurvenanz", std::to_string(MaxKurvenAnzahl()));
  for (int n = 1; n <= MaxKurvenAnzahl(); ++n) {
    const KurvenDaten& c = x_documentCurves[static_cast<std::size_t>(n - 1)];
    const std::string s = sectionName(n);
    // The bounds match the lengths of kYTypNames and kXTypNames; a type outside them is written as
    // its number instead of indexing past the array.
    const bool yKnown = c.yTyp >= 0 && c.yTyp <= 2;
    const bool xKnown = c.xTyp >= 0 && c.xTyp <= 3;
    file.set(s, "yTyp", yKnown ? kYTypNames[c.yTyp] : std::to_string(c.yTyp));
    file.set(s, "yUmrech", text::format("%lf", c.yUmrech));
    file.set(s, "yMin", text::format("%lf", c.yMin));
    file.set(s, "yMax", text::format("%lf", c.yMax));
    file.set(s, "xTyp", xKnown ? kXTypNames[c.xTyp] : std::to_string(c.xTyp));
    file.set(s, "xUmrech", text::format("%lf", c.xUmrech));
    file.set(s, "xMin", text::format("%lf", c.xMin));
    file.set(s, "xMax", text::format("%lf", c.xMax));
    file.set(s, "EEPROM", text::format("%d", c.eeprom));
    file.set(s, "Punktanz", text::format("%d", static_cast<int>(c.points.size())));
    int k = 1;
    // Keys run from 1 to Punktanz, with y before x as ReadCurveSection expects. For y = 1.5 and x
    // = 20 the line has 1.500 padded to ten characters, three blanks and 20.000 padded to ten.
    for (const auto& p : c.points)
      file.set(s, std::to_string(k++), text::format("%10.3lf   %10.3lf", p.y, p.x));
  }
  // Written beside the old file and renamed over it: a failure leaves it whole.
  return file.save(resolved(path)) == 0 ? FileResult::kOk : FileResult::kWriteFailed;
}

// The file is read into a copy of the document, whose curves are taken over only after the last
// check; on a failure this document stays as it was. extra gets text only for kCountMismatch.
int CKUDoc::LoadCurveFile(const std::string& path, std::string& extra) {
  extra.clear();
  if (!HasCurves()) return FileResult::kBadKurvenanz;
  CKUDoc scratch(*this);
  const int code = scratch.ReadCurveFile(path);
  if (code != FileResult::kOk) return code;
  // The writer writes MaxKurvenAnzahl sections, so that count always fits.
  const int found = scratch.x_fileCurveCount;
  // With Kurvenanzahl 4 and MaxKurvenAnzahl 10, files of 4 or 10 curves are accepted and one of 6
  // is refused.
  if (found != x_def.Kurvenanzahl && found != x_def.MaxKurvenAnzahl) {
    extra =
        text::format("\n\nNumber of curves in file ku.def : %d \n\nNumber of curves in file kurven.kuv : %d",
                     x_def.Kurvenanzahl, found);
    return FileResult::kCountMismatch;
  }
  x_documentCurves = std::move(scratch.x_documentCurves);
  x_totalPoints = scratch.x_totalPoints;
  x_fileCurveCount = found;
  return FileResult::kOk;
}

// --- old binary file ---------------------------------------------------------

namespace {

// Reads little-endian values from a string that it only refers to, so the string has to outlive
// it. i16 and f64 do not check the length; the caller asks has for a whole block first.
struct ByteReader {
  const std::string& b;
  std::size_t pos = 0;
  bool has(std::size_t n) const { return pos <= b.size() && b.size() - pos >= n; }
  int i16() {
    const auto lo = static_cast<unsigned char>(b[pos]), hi = static_cast<unsigned char>(b[pos + 1]);
    pos += 2;
    // The casts through uint16_t and int16_t restore the sign: bytes FE FF give 0xFFFE, which is
    // -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  double f64() {
    std::uint64_t v = 0;
    // Starting at the highest byte gives the right value whatever the byte order of the machine;
    // memcpy then reuses the bits as a double without breaking the aliasing rules.
    for (int i = 7; i >= 0; --i)
      v = (v << 8) | static_cast<unsigned char>(b[pos + static_cast<std::size_t>(i)]);
    pos += 8;
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
};

struct OldRecord {
  int first = 0, count = 0, xGeber = 0, yGeber = 0;
  double xScale = 0, yScale = 0, xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

OldRecord readOldRecord(ByteReader& r) {
  OldRecord o;
  o.first = r.i16();
  o.count = r.i16();
  // The value is dropped, but it has to be read, or the fields after it would be taken two bytes
  // too early.
  r.i16();
  o.xGeber = r.i16();
  o.yGeber = r.i16();
  o.xScale = r.f64();
  o.yScale = r.f64();
  o.xMin = r.f64();
  o.xMax = r.f64();
  o.yMin = r.f64();
  o.yMax = r.f64();
  return o;
}

void applyOldTypes(const OldRecord& o, KurvenDaten& c) {
  if (o.yGeber != 0) {
    c.yTyp = 1;
    c.yUmrech = o.yGeber;
  } else {
    c.yTyp = 0;
    c.yUmrech = o.yScale;
  }
  c.yMin = o.yMin;
  c.yMax = o.yMax;
  const double perMinute = 1.0 / 60000.0;
  c.xTyp = 3;
  c.xUmrech = o.xGeber;
  // Type 3 with xGeber in xUmrech gives way only if xGeber is 0 and the scale is exactly one of
  // three values: 1.0 gives type 0 (ms), 0.001 type 1 (s) and 1/60000 type 2 (min).
  if (o.xGeber == 0 && (o.xScale == 1.0 || o.xScale == 0.001 || o.xScale == perMinute)) {
    c.xTyp = o.xScale == 1.0 ? 0 : o.xScale == 0.001 ? 1 : 2;
    c.xUmrech = o.xScale;
  }
  c.xMin = o.xMin;
  c.xMax = o.xMax;
}

}  // namespace

// Header, record ranges and file length are checked before the first curve changes, so errors up
// to kShortPoints leave the curves alone. After that they are overwritten in place.
int CKUDoc::ReadOldCurveFile(const std::string& path) {
  std::string bytes;
  if (!HasCurves() || MaxKurvenAnzahl() < kOldCurveCount ||
      platform::fs::readFile(resolved(path), bytes) != 0)
    return OldFileResult::kCannotOpen;
  ByteReader r{bytes};
  if (!r.has(kOldHeaderBytes)) return OldFileResult::kShortHeader;
  const int version = r.i16(), count = r.i16(), total = r.i16();
  if (version != kOldVersion || count != kOldCurveCount || total < 0 || total > kOldMaxPoints ||
      total > x_def.MaxKurvenPunkte)
    return OldFileResult::kBadHeader;
  if (!r.has(kOldBlockBytes + kOldCurveCount * kOldRecordBytes)) return OldFileResult::kShortRecords;
  r.pos += kOldBlockBytes;
  OldRecord records[kOldCurveCount];
  for (auto& o : records) {
    o = readOldRecord(r);
    // A curve with first 90 and count 20 in a total of 100 would end at 110 and is refused. Both
    // come from 16-bit values, so the sum cannot overflow an int.
    if (o.first < 0 || o.count < 0 || o.first + o.count > total) return OldFileResult::kBadCurveRange;
  }
  if (!r.has(static_cast<std::size_t>(total) * kOldPointBytes)) return OldFileResult::kShortPoints;
  const std::size_t pointsAt = r.pos;
  x_lostCurves.clear();
  for (int c = 0; c < kOldCurveCount; ++c) {
    const OldRecord& o = records[c];
    KurvenDaten& curve = x_documentCurves[static_cast<std::size_t>(c)];
    applyOldTypes(o, curve);
    // The factor applies to the x limits here and to the x of the points below, so the two still
    // match; y is not scaled.
    const double scale = c >= kOldTenthFirstCurve ? kOldTenth : 1.0;
    curve.xMin *= scale;
    curve.xMax *= scale;
    // A curve whose points find no room is named, not dropped in silence;
    // the curves after it are still read.
    if (CreatePoints(c, o.count) != PointResult::kOk) {
      x_lostCurves.push_back(c);
      continue;
    }
    // The position is worked out afresh from the start of the points, so neither a lost curve nor
    // the order of the ranges shifts the next one. Here x comes before y, the reverse of the text
    // file.
    r.pos = pointsAt + static_cast<std::size_t>(o.first) * kOldPointBytes;
    for (auto& p : curve.points) {
      p.x = r.f64() * scale;
      p.y = r.f64();
    }
  }
  return x_lostCurves.empty() ? OldFileResult::kOk : OldFileResult::kCurvesLost;
}

// --- window placement ----------------------------------------------------------

bool CKUDoc::ReadWindowPlacement(int number, const std::string& name,
                                 project::model::WindowPlacement& placement, int& extra) const {
  return project::model::ReadWindowPlacement(number, name, placement, extra,
                                             platform::fs::join(x_folder, kIniFileName)) == 1;
}

int CKUDoc::WriteWindowPlacement(int number, const std::string& name,
                                 const project::model::WindowPlacement& placement, int extra) const {
  return project::model::WriteWindowPlacement(number, name, placement, extra,
                                              platform::fs::join(x_folder, kIniFileName));
}

}  // namespace curves
