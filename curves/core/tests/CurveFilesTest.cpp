// ku.def, the curve file, the old binary file and the window placement.
#include <gtest/gtest.h>

#include <cstring>

#include "curves/core/CKUDoc.h"
#include "curves/core/tests/CurveTestSupport.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"

namespace curves {
namespace {

using testing::ControllerFolder;
using testing::RecordingSink;
using testing::ValidKuDef;
using testing::WithKey;

TEST(KuDefinition, ReadsTheValuesAndTheActiveCurves) {
  RecordingSink sink;
  ControllerFolder ctl;
  CKUDoc doc(ctl.folder.path());
  EXPECT_FALSE(doc.DefinitionFailed());
  EXPECT_TRUE(sink.shown.empty());
  const KuDefinition& d = doc.Definition();
  EXPECT_EQ(d.yMin, -100.0);
  EXPECT_EQ(d.xMax, 1000.0);
  EXPECT_EQ(d.AnalogGeberNrMax, 12);
  EXPECT_EQ(d.Dateiname, "kurven.kuv");
  EXPECT_EQ(d.Kurvenanzahl, 8);
  // The arrays are sized by MaxKurvenAnzahl, 10, while Kurvenanzahl says that 8 are in use. The
  // eighth curve, index 7, is therefore active and index 8 is not.
  EXPECT_EQ(doc.MaxKurvenAnzahl(), 10);
  EXPECT_EQ(doc.IsActive(7), 1);
  EXPECT_EQ(doc.IsActive(8), 0);
  EXPECT_EQ(doc.GetControllerCurves()[0].aktivstatus, 1);
}

// One changed key of an otherwise valid ku.def and what the document makes of it.
struct DefCase {
  const char* name;
  const char* key;
  const char* value;  // "" removes the key
  int code;
  // Whether the curve arrays exist afterwards. They are missing after -1 and -16, but a document
  // that failed with one of the other codes still has them.
  bool arrays;
};

TEST(KuDefinition, BadDefinitionsEndWithTheirCodes) {
  // The bounds are tested from both sides. A curve holds at most 32767 points, so ten curves hold
  // 327670 and one more is refused; for the number of curves the step is from 255 to 256.
  const DefCase cases[] = {
      {"name in capitals", "Name", "KU.DEF", 0, true},
      {"name ku.def2", "Name", "ku.def2", -1, false},
      {"yMin missing", "yMin", "", -2, true},
      {"sentinel counts as missing", "xMax", "LEER", -5, true},
      {"analog max missing", "AnalogGeberNrMax", "", -15, true},
      {"Dateiname missing", "Dateiname", "", -8, true},
      {"Dateiname leaves the folder", "Dateiname", "../kurven.kuv", -17, true},
      {"Kurvenanzahl missing", "Kurvenanzahl", "", -9, true},
      {"Kurvenanzahl above MaxKurvenAnzahl", "Kurvenanzahl", "11", -10, true},
      {"Aktivstatus not a number", "Kurve3", "x", -11, true},
      {"no curves", "MaxKurvenAnzahl", "0", -16, false},
      {"no points", "MaxKurvenPunkte", "-1", -16, false},
      // A controller numbers its curves in one byte and counts a curve's points in 15 bits.
      {"as many curves as a controller numbers", "MaxKurvenAnzahl", "255", 0, true},
      {"more curves than a controller numbers", "MaxKurvenAnzahl", "256", -16, false},
      {"a hundred million curves", "MaxKurvenAnzahl", "100000000", -16, false},
      {"as many points as ten curves hold", "MaxKurvenPunkte", "327670", 0, true},
      {"more points than ten curves hold", "MaxKurvenPunkte", "327671", -16, false},
  };
  for (const auto& c : cases) {
    // The definition is read in the document's constructor, so the sink must be there before it to
    // catch the message.
    RecordingSink sink;
    ControllerFolder ctl(WithKey(ValidKuDef(), c.key, c.value));
    CKUDoc doc(ctl.folder.path());
    EXPECT_EQ(doc.DefinitionFailed(), c.code != 0) << c.name;
    EXPECT_EQ(doc.HasCurves(), c.arrays) << c.name;
    if (c.code == 0) {
      EXPECT_TRUE(sink.shown.empty()) << c.name;
      continue;
    }
    // A bad definition is reported once, with the code of the failure, and not again for what
    // follows from it.
    ASSERT_EQ(sink.shown.size(), 1u) << c.name;
    EXPECT_EQ(sink.shown[0], "Error \"ku.def\" " + std::to_string(c.code) + " ") << c.name;
  }
}

TEST(KuDefinition, MissingYMinStillAllocatesAndReadsDateinameButNotAktivstatus) {
  RecordingSink sink;
  ControllerFolder ctl(WithKey(ValidKuDef(), "yMin", ""));
  CKUDoc doc(ctl.folder.path());
  EXPECT_TRUE(doc.DefinitionFailed());
  EXPECT_EQ(doc.MaxKurvenAnzahl(), 10);
  EXPECT_EQ(doc.Definition().Dateiname, "kurven.kuv");
  // The active flags are not read after this failure, so even the first curve stays inactive.
  EXPECT_EQ(doc.IsActive(0), 0);
}

TEST(KuDefinition, DefaultsAndAFileNamedInCapitals) {
  RecordingSink sink;
  // Removes three keys that have defaults: 400 points, 10 curves and 0 for EEPROM.
  auto lines =
      WithKey(WithKey(WithKey(ValidKuDef(), "MaxKurvenPunkte", ""), "MaxKurvenAnzahl", ""), "EEPROM", "");
  suite::testing::TempFolder folder("curves-test");
  // Written directly so that the file can carry its name in capitals; the document must find it
  // all the same.
  folder.put("KU.DEF", testing::Join(lines));
  CKUDoc doc(folder.path());
  EXPECT_FALSE(doc.DefinitionFailed());
  EXPECT_EQ(doc.Definition().MaxKurvenPunkte, 400);
  EXPECT_EQ(doc.Definition().MaxKurvenAnzahl, 10);
  EXPECT_EQ(doc.Definition().EEPROM, 0);
}

// --- points ---------------------------------------------------------------------

TEST(CreatePoints, SpacesTheNewPointsEvenly) {
  RecordingSink sink;
  ControllerFolder ctl;
  CKUDoc doc(ctl.folder.path());
  const struct {
    int n;
    std::vector<double> x;
  } cases[] = {{3, {0, 5, 10}}, {2, {0, 10}}, {1, {0}}, {0, {}}};
  // The points divide the range 0 to 10 into n - 1 equal steps, so three points stand 5 apart. A
  // single point has no step and gets the left end.
  for (const auto& c : cases) {
    ASSERT_EQ(doc.CreatePoints(2, c.n), 0) << c.n;
    const auto& pts = doc.GetDocumentCurves()[2].points;
    std::vector<double> xs;
    for (const auto& p : pts) {
      xs.push_back(p.x);
      EXPECT_EQ(p.y, 0.1);
    }
    EXPECT_EQ(xs, c.x) << c.n;
    // Creating points replaces those the curve had, so the total is the last count and not the sum
    // over the cases.
    EXPECT_EQ(doc.GetTotalPoints(), c.n);
  }
}

TEST(CreatePoints, RefusesBeforeTouchingTheCurve) {
  RecordingSink sink;
  ControllerFolder ctl(WithKey(ValidKuDef(), "MaxKurvenPunkte", "10"));
  CKUDoc doc(ctl.folder.path());
  // The limit of 10 holds for all curves together, and 6 + 4 uses it up. Giving curve 2 five
  // points would make 11, since its own four are replaced and do not count twice.
  ASSERT_EQ(doc.CreatePoints(0, 6), 0);
  ASSERT_EQ(doc.CreatePoints(1, 4), 0);
  EXPECT_EQ(doc.CreatePoints(1, 5), -1);  // total + 1
  EXPECT_EQ(doc.GetPointCountOf(1), 4);
  EXPECT_EQ(doc.CreatePoints(1, -1), -2);
  // Curve indexes start at 0, so with ten curves 10 is the first one outside.
  EXPECT_EQ(doc.CreatePoints(10, 1), -3);
  EXPECT_EQ(doc.CreatePoints(-1, 1), -3);
  EXPECT_EQ(doc.GetTotalPoints(), 10);
}

// --- curve file -------------------------------------------------------------------

const char* kEmptyCurve =
    "yTyp=gesteuert\r\nyUmrech=1\r\nyMin=0\r\nyMax=10\r\nxTyp=ms\r\nxUmrech=1\r\nxMin=0\r\nxMax=10\r\n"
    "EEPROM=0\r\nPunktanz=0\r\n";

// Curve 1 as given, the others up to Kurvenanz empty.
std::string curveFile(int kurvenanz, const std::string& curve1) {
  std::string s = "[Allg]\r\nKurvenanz=" + std::to_string(kurvenanz) + "\r\n[Kurve1]\r\n" + curve1;
  // Stops at ten sections even when more are announced, because a count of 11 is refused before
  // the sections matter.
  for (int n = 2; n <= kurvenanz && n <= 10; ++n) s += "[Kurve" + std::to_string(n) + "]\r\n" + kEmptyCurve;
  return s;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  // Changes the first occurrence only. The text must contain it, otherwise find returns npos and
  // replace throws.
  return s.replace(s.find(from), from.size(), to);
}

const char* kCurve1 =
    "yTyp=gesteuert\r\nyUmrech=1.0\r\nyMin=0\r\nyMax=10\r\nxTyp=ms\r\nxUmrech=1\r\nxMin=0\r\nxMax=10\r\n"
    "EEPROM=0\r\nPunktanz=3\r\n1=1.5   0.0\r\n2=2.5   5.0\r\n3=3.5   10.0\r\n";

TEST(CurveFile, BadFilesEndWithTheirCodes) {
  const struct {
    const char* name;
    std::string bytes;
    // The result of the reader, 0 for success. A point count above the limit is the one case here
    // with a positive code.
    int code;
  } cases[] = {
      {"valid", curveFile(10, kCurve1), 0},
      {"no Kurvenanz", "[Allg]\r\n", -1},
      {"Kurvenanz 0", curveFile(0, kCurve1), -2},
      {"Kurvenanz 11", curveFile(11, kCurve1), -2},
      {"unknown yTyp", curveFile(1, replaced(kCurve1, "gesteuert", "anders")), -4},
      {"unknown xTyp", curveFile(1, replaced(kCurve1, "xTyp=ms", "xTyp=h")), -8},
      {"no Punktanz",
       curveFile(1,
                 "yTyp=geber\r\nyUmrech=1\r\nyMin=0\r\nyMax=1\r\nxTyp=s\r\nxUmrech=1\r\n"
                 "xMin=0\r\nxMax=1\r\n"),
       -3},
      {"too many points", curveFile(1, replaced(kCurve1, "Punktanz=3", "Punktanz=500")), 13},
  };
  // Each case has its own folder and document, so no curves remain from the case before.
  for (const auto& c : cases) {
    RecordingSink sink;
    ControllerFolder ctl;
    ctl.folder.put("kurven.kuv", c.bytes);
    CKUDoc doc(ctl.folder.path());
    EXPECT_EQ(doc.ReadCurveFile(ctl.path("kurven.kuv")), c.code) << c.name;
  }
}

TEST(CurveFile, APointLineWithOneNumberKeepsTheCreatedPoint) {
  RecordingSink sink;
  ControllerFolder ctl;
  // A point line holds y first and then x; this one loses its x.
  ctl.folder.put("kurven.kuv", curveFile(1, replaced(kCurve1, "2=2.5   5.0", "2=2.5")));
  CKUDoc doc(ctl.folder.path());
  ASSERT_EQ(doc.ReadCurveFile(ctl.path("kurven.kuv")), -12);
  doc.SetCurrentCurve(0);
  double y = 0, x = 0;
  ASSERT_EQ(doc.GetPoint(2, y, x), 0);
  // The three points are created before their lines are read, at x 0, 5 and 10 with y 0.1. A line
  // that cannot be read leaves its point like that, and reading goes on: point 3 has its values
  // although the result is -12.
  EXPECT_EQ(y, 0.1);
  EXPECT_EQ(x, 5.0);
  ASSERT_EQ(doc.GetPoint(3, y, x), 0);
  EXPECT_EQ(y, 3.5);
}

// A point count is believed only as far as the section has lines for it:
// thirty thousand announced, three there, makes no points.
TEST(CurveFile, APointCountBeyondTheLinesOfItsSectionMakesNoPoints) {
  RecordingSink sink;
  // The limit is raised far above 30000, so that the refusal comes from the missing lines and not
  // from too many points.
  ControllerFolder ctl(WithKey(ValidKuDef(), "MaxKurvenPunkte", "300000"));
  ctl.folder.put("kurven.kuv", curveFile(10, replaced(kCurve1, "Punktanz=3", "Punktanz=30000")));
  CKUDoc doc(ctl.folder.path());
  EXPECT_EQ(doc.ReadCurveFile(ctl.path("kurven.kuv")), -12);
  EXPECT_EQ(doc.GetTotalPoints(), 0);
}

TEST(CurveFile, WriteAndRereadKeepThePrintedPrecision) {
  RecordingSink sink;
  ControllerFolder ctl;
  CKUDoc doc(ctl.folder.path());
  KurvenDaten& c = doc.GetDocumentCurves()[3];
  c.yTyp = 2;
  // Scales and limits are printed with six decimals, points with three. The values here have more
  // digits than that, so what is read back is the rounded number: 3.1234567 becomes 3.123457 and
  // 1.23456 becomes 1.235.
  c.yUmrech = 3.1234567;
  c.xTyp = 3;
  c.xUmrech = 2;
  c.yMin = -1.5;
  c.xMax = 123.4567891;
  c.eeprom = 1;
  testing::SetPoints(doc, 3, {{0.0, 1.23456}, {50.0004, -7.0}, {123.4, 2.0}});
  ASSERT_EQ(doc.WriteCurveFile(ctl.path("kurven.kuv")), 0);
  const std::string bytes = suite::testing::readBytes(ctl.path("kurven.kuv"));
  // The writer puts out all ten curves, including the empty ones, not just the eight of
  // Kurvenanzahl.
  EXPECT_NE(bytes.find("[Allg]\r\nKurvenanz=10\r\n[Kurve1]\r\nyTyp=gesteuert\r\nyUmrech=1.000000\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Punktanz=3\r\n1=     1.235        0.000\r\n2=    -7.000       50.000\r\n"),
            std::string::npos);

  // A second document reads the file, so the values checked below can only come from it.
  CKUDoc back(ctl.folder.path());
  ASSERT_EQ(back.ReadCurveFile(ctl.path("kurven.kuv")), 0);
  const KurvenDaten& r = back.GetDocumentCurves()[3];
  EXPECT_EQ(r.yTyp, 2);
  EXPECT_EQ(r.xTyp, 3);
  EXPECT_EQ(r.yUmrech, 3.123457);
  EXPECT_EQ(r.xMax, 123.456789);
  EXPECT_EQ(r.eeprom, 1);
  ASSERT_EQ(r.points.size(), 3u);
  EXPECT_EQ(r.points.front().y, 1.235);
  EXPECT_EQ(std::next(r.points.begin())->x, 50.0);
  EXPECT_EQ(back.GetTotalPoints(), 3);
}

TEST(CurveFile, ASaveThatCannotWriteLeavesTheOldFileWhole) {
  RecordingSink sink;
  ControllerFolder ctl;
  const std::string path = ctl.folder.put("kurven.kuv", curveFile(10, kCurve1));
  // Makes the save fail; the old content must then still be there byte for byte.
  ASSERT_EQ(platform::fs::setReadOnly(path, true), 0);
  CKUDoc doc(ctl.folder.path());
  EXPECT_EQ(doc.WriteCurveFile(path), -1);
  EXPECT_EQ(suite::testing::readBytes(path), curveFile(10, kCurve1));
}

TEST(CurveFile, LoadTakesWhatTheWriterWritesAndRefusesOtherCounts) {
  RecordingSink sink;
  ControllerFolder ctl;  // Kurvenanzahl 8, MaxKurvenAnzahl 10
  CKUDoc doc(ctl.folder.path());
  std::string extra;
  ctl.folder.put("ten.kuv", curveFile(10, kCurve1));
  // Two counts are accepted: 10, which the writer produces from MaxKurvenAnzahl, and 8, the
  // Kurvenanzahl of ku.def. Five matches neither, and the extra text names both numbers.
  EXPECT_EQ(doc.LoadCurveFile(ctl.path("ten.kuv"), extra), 0);
  EXPECT_EQ(doc.GetTotalPoints(), 3);
  ctl.folder.put("eight.kuv", curveFile(8, kCurve1));
  EXPECT_EQ(doc.LoadCurveFile(ctl.path("eight.kuv"), extra), 0);
  ctl.folder.put("five.kuv", curveFile(5, kCurve1));
  EXPECT_EQ(doc.LoadCurveFile(ctl.path("five.kuv"), extra), -101);
  EXPECT_EQ(extra, "\n\nNumber of curves in file ku.def : 8 \n\nNumber of curves in file kurven.kuv : 5");
}

TEST(CurveFile, AFailedLoadLeavesTheCurvesAsTheyWere) {
  RecordingSink sink;
  ControllerFolder ctl;
  CKUDoc doc(ctl.folder.path());
  testing::SetPoints(doc, 0, {{0, 1}, {5, 2}});
  // The fault sits in the second curve, so the first one with its three points has already been
  // read when the load fails. The document must still show its own two points, which means that a
  // load may change it only after the whole file has been read.
  const std::string broken =
      replaced(curveFile(10, kCurve1), "[Kurve2]\r\nyTyp=gesteuert", "[Kurve2]\r\nyTyp=nix");
  ctl.folder.put("broken.kuv", broken);
  std::string extra;
  EXPECT_EQ(doc.LoadCurveFile(ctl.path("broken.kuv"), extra), -4);
  EXPECT_EQ(doc.GetPointCountOf(0), 2);
  EXPECT_EQ(doc.GetDocumentCurves()[0].points.back().x, 5.0);
  EXPECT_EQ(doc.GetTotalPoints(), 2);
}

// --- old binary file ----------------------------------------------------------------

struct OldCurve {
  // The tests fill this by position, so the order of the fields must not change: first point,
  // number of points, encoder numbers for x and y, then scales and limits.
  int first = 0, count = 0, xGeber = 0, yGeber = 0;
  double xScale = 1.0, yScale = 1.0, xMin = 0, xMax = 10, yMin = 0, yMax = 10;
};

// Low byte first. The masks also make negative numbers come out in two's complement: -1 gives FF
// FF.
void putI16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void putF64(std::string& b, double d) {
  std::uint64_t v;
  // Copies the bit pattern into an integer, whose bytes are then written from the lowest up,
  // whatever the byte order of the machine.
  std::memcpy(&v, &d, 8);
  for (int i = 0; i < 8; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Builds the old layout: three 16-bit numbers, 20 filler bytes, ten curve records of 58 bytes
// (five 16-bit numbers and six doubles), then the points as pairs of doubles. The first point
// starts at byte 6 + 20 + 580 = 606.
std::string oldFile(int version, int count, int total, std::vector<OldCurve> curves,
                    const std::vector<std::pair<double, double>>& points) {
  std::string b;
  putI16(b, version);
  putI16(b, count);
  putI16(b, total);
  b += std::string(20, '\x55');
  // Ten records are written whatever count the header states, so a wrong count can be tested with
  // the rest of the file intact.
  curves.resize(10);
  for (const auto& c : curves) {
    putI16(b, c.first);
    putI16(b, c.count);
    putI16(b, 0);
    putI16(b, c.xGeber);
    putI16(b, c.yGeber);
    for (double d : {c.xScale, c.yScale, c.xMin, c.xMax, c.yMin, c.yMax}) putF64(b, d);
  }
  for (const auto& [x, y] : points) {
    putF64(b, x);
    putF64(b, y);
  }
  return b;
}

TEST(OldCurveFile, ConvertsTypesAndTenthsOfTheLastCurves) {
  std::vector<OldCurve> curves(10);
  // An encoder number decides the type and becomes the scale: y encoder 3 gives type 1 with scale
  // 3, and the 2.5 is dropped. In the same way x encoder 7 further down gives x type 3 with scale
  // 7.
  curves[0] = {0, 2, 0, 3, 1.0, 2.5, 0, 10, -1, 1};
  // Without an x encoder the x scale picks the type: 1 gives 0, 0.001 gives 1 and 1/60000 gives 2.
  // The points of this curve start at index 2 of the shared table, so its first x is 5.
  curves[1] = {2, 2, 0, 0, 0.001, 1.0, 0, 10, 0, 10};
  curves[2] = {0, 0, 0, 0, 1.0 / 60000.0, 1.0, 0, 10, 0, 10};
  curves[3] = {0, 0, 7, 0, 2.0, 1.0, 0, 10, 0, 10};
  // This late curve is stored in tenths: the limits 100 and 200 become 10 and 20, and its point at
  // 150 becomes 15.
  curves[6] = {4, 1, 0, 0, 1.0, 1.0, 100, 200, 0, 10};
  suite::testing::TempFolder folder("curves-old");
  const std::string path =
      folder.put("kurven._fh", oldFile(1, 10, 5, curves, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {150, 9}}));
  // The conversion document needs no controller folder and no ku.def.
  CKUDoc doc = CKUDoc::ForConversion();
  ASSERT_EQ(doc.ReadOldCurveFile(path), 0);
  const auto& c = doc.GetDocumentCurves();
  EXPECT_EQ(c[0].yTyp, 1);
  EXPECT_EQ(c[0].yUmrech, 3.0);
  EXPECT_EQ(c[0].xTyp, 0);
  EXPECT_EQ(c[0].points.back().y, 4.0);
  EXPECT_EQ(c[1].yTyp, 0);
  EXPECT_EQ(c[1].xTyp, 1);
  EXPECT_EQ(c[1].points.front().x, 5.0);
  EXPECT_EQ(c[2].xTyp, 2);
  EXPECT_EQ(c[3].xTyp, 3);
  EXPECT_EQ(c[3].xUmrech, 7.0);
  EXPECT_DOUBLE_EQ(c[6].xMin, 10.0);
  EXPECT_DOUBLE_EQ(c[6].xMax, 20.0);
  EXPECT_DOUBLE_EQ(c[6].points.front().x, 15.0);
  EXPECT_EQ(doc.GetTotalPoints(), 5);

  ASSERT_EQ(doc.WriteCurveFile(folder / "kurven.kuv"), 0);
  EXPECT_TRUE(platform::fs::exists(folder / "kurven.kuv"));
}

// Curves that share points can claim more than the table holds: the one
// that finds no room is named, the curves before and after it are kept.
TEST(OldCurveFile, ACurveWithoutRoomIsNamedAndTheOthersAreKept) {
  std::vector<OldCurve> curves(10);
  curves[0] = {0, 300};
  curves[2] = {0, 200};  // 300 + 200 do not fit into 400
  curves[5] = {0, 50};
  suite::testing::TempFolder folder("curves-old");
  const std::string path =
      folder.put("kurven._fh", oldFile(1, 10, 300, curves, std::vector<std::pair<double, double>>(300)));
  CKUDoc doc = CKUDoc::ForConversion();
  EXPECT_EQ(doc.ReadOldCurveFile(path), OldFileResult::kCurvesLost);
  EXPECT_EQ(doc.LostCurves(), std::vector<int>{2});
  EXPECT_EQ(doc.GetPointCountOf(0), 300);
  EXPECT_EQ(doc.GetPointCountOf(2), 0);
  EXPECT_EQ(doc.GetPointCountOf(5), 50);
}

TEST(OldCurveFile, RefusesFilesThatDoNotHoldWhatTheyClaim) {
  std::vector<OldCurve> overflow(10);
  // Two points from index 3 on need the indexes 3 and 4, but a table of four ends at 3.
  overflow[2] = {3, 2};
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nine curves", oldFile(1, 9, 0, {}, {})},
      {"version 2", oldFile(2, 10, 0, {}, {})},
      {"401 points", oldFile(1, 10, 401, {}, std::vector<std::pair<double, double>>(401))},
      {"negative total", oldFile(1, 10, -1, {}, {})},
      {"index beyond the total", oldFile(1, 10, 4, overflow, std::vector<std::pair<double, double>>(4))},
      {"points cut short", oldFile(1, 10, 4, {}, std::vector<std::pair<double, double>>(3))},
      {"header cut short", std::string("\x01\x00\x0A", 3)},
  };
  for (const auto& c : cases) {
    suite::testing::TempFolder folder("curves-old");
    CKUDoc doc = CKUDoc::ForConversion();
    // Only the refusal is fixed here, not its code. No points may remain, even where the file
    // breaks off inside the point table.
    EXPECT_NE(doc.ReadOldCurveFile(folder.put("kurven._fh", c.bytes)), 0) << c.name;
    EXPECT_EQ(doc.GetTotalPoints(), 0) << c.name;
  }
}

// --- window placement -----------------------------------------------------------------

TEST(WindowPlacementFile, DefaultStoredAndIncompleteEntries) {
  RecordingSink sink;
  ControllerFolder ctl;
  CKUDoc doc(ctl.folder.path());
  project::model::WindowPlacement p;
  int extra = 0;
  // Nothing has been stored by this test yet, and the read still succeeds with a default placement
  // of 621 by 327.
  ASSERT_TRUE(doc.ReadWindowPlacement(1, "KU", p, extra));
  EXPECT_EQ(p.showCmd, 1u);
  EXPECT_EQ(p.right, 621);
  EXPECT_EQ(p.bottom, 327);

  p.left = 5;
  p.showCmd = 3;
  // The window is given with a path, but only the part after the last backslash goes into the key,
  // so the read with plain "KU" finds the entry again.
  ASSERT_EQ(doc.WriteWindowPlacement(1, "C:\\x\\KU", p, 0), 0);
  EXPECT_NE(suite::testing::readBytes(ctl.path("ku.ini")).find("Win1NKU=0,3,-1,-1,-1,-1,5,0,621,327,0"),
            std::string::npos);
  project::model::WindowPlacement back;
  ASSERT_TRUE(doc.ReadWindowPlacement(1, "KU", back, extra));
  EXPECT_EQ(back.left, 5);

  // Ten numbers instead of eleven: the extra value at the end is missing, and the entry is refused
  // as a whole instead of being filled up with defaults.
  ctl.folder.put("ku.ini", "[PosWindows]\r\nWin1NKU=0,1,-1,-1,-1,-1,0,0,621,327\r\n");
  EXPECT_FALSE(doc.ReadWindowPlacement(1, "KU", back, extra));
}

}  // namespace
}  // namespace curves
