// Values of a document: text forms, setters with their marks, entry checks,
// the action handlers, the lists and saving.
#include <gtest/gtest.h>

#include <cmath>

#include "masks/core/MDocConstants.h"
#include "masks/core/MaskValueText.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"

namespace masks::testing {
namespace {

// Hexadecimal and binary fields hold unsigned 32-bit numbers, so the tables test both sides of
// that range. 4294967295 still formats as 0xFFFFFFFF, while 4294967296 and -1 are refused.
TEST(MaskValueText, FormatsAndParsesTheThreeEditKinds) {
  struct Format {
    ControlKind kind;
    double number;
    int decimals;
    bool ok;
    const char* text;
  };
  const Format formats[] = {
      {ControlKind::HexEdit, 255, 0, true, "0x000000FF"},
      {ControlKind::HexEdit, 4294967295.0, 0, true, "0xFFFFFFFF"},
      {ControlKind::HexEdit, -1, 0, false, ""},
      {ControlKind::HexEdit, 4294967296.0, 0, false, ""},
      {ControlKind::BinEdit, 5, 0, true, "00000000 00000000 00000000 00000101"},
      {ControlKind::Edit, 9.5, 2, true, "9.50"},
      {ControlKind::Edit, 2, 0, true, "2"},
  };
  for (const Format& f : formats) {
    // Starts with other content to show that a refused number empties the text and does not leave
    // the old one standing.
    std::string text = "old";
    EXPECT_EQ(FormatMaskValue(f.kind, f.number, f.decimals, text), f.ok) << f.text;
    EXPECT_EQ(text, f.text);
  }
  struct Parse {
    ControlKind kind;
    const char* text;
    bool ok;
    double number;
  };
  // One digit more than 32 bits hold. The string is a named variable because the table below keeps
  // a pointer to its characters.
  const std::string digits33(33, '1');
  const Parse parses[] = {
      {ControlKind::HexEdit, "FF", true, 255},
      {ControlKind::HexEdit, "0xff", true, 255},
      {ControlKind::HexEdit, "-1", false, 0},
      {ControlKind::HexEdit, "-0", true, 0},
      {ControlKind::HexEdit, "100000000", false, 0},
      {ControlKind::HexEdit, "FG", false, 0},
      {ControlKind::BinEdit, "1 01", true, 5},
      {ControlKind::BinEdit, "1\t0 1", true, 5},
      {ControlKind::BinEdit, digits33.c_str(), false, 0},
      {ControlKind::BinEdit, "-0", true, 0},
      {ControlKind::BinEdit, "12", false, 0},
      {ControlKind::Edit, "7.5", true, 7.5},
      {ControlKind::Edit, "7.5x", false, 0},
      {ControlKind::Edit, "", false, 0},
      {ControlKind::HexEdit, "", false, 0},
      {ControlKind::ComboBox, "1", false, 0},
  };
  for (const Parse& p : parses) {
    // The number is compared for accepted texts alone, so the table's 0 in a refused row says
    // nothing about what the parser leaves here.
    double number = -99;
    EXPECT_EQ(ParseMaskValue(p.kind, p.text, number), p.ok) << p.text;
    if (p.ok) {
      EXPECT_EQ(number, p.number) << p.text;
    }
  }
}

// Opens the service masks without connecting, so these tests see the document's offline behaviour:
// marks are kept, but nothing is sent.
class ValuesTest : public DocFixture {
 protected:
  void SetUp() override {
    // When this fails, main_ stays null. gtest then skips the test body, so no test uses the null
    // view.
    ASSERT_NE(openService(), nullptr);
    main_ = docUi_.View(1);
  }
  std::string value(int number, int panel) {
    std::string text;
    doc_->GetValueText(number, panel, text);
    return text;
  }
  // The control of window n bound to a parameter.
  ControlEintrag& control(int window, int number, int panel) {
    // The reference leads into the document's own window list. A test that adds an event to the
    // control changes what the document does with it.
    for (ControlEintrag& c : *doc_->GetFensterliste()->GetFensterWert(window))
      if (c.param == number && c.panel == panel) return c;
    ADD_FAILURE() << "no control for " << number << "/" << panel;
    // Static, so that the reference returned after a failed search stays valid until the test has
    // ended.
    static ControlEintrag none;
    return none;
  }
  FakeView* main_ = nullptr;
};

TEST_F(ValuesTest, SettersKeepLimitsTypesAndMarks) {
  const std::string title = doc_->GetFensterliste()->FindWindow(1)->title;
  // Cycle time: 1 decimal, 0.5 .. 10.0, stored 2.0.
  EXPECT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(10.5)), ValueResult::kOutOfRange);
  EXPECT_EQ(value(3, 0), "2.0");
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(2.0)), 0);
  EXPECT_EQ(doc_->GetWindowFlags(1), 0);
  EXPECT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(10)), 0);
  EXPECT_EQ(value(3, 0), "10.0");
  EXPECT_EQ(main_->caption, title + " *");  // not connected: no " #"
  // Both flags are set although the caption shows " *" alone. The value still has to be sent, and
  // the window remembers that while there is no connection.
  EXPECT_EQ(doc_->GetWindowFlags(1), 3);
  EXPECT_TRUE(doc_->IsModified());

  // Extra decimals are accepted, and the value is kept in the parameter's own form: "10.000"
  // becomes "10.0".
  EXPECT_EQ(doc_->SetValueFromText(3, 0, "10.000"), 0);
  EXPECT_EQ(value(3, 0), "10.0");
  EXPECT_EQ(doc_->SetValueFromText(3, 0, "7.5"), 0);
  EXPECT_EQ(value(3, 0), "7.5");
  EXPECT_TRUE(doc_->RefreshRequested());

  // Display-only (number of axes) and the other refusals.
  EXPECT_EQ(doc_->SetValue(main_, 10, 0, CVariant::number(1)), ValueResult::kDisplayOnly);
  EXPECT_EQ(doc_->SetValueFromText(10, 0, "1"), ValueResult::kDisplayOnly);
  // Display-only parameters have a setter of their own. Each of the two text setters refuses the
  // parameters that belong to the other.
  EXPECT_EQ(doc_->SetDisplayValueFromText(10, 0, "1"), 0);
  EXPECT_EQ(value(10, 0), "1");
  EXPECT_EQ(doc_->SetDisplayValueFromText(3, 0, "1"), ValueResult::kNotDisplayOnly);
  EXPECT_EQ(doc_->SetValue(main_, 3, 0, CVariant::text("1")), ValueResult::kTypeMismatch);
  EXPECT_EQ(doc_->SetValue(main_, 4711, 0, CVariant::number(1)), ValueResult::kNoDefinition);
  // The parameter exists in panel 0, but number and panel together make the key, so panel 3 has no
  // definition for it.
  EXPECT_EQ(doc_->SetValue(main_, 3, 3, CVariant::number(1)), ValueResult::kNoDefinition);
  // A text longer than the value field is refused, never cut.
  EXPECT_EQ(doc_->SetValue(main_, 1, 0, CVariant::text(std::string(40, 'S'))), ValueResult::kOutOfRange);
  EXPECT_EQ(doc_->SetValue(main_, 1, 0, CVariant::text("Presse")), 0);
  EXPECT_EQ(value(1, 0), "Presse");
}

// Two kinds of refusal are told apart. A failed cross-check shows a message and returns 0, while a
// value out of range or unreadable text returns its code and opens an info box. Both leave the
// document's value unchanged.
TEST_F(ValuesTest, EnteredValuesAreCheckedThenTakenOrReported) {
  doc_->OpenWindow(12);  // axis 1 limits: 20 must stay above 21, 21 below 20
  FakeView* limits = docUi_.View(12);
  ASSERT_NE(limits, nullptr);
  const ControlEintrag& positive = control(12, 20, 1);

  // -10 lies within the range of the parameter itself. The check against the other limit, -5.000,
  // is what rejects it.
  limits->Type(positive.id, "-10");  // below the negative limit -5.000
  EXPECT_EQ(doc_->CommitEdit(*limits, positive.id), 0);
  EXPECT_EQ(sink_.shown.back(),
            (std::vector<int>{MdText::kCheckFailed, MdText::kEntered, MdText::kMustBeGreater}));
  EXPECT_EQ(value(20, 1), "1200.000");
  // The field goes back to the document's value, so the rejected -10 does not stay on the screen.
  EXPECT_EQ(limits->controls[positive.id].text, "1200.000");
  EXPECT_TRUE(docUi_.infos.empty());

  // The leading blank is accepted, and the field afterwards shows the value as the document
  // formats it.
  limits->Type(positive.id, " 1500");
  EXPECT_EQ(doc_->CommitEdit(*limits, positive.id), 0);
  EXPECT_EQ(value(20, 1), "1500.000");
  EXPECT_EQ(limits->controls[positive.id].text, "1500.000");
  EXPECT_FALSE(limits->controls[positive.id].modified);

  limits->Type(positive.id, "100000");  // above 99999.999
  EXPECT_EQ(doc_->CommitEdit(*limits, positive.id), ValueResult::kOutOfRange);
  ASSERT_EQ(docUi_.infos.size(), 1u);
  EXPECT_EQ(docUi_.infos[0].rows.size(), 3u);  // value, minimum, maximum
  // Compares the leading number; what follows it in the row is not fixed by the test.
  EXPECT_EQ(docUi_.infos[0].rows[2].second.substr(0, 9), "99999.999");
  EXPECT_EQ(limits->controls[positive.id].text, "1500.000");

  limits->Type(positive.id, "12x");
  EXPECT_EQ(doc_->CommitEdit(*limits, positive.id), ValueResult::kNotParsed);
  EXPECT_EQ(docUi_.infos.back().rows.front().second.substr(0, 3), "12x");

  // A field that was not typed in is left alone; Escape brings the old value back.
  EXPECT_EQ(doc_->CommitEdit(*limits, positive.id), 0);
  limits->Type(positive.id, "7");
  doc_->RevertEdit(*limits, positive.id);
  EXPECT_EQ(limits->controls[positive.id].text, "1500.000");
  EXPECT_FALSE(limits->controls[positive.id].modified);
}

TEST_F(ValuesTest, AValueCheckStopsAtTheFirstRejection) {
  ControlEintrag& c = control(1, 2, 0);
  EreignisEintrag check;
  check.code = Notify::EN_MDCHECK;
  int thirdRan = 0;
  AktionsEintrag pass, reject, third;
  // A check handler passes a value with 0. The -1 of the next one ends the chain, so the counter
  // in the third must stay at 0.
  pass.then.handler = [](CMDvw*, ControlEintrag&, int, int, double) { return 0; };
  reject.then.handler = [](CMDvw*, ControlEintrag&, int, int, double) { return -1; };
  third.then.handler = [&](CMDvw*, ControlEintrag&, int, int, double) { return ++thirdRan, 0; };
  check.actions = {pass, reject, third};
  // Appended to the control in the document's list, where CommitEdit finds it. A changed copy
  // would have no effect.
  c.events.push_back(check);
  main_->Type(c.id, "5");
  EXPECT_EQ(doc_->CommitEdit(*main_, c.id), 0);
  EXPECT_EQ(thirdRan, 0);
  // The rejected 5 was not taken, although CommitEdit returned 0.
  EXPECT_EQ(value(2, 0), "1");
}

// Bits are changed in the current value and the result goes through the usual limits: 3 with bit 4
// set is 7, and 7 with bit 1 cleared is 6. Setting 0x10000 would give 65542, which is refused, so
// the value stays at 6.
TEST_F(ValuesTest, HandlersSetBitsOpenWindowsAndStaySilentOffline) {
  doc_->OpenWindow(11);
  FakeView* regl = docUi_.View(11);
  ControlEintrag& c = control(11, 13, 1);  // dead band 0 .. 1000
  ASSERT_EQ(doc_->SetValue(regl, 13, 1, CVariant::number(3)), 0);
  doc_->SetzeBitMdatum(regl, c, 13, 1, 4, true);
  EXPECT_EQ(value(13, 1), "7");
  doc_->SetzeBitMdatum(regl, c, 13, 1, 1, false);
  EXPECT_EQ(value(13, 1), "6");
  doc_->SetzeBitMdatum(regl, c, 13, 1, 0x10000, true);  // 65542 is above 1000
  ASSERT_EQ(docUi_.infos.size(), 1u);
  EXPECT_EQ(docUi_.infos[0].rows[2].second.substr(0, 10), "0x00010006");

  const std::size_t views = doc_->Views().size();
  // The document has no window 77, so the call does nothing and the number of views stays the
  // same.
  doc_->FensterOeffnen(regl, 77);
  EXPECT_EQ(doc_->Views().size(), views);
  doc_->FensterOeffnen(regl, 1);
  // Window 1 is already open and is brought to the front; no second view is made.
  EXPECT_EQ(main_->activations, 1);
  doc_->FensterOeffnen(regl, 22);
  EXPECT_NE(docUi_.View(22), nullptr);

  // Offline, sending and fetching a known parameter show no message. An unknown number is still
  // reported, so a wrong mask definition is noticed without a controller.
  const std::size_t messages = sink_.shown.size();
  doc_->SendeWertMdatum(regl, c, 13, 1);
  doc_->HoleWertMdatum(regl, c, 13, 1);
  EXPECT_EQ(sink_.shown.size(), messages);
  doc_->SendeWertMdatum(regl, c, 4711, 1);
  EXPECT_TRUE(sink_.saw(MdText::kSendUndefined));
}

TEST_F(ValuesTest, DifferenceAndComparisonLists) {
  ASSERT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(4)), 0);
  // Mode 1 sets the file against the document, mode 2 adds the value read from the controller. The
  // compare list follows with 5 columns in mode 1 and 6 in mode 2.
  auto list = doc_->BuildDifferenceList(1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].fileValue, "2.0");
  EXPECT_EQ(list[0].documentValue, "4.0");
  // Mode 2 against the values read (here: as the files hold them).
  list = doc_->BuildDifferenceList(2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].controllerValue, "2.0");

  doc_->BuildCompareList(1);
  ASSERT_EQ(doc_->CompareLines().size(), 3u);
  EXPECT_EQ(doc_->CompareColumns().size(), 5u);
  // The difference stands at index 2, behind two lines of another kind.
  const std::string& line = doc_->CompareLines()[2];
  EXPECT_EQ(line.substr(line.size() - 4), "\t3\t-");  // number, panel 0 as "-"
  EXPECT_EQ(docUi_.View(kCompareListWindow)->selected, 0);
  doc_->BuildCompareList(2);
  EXPECT_EQ(doc_->CompareColumns().size(), 6u);
  EXPECT_NE(doc_->CompareLines()[0].find("KVX40"), std::string::npos);

  // A value that a combo entry names shows the entry's text.
  std::string text;
  EXPECT_TRUE(doc_->FindComboText(100, 0, "1", text));
  EXPECT_EQ(text, "English");
  // The entry is found by its text, not by its number, so "1.0" does not match "1".
  EXPECT_FALSE(doc_->FindComboText(100, 0, "1.0", text));

  // Going back to the file's value removes the row: the list compares values and does not go by
  // the change marks. The selection becomes -1 because there is nothing left to select.
  ASSERT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(2)), 0);
  doc_->BuildCompareList(1);
  EXPECT_EQ(doc_->CompareLines().size(), 1u);
  EXPECT_EQ(docUi_.View(kCompareListWindow)->selected, -1);

  ASSERT_EQ(doc_->SetValueFromText(11, 2, "30.00"), 0);
  // Starts as true, so that the expected false must have been written by the call.
  bool checked = true;
  EXPECT_TRUE(doc_->OnUpdateAxisComparison(checked));
  EXPECT_FALSE(checked);
  doc_->OnAxisComparison();
  ASSERT_NE(docUi_.View(kAxisCompareWindow), nullptr);
  ASSERT_EQ(doc_->AxisLines().size(), 3u);
  EXPECT_EQ(doc_->AxisLines()[2].substr(doc_->AxisLines()[2].size() - 3), "\t11");
  EXPECT_EQ(doc_->AxisColumns(), (std::vector<int>{250, 360, 470, 560}));
  // The same command closes the window again when it is open.
  doc_->OnAxisComparison();
  EXPECT_EQ(docUi_.View(kAxisCompareWindow), nullptr);
}

TEST_F(ValuesTest, AFailedSaveKeepsTheDocumentAndItsEdits) {
  ASSERT_EQ(doc_->SetValue(main_, 3, 0, CVariant::number(4)), 0);
  ASSERT_EQ(doc_->SetValueFromText(11, 1, "20.00"), 0);
  ASSERT_EQ(doc_->SetValueFromText(11, 2, "30.00"), 0);
  // Panel 1's file cannot be replaced: saving stops there.
  const std::string axis1 = suite::testing::readBytes(file("1k4.md"));
  platform::fs::removeFile(file("1k4.md"));
  platform::fs::makeFolder(file("1k4.md"));
  const std::string before = suite::testing::readBytes(file("2k4.md"));
  // The panels are saved in order. Panel 1 fails, so panel 2's file keeps its old bytes although
  // 30.00 was waiting for it.
  EXPECT_EQ(doc_->SaveTables(), ValueResult::kSaveFailed);
  EXPECT_TRUE(sink_.saw(MdText::kSaveFailed));
  EXPECT_EQ(suite::testing::readBytes(file("2k4.md")), before);
  EXPECT_TRUE(doc_->IsModified());

  // Closing the last frame: Yes saves, fails, and the document stays open.
  EXPECT_FALSE(doc_->CanCloseFrame(*main_));
  EXPECT_TRUE(doc_->IsModified());
  // The project closes: the question comes again until No discards.
  sink_.answers = {project::model::kAnswerYes, project::model::kAnswerNo};
  doc_->SaveModifiedUntilDone();
  // One question came from closing the frame and two from the project: Yes, which fails again, and
  // then No.
  EXPECT_EQ(sink_.count(MdText::kSaveQuestion), 3);
  EXPECT_FALSE(doc_->IsModified());

  // Saved once the file can be written: the marks go.
  platform::fs::removeFolder(file("1k4.md"));
  suite::testing::writeBytes(file("1k4.md"), axis1);
  // A new edit is needed, because the answer No has left the document unmodified and without
  // anything to save.
  ASSERT_EQ(doc_->SetValueFromText(11, 1, "21.00"), 0);
  doc_->OnSave();
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_NE(suite::testing::readBytes(file("1k4.md")).find("21.00"), std::string::npos);
}

}  // namespace
}  // namespace masks::testing
