// The R-parameter definition editor's rules on a small working table:
// applying with its checks, the change flags, the kind change, deleting and
// adding definitions within the syntax definition's number range.
#include <gtest/gtest.h>

#include <cstring>

#include "nc/core/NcSyntaxDefinition.h"
#include "nc/core/RParamDefConstants.h"
#include "nc/core/RParamDefEditor.h"
#include "nc/core/RParamEntries.h"
#include "records/CParamDefTabelle.h"
#include "project/model/Messages.h"

namespace nc {
namespace {

namespace Bit = rparam::Bit;

// Takes the place of the message sink while it lives and puts the previous one back at the end.
// Each message is recorded by its ids and answered with whatever the test has put into answer, so
// a test must set that before the call that asks.
class ScriptedSink : public project::model::MessageSink {
 public:
  ScriptedSink() { previous_ = project::model::setMessageSink(this); }
  ~ScriptedSink() override { project::model::setMessageSink(previous_); }
  int show(const project::model::Message& m) override {
    for (int id : m.ids()) shown.push_back(id);
    return answer;
  }
  std::string text(int id) override { return std::to_string(id); }
  std::vector<int> shown;
  int answer = project::model::kAnswerOk;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
// longer texts are cut.
void set(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

// Every test starts with R1 and R3, which leaves number 2 free, and with a syntax definition that
// allows 1 to 999 and offers kinds 0 and 1.
class RParamDefEditorTest : public ::testing::Test {
 protected:
  RParamDefEditorTest() {
    // R1 hand-made with two decimals, R3 compiler-made and display-only.
    add(1, "Start", '2', '0');
    add(3, "Speed", '3', '1');
    table.Find(3)->access = '2';
    syntax.ncRParamNrBereich = "R @W1 999";
    syntax.ncRParamDefault = {"00 Position   @T_0@F_FL@K_3", "01 Counter    @T_1@F_FL@K_0", "0E"};
  }
  // The record must be in the table before Find can hand out the pointer that is filled here. A
  // mark of '0' means hand-made, '1' made by the compiler. Limits and value are written with two
  // decimals whatever decimals says.
  void add(int number, const char* text, char decimals, char mark) {
    table.Add(nullptr, number, nullptr);
    ParamDefEintrag& r = *table.Find(number);
    set(r.text, sizeof r.text, text);
    set(r.controllerText, sizeof r.controllerText, "R...............");
    set(r.group, sizeof r.group, "01");
    r.decimals = decimals;
    set(r.minText, sizeof r.minText, "-10.00");
    set(r.maxText, sizeof r.maxText, "10.00");
    set(r.value, sizeof r.value, "1.00");
    r.transferMark = mark;
  }
  // Joins the texts and one-character marks into one string, so that a single comparison shows
  // whether a record was touched. The decimals and the parameter number are not in it.
  std::string snapshot(int number) {
    const ParamDefEintrag& r = *table.Find(number);
    return std::string(r.text) + "|" + r.minText + "|" + r.maxText + "|" + r.value + "|" + r.group + "|" +
           static_cast<char>(r.number) + static_cast<char>(r.format) + r.transferMark + r.access +
           r.extraMark;
  }

  ScriptedSink sink;
  CParamDefTabelle table;
  NcSyntaxDefinition syntax;
};

// Only minimum and group are marked as changed, yet bad maxima and values are refused too, so the
// check covers fields that were not marked. In the first case the value 3 is also outside, but the
// crossed limits are reported first. 2147483.648 is refused because a thousand times that is
// 2147483648, one more than a signed 32-bit number holds.
TEST_F(RParamDefEditorTest, ApplyChecksTheEntriesAndStoresNothingOnARefusal) {
  const struct {
    const char* name;
    const char *minimum, *maximum, *value, *group;
    int result;
    int message;  // 0: none
    RParamField failed;
  } cases[] = {
      {"minimum above maximum", "5", "1", "3", "1", rparam::ApplyResult::kMinAboveMax, 6010,
       RParamField::kMinimum},
      {"value outside", "0", "1", "2", "1", rparam::ApplyResult::kValueOutside, 6009, RParamField::kValue},
      {"letters in a number", "1x", "9", "3", "1", rparam::ApplyResult::kBadEntry, 6007,
       RParamField::kMinimum},
      {"empty value", "0", "9", "", "1", rparam::ApplyResult::kBadEntry, 6007, RParamField::kValue},
      {"number beyond the range", "0", "2147483.648", "1", "1", rparam::ApplyResult::kBadEntry, 6007,
       RParamField::kMaximum},
      {"group of three digits", "0", "9", "1", "100", rparam::ApplyResult::kBadEntry, 6004,
       RParamField::kGroup},
      {"group with letters", "0", "9", "1", "a", rparam::ApplyResult::kBadEntry, 6004, RParamField::kGroup},
  };
  for (const auto& c : cases) {
    // A new editor for each case, as a refusal leaves its change mask set.
    RParamDefEditor editor(table, syntax);
    editor.Start(1);
    const std::string before = snapshot(1);
    RParamDefFields f = editor.Fields();
    f.minimum = c.minimum, f.maximum = c.maximum, f.value = c.value, f.group = c.group;
    editor.MarkChanged(Bit::kMinimum | Bit::kGroup);
    sink.shown.clear();
    RParamField failed = RParamField::kNone;
    EXPECT_EQ(editor.Apply(f, failed), c.result) << c.name;
    EXPECT_EQ(failed, c.failed) << c.name;
    EXPECT_EQ(sink.shown, std::vector<int>{c.message}) << c.name;
    EXPECT_EQ(snapshot(1), before) << c.name;
    EXPECT_FALSE(editor.AnythingChanged()) << c.name;
    EXPECT_NE(editor.ChangeMask(), 0) << c.name;  // still pending: the dialog stays
  }
}

TEST_F(RParamDefEditorTest, NumbersAreCutToTheDecimalsAndSetTheWidth) {
  const struct {
    char decimals;
    const char *value, *stored;
    char width;
  } cases[] = {{'2', "2.3456", "2.34", '6'}, {'2', "-2.3456", "-2.34", '6'}, {'2', "1.15", "1.15", '6'},
               {'0', "9.99", "9", '3'},      {'3', "0.0004", "0.000", '7'},  {'2', "-0.004", "0.00", '6'}};
  for (const auto& c : cases) {
    table.Find(1)->decimals = c.decimals;
    RParamDefEditor editor(table, syntax);
    editor.Start(1);
    RParamDefFields f = editor.Fields();
    // The record keeps what the previous case stored, so the limits are entered afresh each time.
    f.minimum = "-10", f.maximum = "10", f.value = c.value;
    editor.MarkChanged(Bit::kValue);
    RParamField failed;
    ASSERT_EQ(editor.Apply(f, failed), rparam::ApplyResult::kApplied) << c.value;
    const ParamDefEintrag& r = *table.Find(1);
    EXPECT_STREQ(r.value, c.stored) << c.value;
    EXPECT_EQ(r.format, c.width) << c.value;  // the longer of "-10.00" and "10.00"
  }
  // Ten characters and more count on from 'A'.
  EXPECT_EQ(WidthCharacter(9), '9');
  EXPECT_EQ(WidthCharacter(10), 'A');
  EXPECT_EQ(WidthCharacter(15), 'F');
}

// 2147483.647 still passes the number range, but nine decimals make it 7 + 1 + 9 = 17 characters,
// one too many. That is a result of its own, kTooLong, and the record stays as it was.
TEST_F(RParamDefEditorTest, ANumberThatWouldNotFitItsSixteenCharactersIsRefused) {
  table.Find(1)->decimals = '9';
  RParamDefEditor editor(table, syntax);
  editor.Start(1);
  const std::string before = snapshot(1);
  RParamDefFields f = editor.Fields();
  f.maximum = "2147483.647";
  editor.MarkChanged(Bit::kMaximum);
  RParamField failed;
  EXPECT_EQ(editor.Apply(f, failed), rparam::ApplyResult::kTooLong);
  EXPECT_EQ(failed, RParamField::kMaximum);
  EXPECT_EQ(snapshot(1), before);
}

// The flags follow the marked bits and not a comparison of contents: the "value" case enters the
// value it already has and still counts as a change of values. Only the group bit asks for
// regrouping. Each case has its own editor but works on the record the one before left behind.
TEST_F(RParamDefEditorTest, WhatChangedDecidesTheFlags) {
  const struct {
    const char* name;
    int bits;
    const char* text;
    const char* group;
    bool values, anything, regroup;
  } cases[] = {{"text only", Bit::kText, "Startpunkt", "1", false, true, false},
               {"value", Bit::kValue, "Start", "1", true, true, false},
               {"group", Bit::kGroup, "Start", "2", false, true, true},
               {"nothing", 0, "Other", "1", false, false, false}};
  for (const auto& c : cases) {
    RParamDefEditor editor(table, syntax);
    editor.Start(1);
    RParamDefFields f = editor.Fields();
    f.text = c.text, f.group = c.group;
    editor.MarkChanged(c.bits);
    RParamField failed;
    ASSERT_EQ(editor.Apply(f, failed), rparam::ApplyResult::kApplied) << c.name;
    EXPECT_EQ(editor.ValuesChanged(), c.values) << c.name;
    EXPECT_EQ(editor.AnythingChanged(), c.anything) << c.name;
    EXPECT_EQ(editor.RegroupNeeded(), c.regroup) << c.name;
    EXPECT_EQ(editor.ChangeMask(), 0) << c.name;
  }
  // The first case stored "Startpunkt", and the later ones that put "Start" back marked only value
  // or group: one mark is enough for the text to be stored too. The last case has no mark, so
  // neither "Other" nor group 1 arrives.
  EXPECT_STREQ(table.Find(1)->text, "Start");  // an apply without changes stores nothing
  EXPECT_STREQ(table.Find(1)->group, "02");
}

// Only the second switch is marked, and it ends up in extraMark. Applying must not reset the
// display-only access, nor turn a compiler-made definition into a hand-made one by rewriting its
// transferMark.
TEST_F(RParamDefEditorTest, SwitchesAndTheCompilerMarkKeepWhatTheyHeld) {
  RParamDefEditor editor(table, syntax);
  editor.Start(3);
  EXPECT_FALSE(editor.HandMade());
  EXPECT_TRUE(editor.Fields().firstSwitch);  // '2': display only
  RParamDefFields f = editor.Fields();
  f.secondSwitch = true;
  editor.MarkChanged(Bit::kSecondSwitch);
  RParamField failed;
  ASSERT_EQ(editor.Apply(f, failed), rparam::ApplyResult::kApplied);
  const ParamDefEintrag& r = *table.Find(3);
  EXPECT_EQ(r.access, '2');
  EXPECT_EQ(r.extraMark, '1');
  EXPECT_EQ(r.transferMark, '1');
}

// Settle asks with 6008. Yes runs the same apply as the button would, and since 5 is above 1 that
// adds 6010 and returns false, which keeps the caller where it is. No returns true and leaves the
// table alone.
TEST_F(RParamDefEditorTest, PendingChangesAreAppliedOrDroppedByTheAnswer) {
  RParamDefEditor editor(table, syntax);
  editor.Start(-1);
  RParamDefFields f = editor.Fields();
  f.minimum = "5", f.maximum = "1";
  editor.MarkChanged(Bit::kMinimum);
  RParamField failed;
  sink.answer = project::model::kAnswerYes;  // applies, and the check fails: stay
  EXPECT_FALSE(editor.Settle(f, failed));
  EXPECT_EQ(sink.shown, (std::vector<int>{6008, 6010}));
  sink.answer = project::model::kAnswerNo;  // drops the changes
  EXPECT_TRUE(editor.Settle(f, failed));
  EXPECT_EQ(editor.ChangeMask(), 0);
  // The fields show the table's numbers without needless zeros: "-10.00" is offered as "-10".
  EXPECT_EQ(editor.Fields().minimum, "-10");
  EXPECT_STREQ(table.Find(1)->minText, "-10.00");
}

// A new kind lives in the editor alone until it is applied. The text is made anew from letter and
// number, so "Start" gives way to "R1".
TEST_F(RParamDefEditorTest, AKindChangeIsBuiltFromItsTemplateAndStoredOnlyWhenApplied) {
  RParamDefEditor editor(table, syntax);
  editor.Start(1);
  const std::string before = snapshot(1);
  EXPECT_FALSE(editor.ChangeKind(0));  // the kind it has
  ASSERT_TRUE(editor.ChangeKind(1));
  EXPECT_EQ(editor.Fields().text, "R1");
  EXPECT_EQ(editor.Fields().kind, 1);
  EXPECT_TRUE(editor.HandMade());
  EXPECT_EQ(snapshot(1), before);  // pending
  sink.answer = project::model::kAnswerNo;
  RParamField failed;
  EXPECT_TRUE(editor.Settle(editor.Fields(), failed));
  EXPECT_EQ(snapshot(1), before);

  // True only because the No above also took the kind back to 0; asking for the present kind
  // returns false.
  ASSERT_TRUE(editor.ChangeKind(1));
  ASSERT_EQ(editor.Apply(editor.Fields(), failed), rparam::ApplyResult::kApplied);
  const ParamDefEintrag& r = *table.Find(1);
  EXPECT_EQ(r.number, '1');
  EXPECT_EQ(r.decimals, '0');  // the counter template's
  EXPECT_EQ(r.transferMark, '0');
  EXPECT_EQ(r.paramNumber, 1);
  EXPECT_TRUE(editor.ValuesChanged());
}

// The question 6003 comes before each delete, also the one that is cancelled and the one for the
// last definition. After kLast the table is empty and there is no current definition to go on
// with.
TEST_F(RParamDefEditorTest, DeletingAsksAndTheLastDefinitionEndsTheEditor) {
  RParamDefEditor editor(table, syntax);
  editor.Start(3);
  sink.answer = project::model::kAnswerCancel;
  EXPECT_EQ(editor.Delete(), rparam::DeleteResult::kKept);
  EXPECT_EQ(editor.Count(), 2);
  sink.answer = project::model::kAnswerOk;
  EXPECT_EQ(editor.Delete(), rparam::DeleteResult::kDeleted);
  EXPECT_EQ(editor.CurrentNumber(), 1);  // clamped to the last one left
  EXPECT_TRUE(editor.RegroupNeeded());
  EXPECT_TRUE(editor.AnythingChanged());
  EXPECT_EQ(editor.Delete(), rparam::DeleteResult::kLast);
  EXPECT_TRUE(editor.Empty());
  EXPECT_EQ(sink.shown, (std::vector<int>{6003, 6003, 6003}));
}

// The range text gives the letter and, behind @W, the lowest and highest number. A number outside
// is refused without a message, one already taken with 6006. Without @W, without limits, or with
// the lower limit above the upper, as in "@W9 1", there is no range and nothing can be added. The
// letter also names the new entry: P and 7 make "P7".
TEST_F(RParamDefEditorTest, NewNumbersComeFromTheRangeAndMustBeFree) {
  const struct {
    const char* range;
    long number;
    int result;
    std::vector<int> messages;
  } cases[] = {{"R @W1 999", 0, rparam::NewResult::kOutside, {}},
               {"R @W1 999", 1000, rparam::NewResult::kOutside, {}},
               {"R @W1 999", 3, rparam::NewResult::kExists, {6006}},
               {"0-999", 5, rparam::NewResult::kNoRange, {}},
               {"R @W9 1", 5, rparam::NewResult::kNoRange, {}},
               {"R @W", 5, rparam::NewResult::kNoRange, {}},
               {"P @W1 999", 7, rparam::NewResult::kAdded, {}}};
  for (const auto& c : cases) {
    syntax.ncRParamNrBereich = c.range;
    RParamDefEditor editor(table, syntax);
    editor.Start(-1);
    sink.shown.clear();
    EXPECT_EQ(editor.New(c.number), c.result) << c.range << " " << c.number;
    EXPECT_EQ(sink.shown, c.messages) << c.range << " " << c.number;
    // A refused number must not count as a change.
    EXPECT_EQ(editor.AnythingChanged(), c.result == rparam::NewResult::kAdded) << c.range << " " << c.number;
  }
  const ParamDefEintrag* added = table.Find(7);
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->text, "P7");
  EXPECT_EQ(added->transferMark, '0');  // hand-made
  EXPECT_EQ(table.GetKeyList(), (std::vector<std::uint16_t>{1, 3, 7}));
}

// Numbers are right-aligned to three places, hence the two blanks in front of 1 and 3.
TEST_F(RParamDefEditorTest, TheListShowsNumberAndIdentifierInFileOrder) {
  set(table.Find(1)->idText, sizeof table.Find(1)->idText, "R");
  set(table.Find(3)->idText, sizeof table.Find(3)->idText, "R");
  RParamDefEditor editor(table, syntax);
  EXPECT_EQ(editor.ListLines(), (std::vector<std::string>{"  1 : R", "  3 : R"}));
}

// Blanks around a number are allowed, but anything left over behind it refuses the whole entry, so
// "12x" does not count as 12. "1e3" is a real number only. "nan" needs refusing explicitly if
// strtod does the reading, since that accepts it.
TEST(RParamEntries, EntriesReadOnlyAsWholeNumbers) {
  const struct {
    const char* text;
    bool whole, real;
  } cases[] = {{" 12 ", true, true}, {"-3", true, true},    {"12x", false, false}, {"", false, false},
               {"1.5", false, true}, {"abc", false, false}, {"1e3", false, true},  {"nan", false, false}};
  for (const auto& c : cases) {
    long l = 0;
    double d = 0;
    EXPECT_EQ(ReadWholeNumber(c.text, l), c.whole) << c.text;
    EXPECT_EQ(ReadRealNumber(c.text, d), c.real) << c.text;
  }
}

}  // namespace
}  // namespace nc
