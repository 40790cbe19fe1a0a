// The compiler's definitions taken over into a program's definition table.
#include "nc/core/NcDefinitionTakeOver.h"

#include <gtest/gtest.h>

#include <cstring>

#include "nc/core/NcCompileResult.h"
#include "nc/core/NcRParamTemplate.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "platform/testing/TempFolder.h"
#include "records/CParamDefTabelle.h"

namespace nc {
namespace {

// The table is kept between calls, so a test can play several compiles in a row and see what each
// take-over changes.
class DefinitionTakeOverTest : public ::testing::Test {
 protected:
  // The position in this list is the kind: kind 1 takes the second template. Kinds from 3 up have
  // none.
  DefinitionTakeOverTest() { syntax.ncRParamDefault = {"R  @T_0 Wert", "R  @T_1 @K_2 Weg", "R  @T_2 Zeit"}; }

  // The map is cleared first because each compile names its whole set; a name left over from the
  // last one would look as if it were still in use.
  void compilerFound(const std::string& defString) {
    syntax.crossReference().ClearDefinitions();
    ReadRParamDefString(defString, syntax.crossReference());
  }
  // Built from the first template without the compiler's mark, which is what later protects the
  // record from removal.
  void addByHand(int number) {
    auto record = ParamDefFromTemplate("R" + std::to_string(number), syntax.ncRParamDefault[0]);
    ASSERT_GE(table.Add(record.get(), number, nullptr), 0);
  }
  int takeOver() {
    return TakeOverDefinitions(syntax, table, [this](const std::string& n) { failed.push_back(n); });
  }

  NcSyntaxDefinition syntax;
  CParamDefTabelle table;
  std::vector<std::string> failed;
};

TEST_F(DefinitionTakeOverTest, NewDefinitionsComeFromTheirKindsTemplate) {
  compilerFound("2 V3 R012 1 R100 2 ");
  EXPECT_EQ(takeOver(), TakeOver::kAdded);
  ASSERT_NE(table.Find(12), nullptr);
  // The kind is stored as a character, not as a number. The record is found under the plain
  // number, so R012 is 12.
  EXPECT_EQ(table.Find(12)->number, '1');
  EXPECT_STREQ(table.Find(12)->value, "0.00");
  EXPECT_EQ(table.Find(12)->transferMark, kMadeByCompiler);
  EXPECT_EQ(table.Find(100)->number, '2');
  EXPECT_EQ(takeOver(), TakeOver::kUnchanged) << "a second take-over of the same definitions";
}

TEST_F(DefinitionTakeOverTest, AKindChangeRebuildsTheRecord) {
  compilerFound("1 V3 R012 1");
  takeOver();
  compilerFound("1 V3 R012 2");
  EXPECT_EQ(takeOver(), TakeOver::kKindChanged);
  EXPECT_EQ(table.Find(12)->number, '2');
  EXPECT_EQ(table.Find(12)->transferMark, kMadeByCompiler);
  // Kind 0 says nothing about the kind, so the record made with kind 2 is left alone.
  compilerFound("1 V3 R012 0");
  EXPECT_EQ(takeOver(), TakeOver::kUnchanged) << "kind 0 keeps the record's kind";
}

// R012 carries the compiler's mark and is no longer named, so it goes. R007 is not named either
// but has no mark, so it stays.
TEST_F(DefinitionTakeOverTest, OnlyCompilerMadeDefinitionsGoWhenTheProgramDropsThem) {
  addByHand(7);
  compilerFound("2 V3 R012 1 R100 2");
  takeOver();
  compilerFound("1 V3 R100 2");
  EXPECT_EQ(takeOver(), TakeOver::kRemovedOnly);
  EXPECT_EQ(table.Find(12), nullptr);
  EXPECT_NE(table.Find(100), nullptr);
  EXPECT_NE(table.Find(7), nullptr) << "a definition entered by hand stays";
  // Indices start at 0: the two records left are 7 and 100.
  EXPECT_EQ(table.GetLastIndex(), 1);

  // What the compile reads back from the parameter file keeps the marks.
  suite::testing::TempFolder dir("nc-takeover");
  ASSERT_EQ(table.Save(dir / "p.fhr"), 0);
  CParamDefTabelle again;
  ASSERT_EQ(again.Load(dir / "p.fhr"), 0);
  EXPECT_EQ(again.Find(7)->transferMark, '0');
  EXPECT_EQ(again.Find(100)->transferMark, kMadeByCompiler);
}

// The new record gets kind '0' from the first template, which does not match the 9 in the map. If
// that counted as a kind change, every take-over would rebuild the record and wipe out the text
// entered here.
TEST_F(DefinitionTakeOverTest, AKindWithoutATemplateNeverRemakesAnExistingRecord) {
  compilerFound("1 V3 R005 9");
  EXPECT_EQ(takeOver(), TakeOver::kAdded);
  EXPECT_EQ(table.Find(5)->number, '0') << "a new definition takes the first template";
  std::strcpy(table.Find(5)->text, "Startposition");
  EXPECT_EQ(takeOver(), TakeOver::kUnchanged);
  EXPECT_STREQ(table.Find(5)->text, "Startposition") << "what was entered stays";
  EXPECT_TRUE(failed.empty());
}

}  // namespace
}  // namespace nc
