// Reading "kurven.kuv": values, points (y first in the file) and the codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tarvini/core/KurvenDatei.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {
namespace {

namespace C = CurveResult;

// Builds one complete curve section whose x type and point lines vary. The points text is appended
// as it stands and has to bring its own Punktanz line; passing "" therefore makes a section
// without a point count.
std::string curveSection(int k, const std::string& xTyp, const std::string& points) {
  return "[Kurve" + std::to_string(k) +
         "]\r\nyTyp=geber\r\nyUmrech=2.5\r\nyMin=0\r\nyMax=100\r\nxTyp=" + xTyp +
         "\r\nxUmrech=1\r\nxMin=0\r\nxMax=10\r\nEEPROM=1\r\n" + points;
}

// Point 1 is y 5.0 at x 0.5, point 2 is y 7.5 at x 1.5.
const std::string kTwoPoints = "Punktanz=2\r\n1=  5.0  0.5\r\n2=  7.5  1.5\r\n";

TEST(CurveFileTest, ReadsValuesAndPointsYFirst) {
  suite::testing::TempFolder t("tarvini-curves");
  const std::string path =
      t.put("kurven.kuv", "[Allg]\r\nKurvenanz=2\r\n" + curveSection(1, "s", kTwoPoints) +
                              curveSection(2, "geber", "Punktanz=0\r\n"));
  std::vector<KurvenDaten> curves;
  ASSERT_EQ(ReadCurveFile(path, curves), C::kOk);
  ASSERT_EQ(curves.size(), 2u);
  // The type numbers depend on the axis: "geber" is 1 as yTyp here but 3 as xTyp in the second
  // curve, while "s" is 1 as xTyp.
  EXPECT_EQ(curves[0].yTyp, 1);
  EXPECT_EQ(curves[0].xTyp, 1);
  EXPECT_DOUBLE_EQ(curves[0].yUmrech, 2.5);
  EXPECT_EQ(curves[0].eeprom, 1);
  ASSERT_EQ(curves[0].points.size(), 2u);
  // The line "2=  7.5  1.5" has y first, so x has to come out as 1.5; swapped columns would fail
  // here.
  EXPECT_DOUBLE_EQ(curves[0].points.back().x, 1.5);
  EXPECT_DOUBLE_EQ(curves[0].points.back().y, 7.5);
  EXPECT_EQ(curves[1].xTyp, 3);
  EXPECT_TRUE(curves[1].points.empty());
}

// Pairs a broken file with the code ReadCurveFile has to return for it. A point count of 0 is
// valid, as the test above shows, so only a missing or negative one gives kBadPunktanz. The huge
// count is a readable positive number and so ends in kNoMemory, not kBadKurvenanz.
TEST(CurveFileTest, CodesOfABadFile) {
  const std::string ok = curveSection(1, "ms", kTwoPoints);
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"no count", "[Allg]\r\n" + ok, C::kNoKurvenanz},
      {"count 0", "[Allg]\r\nKurvenanz=0\r\n" + ok, C::kBadKurvenanz},
      {"no point count", "[Allg]\r\nKurvenanz=1\r\n" + curveSection(1, "ms", ""), C::kBadPunktanz},
      {"negative point count", "[Allg]\r\nKurvenanz=1\r\n" + curveSection(1, "ms", "Punktanz=-1\r\n"),
       C::kBadPunktanz},
      {"bad point", "[Allg]\r\nKurvenanz=1\r\n" + curveSection(1, "ms", "Punktanz=1\r\n1=5.0 x\r\n"),
       C::kBadPoint},
      {"missing point", "[Allg]\r\nKurvenanz=1\r\n" + curveSection(1, "ms", "Punktanz=1\r\n"), C::kBadPoint},
      {"missing xMax",
       "[Allg]\r\nKurvenanz=1\r\n[Kurve1]\r\nyTyp=geber\r\nyUmrech=1\r\nyMin=0\r\nyMax=1\r\n"
       "xTyp=ms\r\nxUmrech=1\r\nxMin=0\r\nPunktanz=0\r\n",
       C::kNoXMax},
      {"huge count", "[Allg]\r\nKurvenanz=2000000000\r\n", C::kNoMemory},
  };
  for (const auto& c : cases) {
    suite::testing::TempFolder t("tarvini-curves");
    std::vector<KurvenDaten> curves;
    EXPECT_EQ(ReadCurveFile(t.put("kurven.kuv", c.bytes), curves), c.code) << c.name;
  }
}

// An error code does not mean an empty result. The bad "h" in curve 2 leaves all three entries in
// the vector and curve 1 with its two points, but curve 3 stays without points although its own
// section is valid.
TEST(CurveFileTest, UnknownXTypStopsThePointsOfLaterCurves) {
  suite::testing::TempFolder t("tarvini-curves");
  const std::string path =
      t.put("kurven.kuv", "[Allg]\r\nKurvenanz=3\r\n" + curveSection(1, "ms", kTwoPoints) +
                              curveSection(2, "h", kTwoPoints) + curveSection(3, "ms", kTwoPoints));
  std::vector<KurvenDaten> curves;
  EXPECT_EQ(ReadCurveFile(path, curves), C::kBadXTyp);
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_EQ(curves[0].points.size(), 2u);
  EXPECT_TRUE(curves[1].points.empty());
  EXPECT_TRUE(curves[2].points.empty());
}

}  // namespace
}  // namespace tarvini
