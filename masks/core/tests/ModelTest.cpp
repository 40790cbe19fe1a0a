// The window model: values, text resolution, text tables, lookups by window
// number and value checks.

#include <gtest/gtest.h>

#include "masks/core/tests/MaskTestSupport.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {
namespace {

TEST(VariantTest, ComparisonsNeverCrossTypes) {
  const CVariant five = CVariant::number(5), six = CVariant::number(6);
  const CVariant ab = CVariant::text("ab"), abc = CVariant::text("abc"), empty;
  EXPECT_TRUE(ab < abc);
  EXPECT_FALSE(ab == abc);
  EXPECT_TRUE(abc > ab);
  EXPECT_TRUE(five < six);
  EXPECT_TRUE(six > five);
  EXPECT_TRUE(five == CVariant::number(5));
  // A number against a string: only != holds.
  EXPECT_FALSE(five == ab);
  // Mixed types have no order at all: < and > both fail, so !(a < b) must not be read as a >= b.
  EXPECT_FALSE(five < ab);
  EXPECT_FALSE(five > ab);
  EXPECT_TRUE(five != ab);
  EXPECT_TRUE(empty == CVariant());
  EXPECT_FALSE(empty == five);
  // Bytes above 127 sort after ASCII.
  EXPECT_TRUE(CVariant::text("z") < CVariant::text("\xE4"));
}

TEST(VariantTest, TypeOnceSetOnlyChangesByClear) {
  CVariant v = CVariant::number(5);
  // A setter of the other type is ignored and converts nothing: the number stays 5.
  v.SetString("x");
  EXPECT_EQ(v.GetType(), CVariant::kNumber);
  EXPECT_EQ(v.GetDouble(), 5.0);
  CVariant s = CVariant::text("x");
  s.SetDouble(5);
  // Assign obeys the same rule, so after both calls s is still the text, and its numeric value
  // reads as 0.
  s.Assign(CVariant::number(7));
  EXPECT_EQ(s.GetString(), "x");
  EXPECT_EQ(s.GetDouble(), 0.0);
  s.Clear();
  s.SetDouble(2);
  EXPECT_EQ(s.GetDouble(), 2.0);
  CVariant e;
  e.Assign(CVariant::text("y"));
  EXPECT_EQ(e.GetString(), "y");
}

class ResolveTest : public ::testing::Test {
 protected:
  // Texts count from 1, so the first five fill 1 to 5, 6 to 9 are empty and Zehn is 10.
  void SetUp() override { texts.SetTexts({"Eins", "Zwei", "Drei", "Vier", "F_nf", "", "", "", "", "Zehn"}); }
  std::vector<CParamDefTabelle> tables = SampleTables();
  CTextTabelle texts;
  // The list is given pointers to tables and texts, so both are declared above it: members are
  // constructed in that order and destroyed in reverse.
  CFensterliste list{3, "/tmp/", tables.data(), &texts};
};

TEST_F(ResolveTest, PiecesResolveByTheirKind) {
  list.AddAllParameters(0, CParamDefTabelle());  // makes the maps
  struct Case {
    const char* text;
    bool params;
    const char* expected;
  } const cases[] = {
      {"TI_1@ @TI_10", false, "Eins Zehn"},
      {"TI_5", false, "F nf"},
      {"TI_77_x", false, "TI 77 x"},  // beyond the table: the piece itself
      {"TI_6", false, "TI 6"},        // an empty text does not resolve
      {"ti_1", false, "ti 1"},        // lower case is no reference
      {"12 0 T", true, "P12"},
      {"12 0 E", true, "mm"},
      {"12 0 T", false, "12 0 T"},
      {"12 0 X", true, "12 0 X"},
      {"99 0 T", true, "99 0 T"},             // unknown parameter
      {"@@TI_2@@@TI_3@", false, "ZweiDrei"},  // separators at the ends and doubled
      {"TI_2@TI_3", false, "ZweiDrei"},
  };
  // With the last argument false, resolving leaves panel 0's value map empty; the call with true
  // below enters parameter 12 there.
  for (const Case& c : cases) EXPECT_EQ(list.ResolveText(c.text, c.params, false), c.expected) << c.text;
  EXPECT_TRUE(list.GetValueMaps()->at(0).empty());
  list.ResolveText("12 0 T", true, true);
  EXPECT_EQ(list.GetValueMaps()->at(0).count(12), 1u);
}

TEST_F(ResolveTest, ExtractWordTakesTheFirstWordWithBlanksForUnderscores) {
  std::string_view rest;
  EXPECT_EQ(CFensterliste::ExtractWord(" \tab_c def", rest), "ab c");
  EXPECT_EQ(rest, " def");
  // Blanks and tabs alone give no word, and rest is then the whole input, not what follows the
  // skipped blanks.
  EXPECT_EQ(CFensterliste::ExtractWord(" \t ", rest), "");
  EXPECT_EQ(rest, " \t ");
}

TEST_F(ResolveTest, WindowLookupsAnswerWithTheFirstMatchOrTheirDefaults) {
  FensterEintrag& a = list.AddWindow();
  a.number = 4;
  a.colour = 0x123456;
  a.helpId = 7;
  a.title = "first";
  FensterEintrag& b = list.AddWindow();
  b.number = 4;
  b.colour = 0x654321;
  EXPECT_EQ(list.GetFensterFarbe(4), 0x123456u);
  EXPECT_EQ(list.GetFensterFarbe(5), 0xFFFFFFu);
  EXPECT_EQ(list.GetHilfeId(5), 0u);
  EXPECT_EQ(list.GetFensterName(5), nullptr);
  EXPECT_EQ(*list.GetFensterName(4), "first");
  EXPECT_EQ(list.GetFensterWert(5), nullptr);
  EXPECT_EQ(list.GetFensterRect(5).left, kDefaultPosition);
}

TEST_F(ResolveTest, CheckValueTestsDefinitionTypeAndLimitsInOrder) {
  EXPECT_EQ(list.CheckValue(99, 0, CVariant::number(1)), 101);
  // Panel numbers run from 0 to 2 here, so panel 3 has no table and gives the same answer as an
  // unknown parameter.
  EXPECT_EQ(list.CheckValue(1, 3, CVariant::number(1)), 101);
  EXPECT_EQ(list.CheckValue(1, 0, CVariant::text("1")), 39);
  EXPECT_EQ(list.CheckValue(30, 0, CVariant::number(1)), 39);
  // Parameter 30 has the limits 0 and 0, yet "abc" passes: the limits do not restrict a string
  // parameter.
  EXPECT_EQ(list.CheckValue(30, 0, CVariant::text("abc")), 0);
  // Limits are inclusive: 0 and 100 pass, 100.5 does not. Panel 1 runs from -10 to 10, so -11
  // fails there.
  EXPECT_EQ(list.CheckValue(1, 0, CVariant::number(0)), 0);
  EXPECT_EQ(list.CheckValue(1, 0, CVariant::number(100)), 0);
  EXPECT_EQ(list.CheckValue(1, 0, CVariant::number(100.5)), 100);
  EXPECT_EQ(list.CheckValue(1, 1, CVariant::number(-11)), 100);
}

TEST(TextTabelleTest, LoadsByExactNameAndFillsMissingKeys) {
  suite::testing::TempFolder dir("masks-txm");
  const std::string good =
      dir.put("e_fmdtxt.txm", "[Allgemein]\r\nName=e_fmdtxt.txm\r\nAnzP=3\r\n1=Eins\r\n3=Drei\r\n");
  const std::string bad = dir.put("e_other.txm", "[Allgemein]\r\nName=E_OTHER.TXM\r\nAnzP=1\r\n1=X\r\n");
  CTextTabelle t;
  // The Name entry differs from the file name in case alone, which is enough to refuse the file.
  EXPECT_EQ(t.Load(bad), 1);
  EXPECT_EQ(t.Load(dir / "missing.txm"), 1);
  EXPECT_EQ(t.count(), 0u);
  ASSERT_EQ(t.Load(good), 0);
  EXPECT_EQ(t.GetText(1), "Eins");
  // AnzP=3 promises three texts but key 2 is absent, so "Leer" takes its place.
  EXPECT_EQ(t.GetText(2), "Leer");
  EXPECT_EQ(t.GetText(3), "Drei");
  for (const char* ref : {"TI_0", "TI_-1", "TI_4", "ti_1", "XTI_1", "TI_"})
    EXPECT_EQ(t.LookupReference(ref), "") << ref;
  // The number ends at the first non-digit and may have a blank before it, so "3ab" gives 3.
  EXPECT_EQ(t.LookupReference("TI_3ab"), "Drei");
  EXPECT_EQ(t.LookupReference("TI_ 1"), "Eins");
}

}  // namespace
}  // namespace masks::testing
