// Parameter values carried from an old definition file into the new one,
// with the report lines, and the rules of the step from version 4 to 5.

#include <gtest/gtest.h>

#include <cstring>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/ParamCarryOver.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "records/CParamDefTabelle.h"

namespace brixel::testing {
namespace {

namespace CO = CarryOverResult;

// One parameter record as a test writes it. Numbers are given as text because the table stores
// them so; decimals is the digit character, '1' and not 1.
struct Param {
  int number;
  const char* type;  // "FL" or "ST"
  const char* min;
  const char* max;
  char decimals;
  int maxLength;  // "ST"
  const char* value;
};

// A definition file of the given parameters (text "P<n>") with its English text file.
void writeDefinitions(const std::string& path, const std::vector<Param>& params) {
  CParamDefTabelle t;
  for (const Param& p : params) {
    // The record is added blank and then filled in through the pointer Find returns. The texts are
    // copied without a length check, so a case must keep them short enough for the record's
    // fields.
    t.Add(nullptr, p.number, nullptr);
    ParamDefEintrag* r = t.Find(p.number);
    std::strcpy(r->type, p.type);
    std::snprintf(r->text, sizeof r->text, "P%d", p.number);
    std::strcpy(r->minText, p.min);
    std::strcpy(r->maxText, p.max);
    r->decimals = p.decimals;
    // IsString depends on the type text, so type has to be set before this branch. A string's
    // capacity goes into format and must be allocated before its text is set.
    if (r->IsString()) {
      r->format = static_cast<unsigned char>(p.maxLength);
      r->stringValue.Allocate(p.maxLength);
      r->stringValue.SetText(p.value);
    } else {
      std::strcpy(r->value, p.value);
    }
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(t.Save(path), 0);
  // With the prefix "e_", "old/a.md" gets its texts in "old/e_a.txm", which the carry-over needs
  // beside the definitions.
  ASSERT_EQ(t.ExportTextFile(path, "e_"), 0);
}

// Loads the file afresh, so it shows what was saved and not what a table in memory holds. "(none)"
// marks a parameter that is not in the file.
std::string valueOf(const std::string& path, int number) {
  CParamDefTabelle t;
  EXPECT_EQ(t.Load(path), 0);
  const ParamDefEintrag* r = t.Find(number);
  if (r == nullptr) return "(none)";
  return GetParamDefValueText(r);
}

class CarryOverTest : public ::testing::Test {
 protected:
  std::string oldPath() const { return dir / "old/a.md"; }
  std::string newPath() const { return dir / "new/a.md"; }
  // The old and new file share the name "a.md" and are told apart by their folders alone.
  void SetUp() override {
    platform::fs::makeFolder(dir / "old");
    platform::fs::makeFolder(dir / "new");
  }

  ScriptedUi ui;
  suite::testing::TempFolder dir{"brixel-carry"};
};

// Each case writes one parameter to the old file and one to the new file, carries the value over
// and checks the stored result with the first report line.
TEST_F(CarryOverTest, ValuesAreClippedCutAndReported) {
  struct Case {
    Param from, to;
    const char* carried;
    const char* line;  // the report line after the block start; "" for none
  };
  // Range: 250 against a maximum of 200 becomes 200 and is reported, while 5 against a minimum of
  // 5 passes silently. Precision: 5.123 with one decimal becomes 5.1 without a line. Text in a
  // number: "12x" keeps 12, "abc" ends at the minimum 5. Strings: "Presse links" is cut to eight
  // characters, "Presse l". A changed type keeps the new file's own value, "auto".
  const Case cases[] = {
      {{2, "FL", "0", "300", '0', 0, "250"},
       {2, "FL", "0", "200", '0', 0, "100"},
       "200",
       "<16027>Para No.   2 \"P2\" <16025>250<16026>200"},
      {{2, "FL", "0", "300", '0', 0, "-4"},
       {2, "FL", "-1.5", "200", '1', 0, "0"},
       "-1.5",
       "<16024>Para No.   2 \"P2\" <16025>-4<16026>-1.5"},
      {{3, "FL", "0", "10", '3', 0, "5.123"}, {3, "FL", "0", "10", '1', 0, "1.0"}, "5.1", ""},
      {{4, "FL", "1", "50", '0', 0, "5"}, {4, "FL", "5", "50", '0', 0, "10"}, "5", ""},
      {{4, "FL", "1", "50", '0', 0, "12x"},
       {4, "FL", "0", "50", '0', 0, "10"},
       "12",
       "<16051:  4 \"P4\" |12x>"},
      {{4, "FL", "1", "50", '0', 0, "abc"},
       {4, "FL", "5", "50", '0', 0, "10"},
       "5",
       "<16051:  4 \"P4\" |abc>"},
      {{1, "ST", "0", "0", '0', 14, "Presse links"},
       {1, "ST", "0", "0", '0', 8, "KVX40"},
       "Presse l",
       "<16047:  1 \"P1\" |Presse links|Presse l>"},
      {{1, "ST", "0", "0", '0', 14, "Presse"}, {1, "ST", "0", "0", '0', 8, "KVX40"}, "Presse", ""},
      {{7, "FL", "0", "9", '0', 0, "3"}, {7, "ST", "0", "0", '0', 10, "auto"}, "auto", "<16046:  7 \"P7\" >"},
  };
  for (const Case& c : cases) {
    writeDefinitions(oldPath(), {c.from});
    writeDefinitions(newPath(), {c.to});
    ReportList report;
    EXPECT_EQ(CarryOverValues(oldPath(), newPath(), "e_", report), 0) << c.from.value;
    EXPECT_EQ(valueOf(newPath(), c.to.number), c.carried) << c.from.value;
    // A value carried without a reportable change must leave no block heading behind either, hence
    // the check for a wholly empty report.
    if (*c.line == '\0') {
      EXPECT_TRUE(report.empty()) << c.from.value << ": " << (report.empty() ? "" : report.back());
      continue;
    }
    // The report lists the "not a number" line before what was done with the value.
    ASSERT_GE(report.size(), 3u) << c.from.value;
    // A block opens with a blank line and the name of the new file; the case's own line is the
    // third entry.
    EXPECT_EQ(report[0], " ");
    EXPECT_EQ(report[1], "<16032>" + newPath());
    EXPECT_EQ(report[2], c.line);
  }
}

// Parameter 5 exists only in the old file and 6 only in the new one, and each gets its own line.
// Parameter 2 is on both sides and its value 4 fits, so it is carried without a line.
TEST_F(CarryOverTest, ParametersOfOneSideOnlyAreReported) {
  writeDefinitions(oldPath(), {{5, "FL", "0", "9", '0', 0, "1"}, {2, "FL", "0", "9", '0', 0, "4"}});
  writeDefinitions(newPath(), {{2, "FL", "0", "9", '0', 0, "0"}, {6, "FL", "0", "9", '0', 0, "0"}});
  // The entry already present shows that the report is appended to and not cleared.
  ReportList report{"earlier line"};
  EXPECT_EQ(CarryOverValues(oldPath(), newPath(), "e_", report), 0);
  EXPECT_EQ(report, (ReportList{"earlier line", " ", "<16032>" + newPath(), "<16023>Para No.   5 \"P5\" ",
                                "<16028>Para No.   6 \"P6\" "}));
  EXPECT_EQ(valueOf(newPath(), 2), "4");
}

// Each failure has its own result code, and in each the new file must still hold what it held
// before the call.
TEST_F(CarryOverTest, UnreadableFilesFailAndLeaveTheNewFileAlone) {
  writeDefinitions(newPath(), {{2, "FL", "0", "9", '0', 0, "7"}});
  const std::string newBytes = suite::testing::readBytes(newPath());
  ReportList report;
  EXPECT_EQ(CarryOverValues(dir / "old/none.md", newPath(), "e_", report), CO::kOldUnreadable);
  // The first two entries are the block heading, so the line naming the unreadable file has index
  // 2.
  EXPECT_EQ(report.at(2), "<16022>" + dir / "old/none.md");
  EXPECT_EQ(valueOf(newPath(), 2), "7");

  writeDefinitions(oldPath(), {{2, "FL", "0", "9", '0', 0, "3"}});
  // The old file is readable by now, so the call gets as far as the new one. The bytes are
  // compared afterwards because a truncated file cannot be loaded to look at a value.
  suite::testing::writeBytes(newPath(), "-3 5 V3\r\nM\r\n");  // cut short
  EXPECT_EQ(CarryOverValues(oldPath(), newPath(), "e_", report), CO::kNewUnreadable);
  EXPECT_EQ(suite::testing::readBytes(newPath()), "-3 5 V3\r\nM\r\n");

  // A missing language text file on either side.
  for (const std::string side : {"old", "new"}) {
    // Both sides are written again in each round: the step before left a truncated new file, and
    // the first round removes a text file.
    writeDefinitions(oldPath(), {{2, "FL", "0", "9", '0', 0, "3"}});
    writeDefinitions(newPath(), {{2, "FL", "0", "9", '0', 0, "7"}});
    platform::fs::removeFile(dir / (side + "/e_a.txm"));
    EXPECT_EQ(CarryOverValues(oldPath(), newPath(), "e_", report), CO::kTextFileUnreadable) << side;
    EXPECT_EQ(valueOf(newPath(), 2), "7") << side;
  }
}

// Parameter 2 is a number, 1 is a string and 3 and 9 do not exist, which covers the three results
// of reading and writing.
TEST_F(CarryOverTest, FLValuesByNumber) {
  writeDefinitions(oldPath(), {{2, "FL", "0", "9", '2', 0, "1.5"}, {1, "ST", "0", "0", '0', 8, "x"}});
  CParamDefTabelle t;
  ASSERT_EQ(t.Load(oldPath()), 0);
  double v = 0;
  EXPECT_EQ(GetFLValue(t, 2, v), FLResult::kOk);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(GetFLValue(t, 3, v), FLResult::kNoRecord);
  EXPECT_EQ(GetFLValue(t, 1, v), FLResult::kNotFL);
  // The value is stored with the record's own decimals: 7.126 with two of them becomes "7.13".
  EXPECT_EQ(SetFLValue(t, 2, 7.126), FLResult::kOk);
  EXPECT_STREQ(t.Find(2)->value, "7.13");
  EXPECT_EQ(SetFLValue(t, 1, 1), FLResult::kNotFL);
  EXPECT_EQ(SetFLValue(t, 9, 1), FLResult::kNoRecord);
}

// The 4-to-5 rules on copies of the fixture controller at 4_14 and the 5_22 version.
class RulesTest : public ::testing::Test {
 protected:
  // The rules get both folders by path: the old controller's in the project and the new version's
  // in the program folder. Both are temporary copies, so the tests may write to them.
  void SetUp() override {
    konfig.SetProjectFile(f.projectFile());
    ASSERT_EQ(konfig.Read(), 0);
    oldFolder = f.project() + "Alt/";
    newFolder = f.prog() + "KVX40/ver5_22/";
  }
  // Replaces one value in a definition file. The parameter must exist, since the result of Find is
  // used unchecked, and value must fit the record's field.
  void set(const std::string& path, int number, const char* value) {
    CParamDefTabelle t;
    ASSERT_EQ(t.Load(path), 0);
    std::strcpy(t.Find(number)->value, value);
    ASSERT_EQ(t.Save(path), 0);
  }

  ScriptedUi ui;
  FixtureFolders f;
  CProjKonfig konfig;
  std::string oldFolder, newFolder;
  ReportList report;
};

// The rules write to both sides: codes and modes are adjusted in the old files, scales and a new
// switch are set in the new ones.
TEST_F(RulesTest, CodesAreFoldedAndScalesMoved) {
  ASSERT_EQ(Apply4To5Rules(konfig, oldFolder, newFolder, report), 0);
  // The fixture holds 3 here, so the result is 3 + 12 = 15.
  EXPECT_EQ(valueOf(oldFolder + "xk4.md", 205), "15");  // kind 2: range + 12
  EXPECT_EQ(valueOf(oldFolder + "xk4.md", 225), "13");  // kind 1: 13
  CParamDefTabelle a;
  ASSERT_EQ(a.Load(oldFolder + "xk4.md"), 0);
  // The second parameter of each folded pair is cleared together with its limits, leaving 0 as the
  // only value in its range.
  for (int n : {206, 226}) {
    EXPECT_STREQ(a.Find(n)->value, "0");
    EXPECT_STREQ(a.Find(n)->minText, "0");
    EXPECT_STREQ(a.Find(n)->maxText, "0");
  }
  EXPECT_EQ(valueOf(newFolder + "xk4.md", 430), "7.5");  // input 3 takes the scale
  EXPECT_EQ(valueOf(newFolder + "xk4.md", 420), "0.0");
  EXPECT_EQ(valueOf(oldFolder + "1k4.md", 69), "1");  // mode 0 becomes 1
  EXPECT_EQ(valueOf(newFolder + "1k4.md", 2), "0");
  EXPECT_TRUE(report.empty());
}

// Counterpart of the test above: with 0 in parameter 31 none of the four inputs takes the scale.
// Mode 2 stays 2 where 0 became 1, and parameter 2 of the new axis file turns to 1 instead of 0.
TEST_F(RulesTest, OtherInputsAndModes) {
  set(oldFolder + "1k4.md", 31, "0");
  set(oldFolder + "1k4.md", 69, "2");
  ASSERT_EQ(Apply4To5Rules(konfig, oldFolder, newFolder, report), 0);
  for (int n : {420, 425, 430, 435}) EXPECT_EQ(valueOf(newFolder + "xk4.md", n), "0.0") << n;
  EXPECT_EQ(valueOf(oldFolder + "1k4.md", 69), "2");
  EXPECT_EQ(valueOf(newFolder + "1k4.md", 2), "1");
}

// A missing parameter is reported by its number as the result code, here 32; an unreadable file
// has a code of its own.
TEST_F(RulesTest, MissingFilesAndParametersStopTheRules) {
  CParamDefTabelle c;
  ASSERT_EQ(c.Load(oldFolder + "1k4.md"), 0);
  c.Remove(32, nullptr);
  ASSERT_EQ(c.Save(oldFolder + "1k4.md"), 0);
  EXPECT_EQ(Apply4To5Rules(konfig, oldFolder, newFolder, report), 32);
  // 205 still has its fixture value 3 and not 15, so the rules save nothing until they have found
  // what they need.
  EXPECT_EQ(valueOf(oldFolder + "xk4.md", 205), "3");  // nothing saved

  // Parameter 32 is still missing from the old file, yet the result is now the unreadable file:
  // the files are loaded before the parameters are looked up.
  platform::fs::removeFile(newFolder + "1k4.md");
  EXPECT_EQ(Apply4To5Rules(konfig, oldFolder, newFolder, report), RulesResult::kNewAxisUnreadable);
  EXPECT_EQ(report.back(), "<16022>" + newFolder + "1k4.md");
}

}  // namespace
}  // namespace brixel::testing
