// The logic of the parameter list dialog on the sample catalogue.
#include <gtest/gtest.h>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/ParaListeModel.h"
#include "masks/core/ParamListFile.h"
#include "masks/core/tests/DiagTestSupport.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/fs/Fs.h"

namespace masks::diag {
namespace {

using masks::testing::DiagFolder;
using masks::testing::RecordingSink;
using masks::testing::Ref;

// Records each message through the base class, then returns a preset reply, so a test can play the
// user's answer to a question. The reply stays in force until the test sets another.
class AnsweringSink : public RecordingSink {
 public:
  int answer = project::model::kAnswerOk;
  int show(const project::model::Message& m) override {
    RecordingSink::show(m);
    return answer;
  }
};

class DiagListDialog : public ::testing::Test {
 protected:
  // The catalogue is loaded before the texts. A failed ASSERT here skips the test body, so no test
  // runs against a half-loaded catalogue.
  void SetUp() override {
    ASSERT_EQ(routines.LoadCatalogue("DGPR"), 0);
    ASSERT_EQ(routines.ReadTexts(), 0);
  }
  // Declaration order matters: `routines` takes its context from `f`, and `model` is constructed
  // with both `routines` and `list`. Destruction runs backwards, so the folder goes last.
  DiagFolder f;
  CParaListeDlg routines{f.context()};
  ParamListe list;
  ParaListeModel model{routines, list};
  // Nothing hands this sink to the model. Messages reach it because it exists, and a sink created
  // later takes over, as `inner` shows below.
  AnsweringSink sink;
};

TEST_F(DiagListDialog, AddsPlainOptionAndArrayEntriesWithTheirTexts) {
  ASSERT_TRUE(model.Start());
  model.SelectCatalogue(0);  // options
  EXPECT_TRUE(model.ShowsOption());
  // The second option carries its own axis and number, which come out below as axis 2 and 0x200.
  model.SelectOption(1);
  ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);
  model.SelectCatalogue(2);  // array
  EXPECT_TRUE(model.ShowsIndex());
  EXPECT_FALSE(model.ShowsUnit());
  // An array element's number is the array's first number plus the index: 0x1000 + 7 = 0x1007.
  model.index = "7";
  model.name = "Zaehler";
  ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);
  model.SelectCatalogue(1);  // plain
  model.unit = "MPa";
  ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);

  // Entries stand in the order they were applied (option, array, plain), not in catalogue order.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.refs[0].axis, 2);
  EXPECT_EQ(list.refs[0].number, 0x200u);
  EXPECT_EQ(list.refs[1].number, 0x1007u);
  EXPECT_EQ(list.descs[0].name, "Istposition   Achse 2");
  EXPECT_EQ(list.descs[1].name, "Zaehler");
  EXPECT_EQ(list.descs[2].unit, "MPa");
  EXPECT_EQ(model.ListLines()[1], "R-Parameter   7");
  // Applying an entry also stores its name as a text in `routines`, found again by the same
  // reference.
  ASSERT_NE(routines.FindText(list.refs[1]), nullptr);
  EXPECT_EQ(routines.FindText(list.refs[1])->text, "Zaehler");
  EXPECT_TRUE(model.listChanged());
  EXPECT_TRUE(sink.ids.empty());

  // Choosing the same array index again shows the stored text.
  model.SelectCatalogue(2);
  model.IndexEdited("7");
  EXPECT_EQ(model.name, "Zaehler");
}

TEST_F(DiagListDialog, UpdatingAnEntryKeepsItsPlaceAndResetsItsSizes) {
  ParaBeschreibung placed;
  // Filling every layout slot with 50 makes the kept positions and the reset sizes tell apart
  // afterwards.
  std::fill(std::begin(placed.layout), std::end(placed.layout), 50);
  list.append(Ref(0x11, 0x1234), placed);
  // With a filled list, Start selects the catalogue entry behind the first list entry, here index
  // 1 for 0x11/0x1234.
  ASSERT_TRUE(model.Start());
  EXPECT_EQ(model.catalogueIndex(), 1);
  model.name = "Neu";
  model.digits = "5";
  model.decimals = "1";
  // The reference is already in the list, so applying changes that entry in place and the size
  // stays 1.
  ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.descs[0].name, "Neu");
  EXPECT_EQ(list.descs[0].digits, 5);
  EXPECT_EQ(list.descs[0].at(kNameX), 50);
  EXPECT_EQ(list.descs[0].at(kUnitY), 50);
  EXPECT_EQ(list.descs[0].at(kNameW), kUnset);
  EXPECT_EQ(list.descs[0].at(kUnitH), kUnset);
}

// ValidateInput returns the control that holds the bad value and shows one message. ApplyEntry
// must refuse the same input and leave the list alone.
TEST_F(DiagListDialog, InputChecksNameTheirMessages) {
  ASSERT_TRUE(model.Start());
  struct Case {
    const char* name;
    int entry;
    const char *index, *digits, *decimals;
    int control;
  };
  const Case cases[] = {
      {"index not a number", 2, "7x", "9", "4", DiagDialog::kListIndex},
      {"index empty", 2, "", "9", "4", DiagDialog::kListIndex},
      {"index above high", 2, "64", "9", "4", DiagDialog::kListIndex},
      {"digits above max", 1, "", "7", "2", DiagDialog::kListDigits},
      {"digits below decimals", 0, "", "2", "3", DiagDialog::kListDigits},
  };
  for (const Case& c : cases) {
    sink.ids.clear();
    sink.shown.clear();
    model.SelectCatalogue(c.entry);
    model.index = c.index;
    model.digits = c.digits;
    model.decimals = c.decimals;
    // Created after the fixture's sink and destroyed at the end of each round, so it starts empty
    // for every case and catches just that case's messages.
    RecordingSink inner;
    EXPECT_EQ(model.ValidateInput(), c.control) << c.name;
    ASSERT_EQ(inner.shown.size(), 1u) << c.name;
    EXPECT_EQ(model.ApplyEntry(), ApplyResult::kInvalid) << c.name;
    EXPECT_TRUE(list.empty()) << c.name;
  }
  // The range message names low and high.
  RecordingSink range;
  model.SelectCatalogue(2);
  model.index = "64";
  model.ValidateInput();
  // The array takes indexes 0 to 63, so 64 is the first one refused and both bounds appear in the
  // text.
  EXPECT_NE(range.shown[0].find("<8211>0\n<8212>63"), std::string::npos) << range.shown[0];
}

TEST_F(DiagListDialog, FullListIsRefusedWith8224AndTheLimit) {
  ASSERT_TRUE(model.Start());
  model.SelectCatalogue(2);
  // The 64 different indexes fill the list exactly to its limit. Repeating an index would update
  // an entry instead of adding one.
  for (int i = 0; i < 64; ++i) {
    model.index = std::to_string(i);
    ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);
  }
  // The plain entry is not in the list yet, so it would be the 65th; the refusal must leave the
  // size at 64.
  model.SelectCatalogue(1);
  EXPECT_EQ(model.ApplyEntry(), ApplyResult::kListFull);
  EXPECT_EQ(list.size(), 64u);
  EXPECT_EQ(sink.ids.back(), DiagText::kListFull);
  EXPECT_NE(sink.shown.back().find("64"), std::string::npos);
}

TEST_F(DiagListDialog, RemovingAndTheQuestionsAtOkAndCancel) {
  ASSERT_TRUE(model.Start());
  model.SelectCatalogue(1);
  ASSERT_EQ(model.ApplyEntry(), ApplyResult::kOk);
  EXPECT_TRUE(model.canRemove());
  model.RemoveEntry();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(model.canRemove());
  // Removing an entry drops its stored text as well.
  EXPECT_EQ(routines.FindText(Ref(0x11, 0x1234)), nullptr);

  // Cancel after a change asks 8232; Yes keeps the changes.
  sink.answer = project::model::kAnswerYes;
  // The list is empty again as it was at the start, yet adding and removing still count as a
  // change, so the question comes up.
  EXPECT_EQ(model.OnCancel(), CloseAnswer::Ok);
  EXPECT_EQ(sink.ids.back(), DiagText::kKeepQuestion);
  sink.answer = project::model::kAnswerCancel;
  EXPECT_EQ(model.OnCancel(), CloseAnswer::Stay);
  // OK with unapplied edits asks 8231; Yes applies.
  model.EditChanged();
  sink.answer = project::model::kAnswerYes;
  EXPECT_EQ(model.OnOk(), CloseAnswer::Ok);
  EXPECT_EQ(sink.ids.back(), DiagText::kApplyQuestion);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(DiagListDialog, EntryNotInTheCatalogueEndsTheDialogAtStart) {
  // Identifier 0x77 has no catalogue entry to select, so Start reports it once and returns false.
  list.append(Ref(0x77, 1), {});
  EXPECT_FALSE(model.Start());
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kCatalogueProblem});
  EXPECT_NE(sink.shown[0].find("Parameterliste"), std::string::npos);
}

TEST(DiagEditList, ConfirmedWritesListAndTextsCancelledWritesNothing) {
  DiagFolder f;
  ParamListe list;
  CParaListeDlg d(f.context());
  // The callback plays the dialog: it edits through the model, and its return value decides
  // whether EditList writes the files.
  const int cancelled = d.EditList(list, f.folder.path(), kDgIni, 1, "DGPR", [](ParaListeModel& m) {
    m.Start();
    m.SelectCatalogue(1);
    m.ApplyEntry();
    return EditListResult::kCancelled;
  });
  EXPECT_EQ(cancelled, EditListResult::kCancelled);
  EXPECT_FALSE(platform::fs::exists(f.folder / kDgIni));
  EXPECT_FALSE(platform::fs::exists(f.folder / kDgTxt));

  // The cancelled callback applied an entry to this same list; clearing it lets the second run
  // start from nothing.
  list.clear();
  const int ok = d.EditList(list, f.folder.path(), kDgIni, 1, "DGPR", [](ParaListeModel& m) {
    m.Start();
    m.SelectCatalogue(1);
    m.ApplyEntry();
    return EditListResult::kConfirmed;
  });
  EXPECT_EQ(ok, EditListResult::kConfirmed);
  ParamListe back;
  // A fresh object reads the list back, so the name must come from what was stored on disk and not
  // from the state of `d`.
  ASSERT_EQ(CParaListeDlg(f.context()).ResolveList(back, f.folder.path(), kDgIni, 1), 0);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.descs[0].name, "Sollwert");
}

}  // namespace
}  // namespace masks::diag
