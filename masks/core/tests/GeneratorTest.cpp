// The R-parameter window generator: top, overview and group windows from
// the template, the axis list and the definition tables.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {
namespace {

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Works on a copy of the template folder, because several tests rewrite template keys or add
    // files.
    suite::testing::copyTree(std::string(SUITE_TEST_DATA_DIR) + "/rpwin", dir.path());
    input.folder = dir.path() + "/";
    // The middle entry is switched off, so tests can see whether a hidden axis shifts numbers or
    // rows.
    input.axes = {
        {true, "xk4.ncp", "Allgemein"}, {false, "1k4.ncp", "Achse 1"}, {true, "2k4.ncp", "Achse 2"}};
  }
  std::unique_ptr<CRParamFensterGenerator> make() {
    auto g = std::make_unique<CRParamFensterGenerator>(input);
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. Input and template must
    // be changed before this call, as the generator takes them from here.
    EXPECT_EQ(g->ReadTemplate(kRParamTemplateFile, "Uebergeordnet"), 0);
    return g;
  }
  // Groups 1 (parameters 1, 2, 3) and 2 (parameters 4, 5).
  static CParamDefTabelle table() {
    CParamDefTabelle t;
    for (int n = 1; n <= 5; ++n) Define(t, n, "FL", "0", "1", "R", "", n <= 3 ? 1 : 2);
    // The group index is built from the finished definitions, so it has to follow the last Define.
    t.BuildGroupIndex();
    return t;
  }

  RecordingSink sink;
  suite::testing::TempFolder dir{"masks-rpgen"};
  RParamGeneratorInput input;
};

TEST_F(GeneratorTest, TheTopWindowListsTheShownEntries) {
  auto gp = make();
  CRParamFensterGenerator& g = *gp;
  ASSERT_EQ(g.BuildSummaryWindow("f1_standard.bin", 1), 0);
  const FensterEintrag& top = *g.GetList().windows().at(0);
  EXPECT_EQ(top.number, 1);
  EXPECT_EQ(top.definition, "TI_1");
  EXPECT_EQ(top.helpId, 3u);
  // Caption 19, frames 2 * (4 + 2), margins 6 + 7, three rows of 24 with two gaps of 4.
  EXPECT_EQ(top.rect, (MaskRect{10, 10, 300, 10 + 19 + 12 + 13 + 72 + 8}));
  // Each of the two shown entries gives a button and a text.
  ASSERT_EQ(top.controls.size(), 4u);
  EXPECT_EQ(top.controls[0].id, 1);
  EXPECT_EQ(top.controls[0].events[0].actions[0].then.param, 10);
  EXPECT_EQ(top.controls[0].rect, (MaskRect{5, 6, 65, 26}));
  EXPECT_EQ(top.controls[1].definition, "TI_10");
  EXPECT_EQ(top.controls[1].rect, (MaskRect{75, 8, 275, 28}));
  // Ids and numbers follow the place in the axis list, not the row: the third entry gets id 3 and
  // opens window 30, though it is the second one shown.
  EXPECT_EQ(top.controls[2].id, 3);
  EXPECT_EQ(top.controls[2].events[0].actions[0].then.param, 30);
  // A row is 24 high with a gap of 4, so the second row starts 28 lower. The hidden axis leaves no
  // empty row.
  EXPECT_EQ(top.controls[2].rect.top, 6 + 28);
  EXPECT_EQ(top.controls[3].definition, "TI_30");
  EXPECT_TRUE(std::filesystem::exists(dir / "f1_standard.bin"));
}

TEST_F(GeneratorTest, WithoutShownEntriesOneTextStandsInTheTopWindow) {
  // The rounds build on each other: mode 1 switches all axes off, then mode 2 switches only the
  // first on again.
  for (int mode : {1, 2}) {
    if (mode == 1)
      for (auto& a : input.axes) a.active = false;
    else
      input.axes[0].active = true;  // active, but mode 2 also needs its ".fhr" file
    auto gp = make();
    CRParamFensterGenerator& g = *gp;
    ASSERT_EQ(g.BuildSummaryWindow("f1_standard.bin", mode), 0);
    const auto& windows = g.GetList().windows();
    ASSERT_EQ(windows.at(0)->controls.size(), 1u) << mode;
    EXPECT_EQ(windows[0]->controls[0].definition, "TI_2");
    EXPECT_EQ(windows[0]->controls[0].rect.right, 290 - 10);
    // Mode 2 adds its second window even when the top window has nothing to list.
    EXPECT_EQ(windows.size(), mode == 2 ? 2u : 1u);
  }
  // An empty file is enough; it is the presence of the file that makes the entry appear.
  suite::testing::writeBytes(dir / "xk4.fhr", "");
  auto gp = make();
  CRParamFensterGenerator& g = *gp;
  ASSERT_EQ(g.BuildSummaryWindow("f1_standard.bin", 2), 0);
  EXPECT_EQ(g.GetList().windows().at(0)->controls.size(), 2u);
  const FensterEintrag& cmp = *g.GetList().windows().at(1);
  EXPECT_EQ(cmp.number, 1000);
  EXPECT_EQ(cmp.helpId, 1020u);
  EXPECT_EQ(cmp.rect, (MaskRect{16, 154, 702, 281}));
}

TEST_F(GeneratorTest, AxisWindowsHaveAGroupButtonAndARowPerDefinedParameter) {
  input.clientWidth = 15;  // the overview's left edge lies beyond it
  CRParamFensterGenerator g(input);
  ASSERT_EQ(g.ReadFullTemplate(kRParamTemplateFile, "Uebersicht", "Gruppe"), 0);
  CParamDefTabelle t = table();
  t.Remove(2, nullptr);  // group 1 loses its middle member
  // The index still names the removed parameter until it is rebuilt.
  t.BuildGroupIndex();
  ASSERT_EQ(g.BuildAxisWindows(2, t), 0);
  const auto& windows = g.GetList().windows();
  // One overview and one window for each of the two groups.
  ASSERT_EQ(windows.size(), 3u);
  const FensterEintrag& overview = *windows[0];
  // Axis 2 gives (2 + 1) * 10 = 30, and its first group window is 30 * 10 + 1 = 301, which the
  // overview's first button opens.
  EXPECT_EQ(overview.number, 30);
  EXPECT_EQ(overview.definition, "TI_1@ @TI_30");
  EXPECT_EQ(overview.colour, rgb(224, 224, 255));
  EXPECT_EQ(overview.rect.left, 0);
  EXPECT_EQ(overview.rect.right, 300);
  ASSERT_EQ(overview.controls.size(), 4u);
  EXPECT_EQ(overview.controls[0].events[0].actions[0].then.param, 301);
  EXPECT_EQ(overview.controls[3].definition, "TI_52");
  const FensterEintrag& group = *windows[1];
  EXPECT_EQ(group.number, 301);
  EXPECT_EQ(group.definition, "TI_1@ @TI_30@ : @TI_51");
  std::vector<std::string> texts;
  std::vector<int> editIds;
  for (const ControlEintrag& c : group.controls) {
    if (c.kind == ControlKind::Edit)
      editIds.push_back(c.id);
    else
      texts.push_back(c.definition);
  }
  // Parameter 2 gets no row at all, so 3 follows 1 directly.
  EXPECT_EQ(texts, (std::vector<std::string>{"  1", "1 2 T", "  3", "3 2 T"}));
  // Edit ids count the rows, not the parameters: parameter 3 has id 2.
  EXPECT_EQ(editIds, (std::vector<int>{1, 2}));
  EXPECT_EQ(group.controls[2].param, 1);
  EXPECT_EQ(group.controls[2].panel, 2);
  EXPECT_EQ(group.controls[2].rect, (MaskRect{255, 6, 335, 26}));
  // The value map for axis 2 gathers the parameters of both group windows, again without the
  // removed 2.
  EXPECT_EQ(g.GetList().GetValueMaps()->at(2), (std::set<std::uint16_t>{1, 3, 4, 5}));
  ASSERT_EQ(g.WriteAxisFile(2), 0);
  // Axis 3 was not built and lies past the end of the axis list, so nothing is written and the
  // result is 1.
  EXPECT_EQ(g.WriteAxisFile(3), 1);
  CFensterliste back(3, dir.path() + "/", nullptr, nullptr);
  ASSERT_EQ(back.ReadBinaryFiles(dir / "2k4_standard.bin", "", ""), 0);
  EXPECT_EQ(back.GetListMode(), -3);
  EXPECT_EQ(back.windows().size(), 3u);
}

TEST_F(GeneratorTest, TemplateFaultsFailEveryBuild) {
  const std::string path = dir / kRParamTemplateFile;
  platform::profile::writeString(path, "BUTTON", "ERe1_1", "-1 FensterNeu 0 0 0");
  auto wrongAction = make();
  // Reading the template still succeeds with the wrong action; the fault shows only when the
  // window is built.
  EXPECT_EQ(wrongAction->BuildSummaryWindow("f1_standard.bin", 1), 12);
  platform::profile::deleteKey(path, "Uebergeordnet", "gTxt");
  CRParamFensterGenerator g(input);
  EXPECT_EQ(g.ReadTemplate(kRParamTemplateFile, "Uebergeordnet"), 1);
  // After a failed read both builds refuse to run, and the summary build repeats the code of the
  // read.
  EXPECT_EQ(g.BuildSummaryWindow("f1_standard.bin", 1), 1);
  EXPECT_EQ(g.BuildAxisWindows(0, table()), -1);
  // The colour has only two numbers, which the full read already rejects.
  platform::profile::writeString(path, "Farb", "Achse1", "1,2");
  CRParamFensterGenerator colour(input);
  EXPECT_EQ(colour.ReadFullTemplate(kRParamTemplateFile, "Uebersicht", "Gruppe"), 27);
}

TEST_F(GeneratorTest, RowsTallerThanACoordinateEndAtItsLimit) {
  const std::string path = dir / kRParamTemplateFile;
  for (const char* section : {"Uebergeordnet", "Uebersicht", "Gruppe"})
    platform::profile::writeString(path, section, "hZei", "2000000000 2000000000");
  auto top = make();
  ASSERT_EQ(top->BuildSummaryWindow("f1_standard.bin", 1), 0);
  EXPECT_EQ(top->GetList().windows().at(0)->rect.bottom, std::numeric_limits<std::int32_t>::max());
  CRParamFensterGenerator axes(input);
  ASSERT_EQ(axes.ReadFullTemplate(kRParamTemplateFile, "Uebersicht", "Gruppe"), 0);
  ASSERT_EQ(axes.BuildAxisWindows(0, table()), 0);
  for (const auto& w : axes.GetList().windows())
    EXPECT_EQ(w->rect.bottom, std::numeric_limits<std::int32_t>::max()) << w->number;
}

TEST_F(GeneratorTest, AxisTextsAndFileNames) {
  CRParamFensterGenerator g(input);
  std::vector<std::string> texts;
  EXPECT_TRUE(g.FillAxisTexts(texts));
  // Ten texts for each of the three axes. An axis name stands last in its ten: axis 0 at index 9,
  // axis 2 at 2 * 10 + 9 = 29.
  ASSERT_EQ(texts.size(), 30u);
  EXPECT_EQ(texts[0], "<16176>");
  EXPECT_EQ(texts[1], "Empty");
  EXPECT_EQ(texts[9], "Allgemein");
  EXPECT_EQ(texts[29], "Achse 2");
  EXPECT_EQ(g.WindowFileName(1), "1k4_standard.bin");
  EXPECT_EQ(g.RParamFileName(1), "1k4.fhr");
  // A name with two dots: the window file up to the first, the definitions up to the last.
  input.axes[1].fileName = "a.b.ncp";
  // A new generator is made so that it works with the changed name.
  CRParamFensterGenerator twoDots(input);
  EXPECT_EQ(twoDots.WindowFileName(1), "a_standard.bin");
  EXPECT_EQ(twoDots.RParamFileName(1), "a.b.fhr");
}

}  // namespace
}  // namespace masks::testing
