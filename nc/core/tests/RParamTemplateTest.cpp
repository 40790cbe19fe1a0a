/*
 * Turns a name and a marker template into a parameter record, and picks a template by kind number,
 * checking the result field by field. The tests go from a template with every marker, to one with
 * none, to texts longer than their fields, and last to the choice of template. Each test builds
 * its own input, so they run in any order.
 */
#include "nc/core/NcRParamTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "nc/core/NcSyntaxDefinition.h"

namespace {

using nc::ParamDefFromTemplate;
using nc::RParamTemplateForKind;

TEST(RParamTemplate, MarkersGiveKindTypeAndDecimals) {
  // Each marker hands over what follows it: @T_3 gives number '3', @F_FL gives type FL, and @K_3
  // gives decimals '3', which also shapes the three value texts as 0.000.
  const auto r = ParamDefFromTemplate("R012", "R  @T_3 @F_FL @K_3 Weg");
  EXPECT_STREQ(r->idText, "R012");
  EXPECT_STREQ(r->text, "R012");
  EXPECT_EQ(r->paramNumber, 12);
  EXPECT_EQ(r->number, '3');
  EXPECT_STREQ(r->type, "FL");
  EXPECT_EQ(r->decimals, '3');
  EXPECT_STREQ(r->minText, "0.000");
  EXPECT_STREQ(r->maxText, "0.000");
  EXPECT_STREQ(r->value, "0.000");
  EXPECT_STREQ(r->controllerText, "................");
  EXPECT_EQ(r->access, '0');
  EXPECT_EQ(r->extraMark, '0');
  EXPECT_EQ(r->format, 'E');
  EXPECT_EQ(r->transferMark, '0') << "the take-over marks compiler-made records itself";
}

TEST(RParamTemplate, AbsentMarkersGiveDefaults) {
  const auto r = ParamDefFromTemplate("R100", "R  @ 0 Wert");
  EXPECT_EQ(r->number, '0');
  EXPECT_STREQ(r->type, "FL");
  EXPECT_EQ(r->decimals, '0');
  EXPECT_STREQ(r->value, "0");
  EXPECT_EQ(r->paramNumber, 100);
}

TEST(RParamTemplate, FileTextsNeverOverrunTheRecord) {
  // The number comes from the whole name, not from the ten characters kept: 0042 lies behind the
  // cut and still gives 42.
  const auto r = ParamDefFromTemplate("RPARAMETER_0042_WITH_A_LONG_NAME", "@K_x @F_S");
  EXPECT_STREQ(r->idText, "RPARAMETER") << "the first ten characters";
  EXPECT_EQ(r->paramNumber, 42);
  EXPECT_STREQ(r->type, "FL") << "a type needs two characters behind its marker";
  EXPECT_EQ(r->decimals, 'x');
  EXPECT_STREQ(r->value, "0") << "a decimals character that is no digit selects no precision";
}

TEST(RParamTemplate, KindOutsideTheTemplatesTakesTheFirst) {
  nc::NcSyntaxDefinition d;
  EXPECT_EQ(RParamTemplateForKind(d, 0), "") << "no templates at all";
  d.ncRParamDefault = {"first", "second"};
  const struct {
    int kind;
    const char* expected;
  } cases[] = {{0, "first"}, {1, "second"}, {2, "first"}, {-1, "first"}, {1000, "first"}};
  for (const auto& c : cases) EXPECT_EQ(RParamTemplateForKind(d, c.kind), c.expected) << c.kind;
}

}  // namespace
