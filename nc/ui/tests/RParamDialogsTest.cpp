// The R-parameter definition dialogs, offscreen and laid out from the German
// library: refusals that keep the dialog and the definition as they were,
// numbers cut to their decimals, deleting the only definition, the number
// prompt's range, and the editor command on the demo program whose changes
// reach the parameter and text files when the document is saved.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <filesystem>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcKommHost.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CRParamDefDlg.h"
#include "nc/ui/CRParamListDlg.h"
#include "nc/ui/CRParamNrDlg.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/RParamDefCommands.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "records/CParamDefTabelle.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectEnvironment.h"

namespace nc::ui {
namespace {

// Answers every message with the value a test puts in `answer`, so one test can say Yes to a
// question and No to the next. A message with several ids adds one entry to `shown` for each of
// them, in order.
class ScriptedSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& m) override {
    for (int id : m.ids()) shown.push_back(id);
    return answer;
  }
  // Builds the text from the id alone, so an expectation such as "text 6013" does not depend on
  // the wording in the loaded library.
  std::string text(int id) override { return "text " + std::to_string(id); }
  std::vector<int> shown;
  int answer = project::model::kAnswerOk;
};

// Needs a size of at least 1. Text longer than the field is cut to size - 1 characters, and the
// last byte is set separately because strncpy writes no terminator when the source fills its
// limit.
void set(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

class RParamDialogsTest : public ::testing::Test {
 protected:
  // The resource library and the message sink are registered as pointers to members of this
  // fixture, so the destructor has to withdraw both before those members are destroyed.
  RParamDialogsTest() {
    platform::setProgramFolder(SUITE_PROG_DIR);
    EXPECT_TRUE(library.load("d_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    project::model::setMessageSink(&sink);
    syntax.ncRParamNrBereich = "R @W1 999";
    // The first two entries carry the same kind names, in the same order, as the list open() hands
    // to the dialog.
    syntax.ncRParamDefault = {"00 Wert   @T_0@F_FL@K_3", "01 Zähler   @T_1@F_FL@K_0", "0E"};
  }
  ~RParamDialogsTest() override {
    // A hook may hold references to locals of its test, as the one with `typed` does, so it must
    // not outlive that test.
    platform::ui::setModalHook({});
    project::model::setMessageSink(nullptr);
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
  }
  // A definition with limits -10 .. 10, value 1 and the given decimals and compiler mark.
  void add(int number, char decimals, char mark) {
    // The entry is added first and then filled in place through Find, whose result is dereferenced
    // unchecked; the number must therefore be one the table accepts.
    table.Add(nullptr, number, nullptr);
    ParamDefEintrag& r = *table.Find(number);
    set(r.text, sizeof r.text, "Weg");
    set(r.group, sizeof r.group, "01");
    // Both settings are characters: '2' stands for two decimals, not the integer 2.
    r.decimals = decimals;
    set(r.minText, sizeof r.minText, "-10.00");
    set(r.maxText, sizeof r.maxText, "10.00");
    set(r.value, sizeof r.value, "1.00");
    r.transferMark = mark;
  }
  // The dialog works on the fixture's own table, which is why the tests can read applied changes
  // back through table.Find. With start -1 no definition is named, and a table of one entry opens
  // on that entry.
  void open(CRParamDefDlg& dialog, int start = -1) { dialog.SetUp(start, table, syntax, {"Wert", "Zähler"}); }
  // QLineEdit does not check text from setText against a validator, so even entries a user could
  // not type reach the dialog's own checks.
  static void type(platform::ui::ResourceDialog& d, std::uint32_t id, const char* text) {
    d.controlAs<QLineEdit>(id)->setText(QString::fromUtf8(text));
  }
  // click() does nothing on a disabled button but does work on a hidden one, so visibility has to
  // be checked separately.
  static void press(platform::ui::ResourceDialog& d, std::uint32_t id) {
    d.controlAs<QPushButton>(id)->click();
  }

  // Members are constructed in the order of their declaration. Standing first, this one creates
  // the application before the other members and before any widget of a test.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  platform::res::ResourceLibrary library;
  ScriptedSink sink;
  CParamDefTabelle table;
  NcSyntaxDefinition syntax;
};

// All cases share one table entry, with limits -10 to 10 and value 1. Each case relies on the
// refusal before it having left that entry untouched.
TEST_F(RParamDialogsTest, RefusedEntriesKeepTheDialogAndTheDefinition) {
  add(1, '2', '0');
  const struct {
    const char* name;
    std::uint32_t field;
    const char* text;
    int message;
  } cases[] = {{"minimum above maximum", RParamId::kMinimum, "20", 6010},
               {"value outside the limits", RParamId::kValue, "11", 6009},
               {"letters in a number", RParamId::kMaximum, "zehn", 6007},
               {"group out of range", RParamId::kGroup, "123", 6004}};
  for (const auto& c : cases) {
    CRParamDefDlg dialog;
    open(dialog);
    // A dialog that was never shown reports isVisible() as false, so without this the check that
    // it stays open would fail.
    dialog.show();
    type(dialog, c.field, c.text);
    sink.shown.clear();
    sink.answer = project::model::kAnswerYes;  // apply the pending change on OK
    press(dialog, 1);
    // The question about the pending change comes first. Its Yes starts the checks, and the
    // refusal follows: a minimum of 20 against the maximum of 10 gives 6008, then 6010.
    EXPECT_EQ(sink.shown, (std::vector<int>{6008, c.message})) << c.name;
    EXPECT_TRUE(dialog.isVisible()) << c.name;
    EXPECT_STREQ(table.Find(1)->minText, "-10.00") << c.name;
    EXPECT_STREQ(table.Find(1)->maxText, "10.00") << c.name;
    EXPECT_STREQ(table.Find(1)->value, "1.00") << c.name;
    EXPECT_STREQ(table.Find(1)->group, "01") << c.name;
    EXPECT_FALSE(dialog.AnythingChanged()) << c.name;
    // The refused entry may still stand in its field, so the answer changes to No before button 2
    // is pressed; the Yes from above must not carry over.
    sink.answer = project::model::kAnswerNo;  // and leave without it
    press(dialog, 2);
    EXPECT_FALSE(dialog.isVisible()) << c.name;
  }
}

TEST_F(RParamDialogsTest, AppliedNumbersAreCutToTheDecimals) {
  add(1, '2', '0');
  CRParamDefDlg dialog;
  open(dialog);
  type(dialog, RParamId::kValue, "2.3456");
  press(dialog, RParamId::kApply);
  // Applying asks no question, unlike pressing OK with a change pending.
  EXPECT_TRUE(sink.shown.empty());
  // Rounding 2.3456 to two decimals would give 2.35, so 2.34 proves that the extra digits are
  // dropped.
  EXPECT_STREQ(table.Find(1)->value, "2.34");
  EXPECT_EQ(dialog.controlText(RParamId::kValue), "2.34");
  EXPECT_TRUE(dialog.ValuesChanged());
}

TEST_F(RParamDialogsTest, WhatTheDialogOffersFollowsTheDefinition) {
  add(1, '2', '0');
  add(2, '2', '1');
  CRParamDefDlg dialog;
  open(dialog, 2);
  // The dialog is not shown in this test, so isVisible() would be false for every control.
  // isHidden() tells whether the control itself was hidden.
  EXPECT_FALSE(dialog.control(RParamId::kPrevious)->isHidden());
  EXPECT_TRUE(dialog.control(RParamId::kNext)->isHidden());
  EXPECT_TRUE(dialog.control(RParamId::kDelete)->isHidden());  // compiler-made
  EXPECT_TRUE(dialog.control(RParamId::kHandMade)->isHidden());
  EXPECT_FALSE(dialog.control(RParamId::kNumber)->isEnabled());
  EXPECT_FALSE(dialog.control(RParamId::kFirstSwitch)->isEnabled());
  press(dialog, RParamId::kPrevious);
  EXPECT_EQ(dialog.controlText(RParamId::kNumber), "1");
  EXPECT_FALSE(dialog.control(RParamId::kDelete)->isHidden());
  EXPECT_FALSE(dialog.control(RParamId::kHandMade)->isHidden());

  // SetUp is called directly because open() always passes the fixture's table, which is not empty
  // here.
  CParamDefTabelle none;
  CRParamDefDlg empty;
  empty.SetUp(-1, none, syntax, {"Wert"});
  for (std::uint32_t id : {RParamId::kPrevious, RParamId::kNext, RParamId::kChoose})
    EXPECT_TRUE(empty.control(id)->isHidden()) << id;
  EXPECT_FALSE(empty.control(RParamId::kKind)->isEnabled());
  EXPECT_FALSE(empty.control(RParamId::kValue)->isEnabled());
}

TEST_F(RParamDialogsTest, DeletingTheOnlyDefinitionClosesTheDialog) {
  add(4, '2', '0');
  // The hook takes the place of the modal loop: it presses the button while Run() is waiting, and
  // the dialog's result becomes the result of Run().
  platform::ui::setModalHook([](QDialog& d) {
    press(static_cast<platform::ui::ResourceDialog&>(d), RParamId::kDelete);
    return d.result();
  });
  CRParamDefDlg dialog;
  open(dialog);
  EXPECT_EQ(dialog.Run(), QDialog::Accepted);
  EXPECT_EQ(sink.shown, std::vector<int>{6003});
  // The last index counts from zero, so -1 means an empty table and 0 a table with one entry.
  EXPECT_EQ(table.GetLastIndex(), -1);
  EXPECT_TRUE(dialog.RegroupNeeded());
  EXPECT_TRUE(dialog.AnythingChanged());
}

// Covers both ends of the range 1 to 999: 0 and 1000 fall just outside, 999 is still taken. Blanks
// around a number are accepted, letters after it are not, and a refusal sets the field back to 0.
TEST_F(RParamDialogsTest, TheNumberPromptTakesOnlyNumbersOfTheRange) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"1000", false}, {"0", false}, {"12a", false}, {"-1", false}, {"999", true}, {" 5 ", true}};
  for (const auto& c : cases) {
    CRParamNrDlg prompt(RParamNumberRange::Parse("R @W1 999"));
    prompt.show();
    type(prompt, RParamId::kPromptNumber, c.typed);
    press(prompt, 1);
    EXPECT_EQ(prompt.isVisible(), !c.accepted) << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(prompt.controlText(RParamId::kPromptNumber), "0") << c.typed;
    }
  }
  // This text does not yield a usable range, so the prompt cannot be confirmed and shows message
  // text 6013 where the range would stand.
  CRParamNrDlg noRange(RParamNumberRange::Parse("0-999"));
  EXPECT_FALSE(noRange.control(1)->isEnabled());
  EXPECT_EQ(noRange.controlText(RParamId::kPromptRange), "text 6013");
}

TEST_F(RParamDialogsTest, NewDefinitionsGetAFreeNumber) {
  add(3, '2', '1');
  std::string typed;
  // `typed` is captured by reference because it changes between the two presses. The return type
  // is written out because the two return statements have different types, an enumerator and an
  // int.
  platform::ui::setModalHook([&typed](QDialog& d) -> int {
    auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
    if (dialog.dialogId() != RParamId::kPrompt) return QDialog::Rejected;
    type(dialog, RParamId::kPromptNumber, typed.c_str());
    press(dialog, 1);
    return d.result();
  });
  CRParamDefDlg dialog;
  open(dialog);
  typed = "3";
  press(dialog, RParamId::kNew);
  // Number 3 is already taken, so the prompt's result is refused with 6006 and the table keeps its
  // single entry.
  EXPECT_EQ(sink.shown, std::vector<int>{6006});
  EXPECT_EQ(table.GetLastIndex(), 0);
  typed = "7";
  press(dialog, RParamId::kNew);
  ASSERT_NE(table.Find(7), nullptr);
  EXPECT_STREQ(table.Find(7)->text, "R7");
  EXPECT_EQ(dialog.controlText(RParamId::kNumber), "7");  // the new definition is current
  EXPECT_FALSE(dialog.control(RParamId::kHandMade)->isHidden());
}

TEST_F(RParamDialogsTest, LeavingTheKindWithAnotherOneRebuildsTheDefinition) {
  add(1, '2', '0');
  CRParamDefDlg dialog;
  open(dialog);
  dialog.show();
  dialog.activateWindow();
  // Focus moves between controls only in an active window, and the rebuild under test hangs on the
  // kind losing the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* kind = dialog.controlAs<QComboBox>(RParamId::kKind);
  kind->setFocus();
  kind->setCurrentIndex(1);
  EXPECT_EQ(dialog.controlText(RParamId::kText), "Weg");  // not while the kind has the focus
  // Moving the focus away triggers the rebuild, but only in the controls: the text becomes "R1"
  // while the table still holds the value 1.00 until Apply.
  dialog.control(RParamId::kValue)->setFocus();
  EXPECT_EQ(dialog.controlText(RParamId::kText), "R1");
  EXPECT_STREQ(table.Find(1)->value, "1.00");  // not before it is applied
  press(dialog, RParamId::kApply);
  // The comparison is with the character '1', not the integer 1.
  EXPECT_EQ(table.Find(1)->number, '1');
  EXPECT_STREQ(table.Find(1)->value, "0");
  EXPECT_EQ(table.Find(1)->transferMark, '0');
  EXPECT_TRUE(dialog.ValuesChanged());
}

TEST_F(RParamDialogsTest, TheListShowsEveryDefinitionAndGivesTheChosenOne) {
  CRParamListDlg list({"  1 : R", "  2 : R"}, 1);
  auto* box = list.controlAs<QListWidget>(RParamId::kListBox);
  ASSERT_EQ(box->count(), 2);
  // The start index counts from zero, so 1 selects the second line.
  EXPECT_EQ(list.selectedIndex(), 1);
  box->setCurrentRow(0);
  EXPECT_EQ(list.selectedIndex(), 0);
}

// The demo program: a text-only change marks the definitions and the text
// for saving, not the values, and the save writes both files.
TEST_F(RParamDialogsTest, ATextChangeOnTheDemoProgramIsSavedWithTheDocument) {
  // The test saves the document, so it works on copies and leaves the sample program unchanged.
  suite::testing::TempFolder dir("rparam-dialogs");
  const std::filesystem::path sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse";
  for (const char* name : {"1k4.ncp", "1k4.fhr", "1k4.sdf", "d_1k4.txf", "e_1k4.txf"})
    std::filesystem::copy_file(sample / name, dir / name);
  CNCDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(dir / "1k4.ncp"));
  ASSERT_TRUE(doc.AttachProgram(1, "Achse 1", dir / "1k4.fhr", "d_"));
  ASSERT_TRUE(doc.LoadSyntax("d_"));
  ASSERT_TRUE(CanEditRParamDefinitions(doc, false));
  // The second argument alone makes the difference here: the same loaded document is refused when
  // it is true.
  EXPECT_FALSE(CanEditRParamDefinitions(doc, true));
  platform::ui::setModalHook([](QDialog& d) {
    auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
    type(dialog, RParamId::kText, "Startpunkt der Presse");
    press(dialog, 1);
    return d.result();
  });
  // Pressing OK with the changed text pending raises question 6008, and only a Yes carries the
  // text into the document.
  sink.answer = project::model::kAnswerYes;
  RunRParamDefinitions(doc, nullptr, -1, nullptr);
  EXPECT_EQ(sink.shown, std::vector<int>{6008});
  EXPECT_TRUE(doc.definitionsAndText);
  EXPECT_FALSE(doc.definitionsChanged);
  ASSERT_TRUE(doc.OnSaveDocument(doc.programPath()));
  std::string fhr, txf;
  ASSERT_EQ(platform::fs::readFile(dir / "1k4.fhr", fhr), 0);
  ASSERT_EQ(platform::fs::readFile(dir / "d_1k4.txf", txf), 0);
  EXPECT_NE(fhr.find("Startpunkt der Presse"), std::string::npos);
  EXPECT_NE(txf.find("Startpunkt der Presse"), std::string::npos);
  EXPECT_FALSE(doc.definitionsAndText);
}

using CommHost = nc::testing::QuietCommHost;

// A new group rebuilds the program's R-parameter windows through the
// communication window's generator, from the definitions not yet saved.
TEST_F(RParamDialogsTest, ANewGroupRebuildsTheProgramsRParameterWindows) {
  suite::testing::TempFolder dir("rparam-windows");
  std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                        std::filesystem::copy_options::recursive);
  // Each of these objects is built on the one before it, and the host keeps a reference to the
  // configuration. Declared in this order, they are destroyed in reverse, the window first.
  project::model::SimpleProjectEnvironment env(dir / "Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata");
  project::model::CProjKonfig konfig(env);
  ASSERT_EQ(konfig.ReadProjectFile(), 0);
  CommHost host(konfig);
  CNcKommWnd comm(host);
  ASSERT_NE(comm.Generator(), nullptr);
  const std::string windows = dir / "Presse/1k4_standard.bin";
  std::string before, after;
  ASSERT_EQ(platform::fs::readFile(windows, before), 0);

  CNCDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(dir / "Presse/1k4.ncp"));
  ASSERT_TRUE(doc.AttachProgram(1, "Achse 1", dir / "Presse/1k4.fhr", "d_"));
  ASSERT_TRUE(doc.LoadSyntax("d_"));
  const auto groupsBefore = doc.definitions().GetGroupList().size();
  platform::ui::setModalHook([](QDialog& d) {
    auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
    // Apply takes the new group before OK is pressed, so no change is pending any more and no
    // question appears; the sink stays empty.
    type(dialog, RParamId::kGroup, "7");
    press(dialog, RParamId::kApply);
    press(dialog, 1);
    return d.result();
  });
  sink.shown.clear();
  RunRParamDefinitions(doc, &comm, -1, nullptr);
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_EQ(doc.definitions().GetGroupList().size(), groupsBefore + 1);
  ASSERT_EQ(platform::fs::readFile(windows, after), 0);
  // The document has not been saved at this point, as its flag below still shows, so the changed
  // window file can only come from the definitions in memory.
  EXPECT_NE(after, before);
  EXPECT_TRUE(doc.definitionsAndText);
}

TEST(RParamTexts, BothLanguagesHoldTheTextsAndDialogs) {
  platform::setProgramFolder(SUITE_PROG_DIR);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
  ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  // Each string lists the kinds of a text's placeholders in order: "sd" expects a string and then
  // a number. Both languages must match it, since the same arguments are filled into either text.
  const struct {
    int id;
    const char* kinds;
  } used[] = {{6003, ""}, {6004, "dd"}, {6005, ""}, {6006, "d"}, {6007, "ss"}, {6008, ""},
              {6009, ""}, {6010, ""},   {6013, ""}, {6014, "s"}, {6015, "sd"}};
  for (const auto& u : used)
    for (const auto* lib : {&german, &english}) {
      const auto text = lib->string(static_cast<std::uint32_t>(u.id));
      ASSERT_TRUE(text) << u.id;
      EXPECT_EQ(platform::text::placeholderKinds(*text), u.kinds) << u.id;
    }
  for (std::uint32_t id : {RParamId::kEditor, RParamId::kList, RParamId::kPrompt}) {
    EXPECT_NE(german.dialog(id), nullptr) << id;
    EXPECT_NE(english.dialog(id), nullptr) << id;
  }
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace nc::ui
