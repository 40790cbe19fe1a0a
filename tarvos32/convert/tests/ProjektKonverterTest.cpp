/*
 * Builds small parameter definition files, runs the converter's accessors, merge and rule
 * conversion on them, and reads the results back from disk. WriteDefinition() and ValueOf() are
 * the two ends of that path, so a check on a file sees what was really saved. The merge tests
 * compare the full list of notes, where the fake host shows a text as "T" and its number. The
 * ConvertRules fixture supplies three old and three new files, which each conversion may rewrite.
 */
#include "tarvos32/convert/CProjektKonverter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/ParamDefFields.h"
#include "project/paramdef/tests/FakeHost.h"

using paramdef::CopyField;
using suite::testing::readBytes;
using suite::testing::TempFolder;

namespace {

// One definition entry, with defaults for a number from 0 to 1000 without decimals. decimals is a
// digit character, so three places are '3' and not 3. The fields are filled by position, which
// makes their order part of the test data.
struct Param {
  int number;
  const char* value;
  const char* min = "0";
  const char* max = "1000";
  char decimals = '0';
  const char* type = "FL";
  const char* text = "P";
};

// Writes a definition file and, with a language prefix, its text file.
std::string WriteDefinition(const TempFolder& dir, const std::string& name, const std::vector<Param>& params,
                            const char* prefix = "d_") {
  CParamDefTabelle table;
  for (const Param& p : params) {
    table.Add(nullptr, p.number, nullptr);
    // The entry is added empty and then filled in place through this reference.
    ParamDefEintrag& r = *table.Find(p.number);
    CopyField(r.text, p.text, 80);
    CopyField(r.type, p.type, 2);
    CopyField(r.minText, p.min, 16);
    CopyField(r.maxText, p.max, 16);
    r.decimals = p.decimals;
    // IsString() can be asked only now, since the type was copied just above.
    if (r.IsString()) {
      // For a string the maximum gives its length in hexadecimal: "14" makes 20 characters and
      // "10" makes 16. The buffer has to be allocated with that length before the text is set.
      r.format = static_cast<unsigned char>(paramdef::StringLength(p.max));
      r.stringValue.Allocate(r.format);
      r.stringValue.SetText(p.value);
    } else {
      CopyField(r.value, p.value, 16);
    }
  }
  const std::string path = dir / name;
  EXPECT_EQ(table.Save(path), 0);
  // A null prefix leaves out the text file, which gives the tests a definition without texts.
  if (prefix != nullptr) {
    EXPECT_EQ(table.ExportTextFile(path, prefix), 0);
  }
  return path;
}

std::string ValueOf(const std::string& path, int number, const char* field = "value") {
  CParamDefTabelle table;
  if (table.Load(path) != 0 || table.Find(number) == nullptr) return "<none>";
  const ParamDefEintrag& r = *table.Find(number);
  if (std::string(field) == "min") return r.minText;
  if (std::string(field) == "max") return r.maxText;
  return GetParamDefValueText(&r);
}

}  // namespace

TEST(ProjektKonverter, FloatAccessors) {
  TempFolder dir;
  CParamDefTabelle table;
  // Parameter 31 is a number with three decimals and 40 a string, so the type test of the
  // accessors can be reached.
  ASSERT_EQ(table.Load(WriteDefinition(dir, "a.md",
                                       {{31, "2.50", "0", "9", '3'}, {40, "abc", "", "10", '0', "ST"}})),
            0);
  double value = 0;
  EXPECT_EQ(CProjektKonverter::GetFloatValue(table, 31, value), 0);
  EXPECT_EQ(value, 2.5);
  // A number that is not in the table gives -1, and a string entry gives -2.
  EXPECT_EQ(CProjektKonverter::GetFloatValue(table, 32, value), -1);
  EXPECT_EQ(CProjektKonverter::GetFloatValue(table, 40, value), -2);
  EXPECT_EQ(CProjektKonverter::SetFloatValue(table, 31, 1.23456), 0);
  // The three decimals of the entry decide the rounding: 1.23456 becomes "1.235".
  EXPECT_STREQ(table.Find(31)->value, "1.235");
  EXPECT_EQ(CProjektKonverter::SetFloatValue(table, 40, 1), -2);
  EXPECT_EQ(CProjektKonverter::SetMinimumText(table, 40, -1.5), 0);  // no type test
  // Parameter 40 has no decimals, so -1.5 is rounded to a whole number.
  EXPECT_STREQ(table.Find(40)->minText, "-2");
  EXPECT_EQ(CProjektKonverter::SetMaximumText(table, 31, 1e30), 0);  // cut to the 16-character field
  EXPECT_EQ(std::string(table.Find(31)->maxText).size(), 16U);
  EXPECT_EQ(CProjektKonverter::SetMaximumText(table, 99, 1), -1);
}

TEST(ProjektKonverter, MergeCarriesValuesAndNotesEveryChange) {
  TempFolder dir;
  // The old file covers one situation per number: above the new maximum, equal to it, below the
  // new minimum, too long, changed type and no longer present.
  const std::string oldPath =
      WriteDefinition(dir, "old.md",
                      {
                          {31, "12.5", "0", "100", '1', "FL", "Speed"},
                          {32, "10", "0", "100", '0', "FL", "Stroke"},
                          {33, "-3", "-10", "100", '0', "FL", "Offset"},
                          {120, "Hubachse links unten", "", "14", '0', "ST", "Name"},  // 20 characters
                          {50, "7", "0", "100", '0', "FL", "Mode"},
                          {60, "1", "0", "1", '0', "FL", "Gone"},
                      });
  // Entries without a text argument are called "P". The notes below say "Speed" or "Offset", so
  // those names come from the old file.
  const std::string newPath = WriteDefinition(dir, "new.md",
                                              {
                                                  {31, "0", "0", "10", '1'},
                                                  {32, "0", "0", "10", '2'},
                                                  {33, "0", "0", "5", '0'},
                                                  {120, "", "", "10", '0', "ST"},  // 16 characters
                                                  {50, "", "", "8", '0', "ST"},
                                                  {70, "4", "0", "9", '0', "FL", "Added"},
                                              });
  FakeHost host;
  CProjektKonverter converter(host, "d_", 0);
  // The existing entry must survive, because the merge appends to the notes.
  std::vector<std::string> notes = {"earlier"};
  EXPECT_EQ(converter.MergeMachineData(oldPath, newPath, notes), 0);
  // A blank entry and the file heading come first, then the old parameters in numeric order, then
  // the added ones. Parameter 120 was written before 50 but is noted after 60. In "T1612212.5" the
  // text number 16122 is followed directly by the value 12.5, and arguments handed to a text stand
  // in parentheses, separated by "|".
  const std::vector<std::string> expected = {
      "earlier",
      " ",
      "T16131" + newPath,
      "T16124MD No.  31 \"Speed\" T1612212.5T1612310",
      "T16121MD No.  33 \"Offset\" T16122-3T161230",
      "T16078( 50 \"Mode\" )",
      "T16120MD No.  60 \"Gone\" ",
      "T16079(120 \"Name\" |Hubachse links unten|Hubachse links u)",
      "T16125MD No.  70 \"Added\" ",
  };
  EXPECT_EQ(notes, expected);
  // 12.5 exceeds the new maximum of 10 and is limited to it, then written with the one decimal of
  // the new entry.
  EXPECT_EQ(ValueOf(newPath, 31), "10.0");
  EXPECT_EQ(ValueOf(newPath, 32), "10.00");  // equal to the maximum: no note
  // -3 lies below the new minimum of 0 and is raised to it.
  EXPECT_EQ(ValueOf(newPath, 33), "0");
  EXPECT_EQ(ValueOf(newPath, 120), "Hubachse links u");
  // A parameter found only in the new file keeps the value it has there.
  EXPECT_EQ(ValueOf(newPath, 70), "4");
}

TEST(ProjektKonverter, MergeOutcomes) {
  TempFolder dir;
  const std::string newPath = WriteDefinition(dir, "new.md", {{31, "5", "0", "10"}});
  const std::string samePath = WriteDefinition(dir, "same.md", {{31, "5", "0", "10"}});
  const std::string noTexts = WriteDefinition(dir, "notexts.md", {{31, "5", "0", "10"}}, nullptr);
  FakeHost host;
  CProjektKonverter converter(host, "d_", 0);
  std::vector<std::string> notes;
  EXPECT_EQ(converter.MergeMachineData(samePath, newPath, notes), 0);
  EXPECT_TRUE(notes.empty());  // nothing noted: the start entries go again

  // The heading stays in the notes when an error text follows it, unlike in the run without
  // changes.
  EXPECT_EQ(converter.MergeMachineData(dir / "missing.md", newPath, notes), -1);
  EXPECT_EQ(notes, (std::vector<std::string>{" ", "T16131" + newPath, "T16119" + dir / "missing.md"}));

  notes.clear();
  EXPECT_EQ(converter.MergeMachineData(samePath, dir / "absent.md", notes), -2);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.md"));  // never written

  // -4 comes from the old file's missing text file; its definition itself can be loaded.
  EXPECT_EQ(converter.MergeMachineData(noTexts, newPath, notes), -4);
  // An INI-disk conversion does not read the old file's texts.
  CProjektKonverter diskConverter(host, "d_", 1);
  notes.clear();
  EXPECT_EQ(diskConverter.MergeMachineData(noTexts, newPath, notes), 0);
  EXPECT_TRUE(notes.empty());
}

namespace {

// Old 4_14 and new 5_01 machine data of the x axis and two axes.
class ConvertRules : public ::testing::Test {
 protected:
  // An argument name joins file and parameter: o1105 is parameter 105 of the first old axis file,
  // ox206 is 206 of the old x file.
  void Write(double ox206, double o131, double o169, double o231, double o269, double o1105, double o2105) {
    // std::to_string writes six decimals, so 1 is stored as "1.000000". That lets the tests tell
    // an untouched value from a rewritten one, which reads "1". The temporary strings live until
    // the full expression ends, so their c_str() pointers hold while the files are written.
    auto n = [](double v) { return std::to_string(v); };
    oldFiles = {
        WriteDefinition(dir, "oldx.md",
                        {{205, "3"}, {206, n(ox206).c_str(), "0", "9"}, {225, "7"}, {226, "1", "0", "9"}},
                        nullptr),
        WriteDefinition(dir, "old1.md",
                        {{31, n(o131).c_str()}, {32, "150"}, {69, n(o169).c_str()}, {105, n(o1105).c_str()}},
                        nullptr),
        WriteDefinition(dir, "old2.md",
                        {{31, n(o231).c_str()}, {32, "250"}, {69, n(o269).c_str()}, {105, n(o2105).c_str()}},
                        nullptr)};
    // 415 and 416 start at 9, a value the tested rules do not produce, so an untouched parameter
    // can be recognised. The others start at 0.
    newFiles = {
        WriteDefinition(dir, "newx.md",
                        {{415, "9"}, {416, "9"}, {420, "0"}, {425, "0"}, {430, "0"}, {435, "0"}}, nullptr),
        WriteDefinition(dir, "new1.md", {{2, "0"}}, nullptr),
        WriteDefinition(dir, "new2.md", {{2, "0"}}, nullptr)};
  }
  TempFolder dir;
  FakeHost host;
  // Declared after host, which it is initialised with.
  CProjektKonverter converter{host, "d_", 1};
  CProjektKonverter::AxisFiles oldFiles, newFiles;
  std::vector<std::string> notes;
};

}  // namespace

TEST_F(ConvertRules, ModelOneAdaptsOldDataAndFillsNewParameters) {
  // In order: 206 is 2, axis 1 has 31 = 2 and 69 = 0, axis 2 has 31 = 1 and 69 = 1, and 105 is 1
  // and 2.
  Write(2, 2, 0, 1, 1, 1, 2);
  EXPECT_EQ(converter.ConvertMachineData(notes, 1, oldFiles, newFiles), 0);
  EXPECT_EQ(ValueOf(oldFiles.x, 205), "15");  // 206 was 2: +12
  // Value, minimum and maximum are joined into one text, so "000" means that each of them is 0.
  EXPECT_EQ(ValueOf(oldFiles.x, 206) + ValueOf(oldFiles.x, 206, "min") + ValueOf(oldFiles.x, 206, "max"),
            "000");
  EXPECT_EQ(ValueOf(oldFiles.x, 225), "7");  // 226 was 1: unchanged
  EXPECT_EQ(ValueOf(oldFiles.x, 226, "max"), "0");
  // The value copied to 425 is parameter 32 of axis 1, here 150.
  EXPECT_EQ(ValueOf(newFiles.x, 425), "150");  // O1 31 = 2 selects 425
  // Axis 2 has 31 = 1, which must select nothing under model 1.
  EXPECT_EQ(ValueOf(newFiles.x, 420), "0");
  EXPECT_EQ(ValueOf(oldFiles.axis1, 69), "1");  // was 0
  EXPECT_EQ(ValueOf(newFiles.axis1, 2), "0");
  EXPECT_EQ(ValueOf(newFiles.x, 415), "9");  // model 1 ignores 105 and axis 2
  EXPECT_EQ(ValueOf(newFiles.axis2, 2), "0");
  EXPECT_EQ(ValueOf(oldFiles.axis2, 69), std::to_string(1.0));  // untouched
  EXPECT_TRUE(notes.empty());
}

TEST_F(ConvertRules, ModelTwoRulesForSecondAxis) {
  struct Case {
    double o1105, o2105;
    const char* p415;
    const char* p416;
  };
  // When the second axis has 0 in 105, 415 takes the first axis's value and 416 becomes 1. When
  // only the first has 0, 415 takes the second's value and 416 becomes 2. So 0 and 2 give "2/2",
  // while 1 and 1 leave both at 9.
  for (const Case& c : {Case{0, 0, "0", "1"},
                        {1, 0, "1", "1"},
                        {2, 0, "2", "1"},
                        {0, 1, "1", "2"},
                        {0, 2, "2", "2"},
                        {1, 1, "9", "9"}}) {
    // All six files are written anew for each case, because a conversion changes them and the last
    // case needs 415 and 416 back at 9. The checks after the loop see the files of that last case.
    Write(1, 5, 3, 4, 3, c.o1105, c.o2105);
    EXPECT_EQ(converter.ConvertMachineData(notes, 2, oldFiles, newFiles), 0);
    EXPECT_EQ(ValueOf(newFiles.x, 415) + "/" + ValueOf(newFiles.x, 416), std::string(c.p415) + "/" + c.p416)
        << c.o1105 << " " << c.o2105;
  }
  EXPECT_EQ(ValueOf(oldFiles.x, 205), "3");    // 206 was 1
  // The copied 250 is parameter 32 of axis 2.
  EXPECT_EQ(ValueOf(newFiles.x, 435), "250");  // O2 31 = 4; O1 31 = 5 selects nothing
  EXPECT_EQ(ValueOf(newFiles.x, 420) + ValueOf(newFiles.x, 425) + ValueOf(newFiles.x, 430), "000");
  EXPECT_EQ(ValueOf(newFiles.axis1, 2), "1");  // O1 69 not 0
  EXPECT_EQ(ValueOf(newFiles.axis2, 2), "1");
  EXPECT_EQ(ValueOf(oldFiles.axis1, 69), std::to_string(3.0));  // untouched
}

TEST_F(ConvertRules, FailuresWriteNothing) {
  Write(2, 2, 0, 1, 1, 1, 2);
  // With 206 = 2 a successful run would change this file, so equal bytes prove that nothing was
  // saved before the failure.
  const std::string before = readBytes(oldFiles.x);
  WriteDefinition(dir, "old1.md", {{31, "2"}, {32, "150"}}, nullptr);  // 69 missing
  // The positive result is the number of the parameter that was not found.
  EXPECT_EQ(converter.ConvertMachineData(notes, 1, oldFiles, newFiles), 69);
  EXPECT_EQ(readBytes(oldFiles.x), before);

  CProjektKonverter::AxisFiles missing = newFiles;
  missing.axis1 = dir / "missing.md";
  // The old axis 1 file still lacks 69, yet the result is -4: the files are loaded before the
  // rules look for parameters.
  EXPECT_EQ(converter.ConvertMachineData(notes, 1, oldFiles, missing), -4);
  EXPECT_EQ(notes.back(), "T16119" + dir / "missing.md");
  EXPECT_EQ(readBytes(oldFiles.x), before);
}
