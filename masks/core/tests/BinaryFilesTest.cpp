// Window and picture files: byte for byte against golden files built from
// the layout by tests/data/golden/make_golden.py, read back, the mode-fit
// matrix, pictures, and files that are short, hostile or cannot be written.

#include <gtest/gtest.h>

#include <filesystem>

#include "masks/core/Archive.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {
namespace {

const std::string kGolden = std::string(SUITE_TEST_DATA_DIR) + "/golden/";
constexpr std::uint32_t kGrey = 0xC0C0C0;

// In the lists below, the last term of a condition carries ';' as its link, and an earlier one the
// operator that joins it to the next.
BedingungsEintrag term(int param, int panel, CVariant v, char op, char link) {
  BedingungsEintrag t;
  t.param = param;
  t.panel = panel;
  t.value = v;
  t.op = op;
  t.link = link;
  return t;
}

// No handler is set for either branch, only function names; reading a file has to bind the
// handlers again.
AktionsEintrag action(const char* then, int param, double value, std::vector<BedingungsEintrag> cond = {}) {
  AktionsEintrag a;
  a.then = {{}, then, -1, param, 0, value};
  a.otherwise = {{}, "LeerFunktion", -1, 0, 0, 0};
  a.conditions = std::move(cond);
  return a;
}

ControlEintrag control(int param, int panel, ControlKind kind, int id, std::uint32_t style, MaskRect r) {
  ControlEintrag c;
  c.param = param;
  c.panel = panel;
  c.kind = kind;
  c.id = id;
  c.style = style;
  c.rect = r;
  return c;
}

// Together with the golden file this fixes the format: any change to these values needs the same
// change in the golden data, or the byte comparison fails.
void fillAllPanels(CFensterliste& list) {
  FensterEintrag& a = list.AddWindow();
  a.definition = "TI_1@ @TI_2";
  a.rect = {10, 20, 300, 200};
  a.number = 11;
  a.helpId = 5;
  a.colour = kGrey;
  // 0x50800000 is a visible child window with a border: 0x40000000 | 0x10000000 | 0x00800000.
  ControlEintrag& edit =
      a.controls.emplace_back(control(3, 0, ControlKind::Edit, 100, 0x50800000, {1, 2, 3, 4}));
  edit.helpId = 21;
  edit.exStyle = 0x200;
  edit.visibility.push_back(term(2, 1, CVariant::number(0), '>', ';'));
  edit.events.push_back({0x200, {action("SetzeWertMdatum", 1, 5.0)}});
  // 0x40200003 is a child with a vertical scroll bar (0x00200000) and the type CBS_DROPDOWNLIST
  // (3). The two combo entries cover a text taken from the text table and a literal one.
  ControlEintrag& combo =
      a.controls.emplace_back(control(30, 0, ControlKind::ComboBox, 101, 0x40200003, {5, 6, 7, 8}));
  combo.combo.push_back({"", "TI_3", CVariant::text("x y")});
  combo.combo.push_back({"", "zwei", CVariant::text("")});
  ControlEintrag& text =
      a.controls.emplace_back(control(-1, -1, ControlKind::Static, -1, 0x40000000, {0, 0, 10, 10}));
  // Longer than 255 characters, so its length does not fit into a single byte.
  text.definition = std::string(300, 'a');
  FensterEintrag& b = list.AddWindow();
  b.number = 12;
  b.colour = kWhite;
  // Creates the value maps, which a list does not have from the start, so it must come before they
  // are dereferenced. The sets assigned afterwards replace their contents with known numbers.
  list.AddAllParameters(0, CParamDefTabelle());
  (*list.GetValueMaps())[0] = {30, 1, 3};
  (*list.GetValueMaps())[1] = {2};
}

void fillSummary(CFensterliste& list) {
  list.SetListMode(ListMode::kSummary);
  FensterEintrag& top = list.AddWindow();
  top.definition = "TI_1";
  top.rect = {0, 0, 200, 150};
  top.number = 1;
  top.helpId = 3;
  top.colour = kWhite;
  ControlEintrag& button =
      top.controls.emplace_back(control(-1, -1, ControlKind::Button, 1, 0x50000000, {10, 10, 60, 30}));
  button.definition = "Achse";
  // One action with a two-term condition, so the file holds both a joining link and a closing one.
  button.events.push_back(
      {0,
       {action("FensterOeffnen", 10, 0,
               {term(1, 0, CVariant::number(1), '=', '|'), term(2, 0, CVariant::number(3), '&', ';')})}});
  top.controls.emplace_back(control(-1, -1, ControlKind::Static, -1, 0x40000000, {70, 10, 190, 30}))
      .definition = "TI_10";
  FensterEintrag& cmp = list.AddWindow();
  cmp.definition = "Vergleich";
  cmp.rect = {16, 154, 702, 281};
  cmp.number = 1000;
  cmp.helpId = 1020;
  cmp.colour = kWhite;
}

void fillAxis(CFensterliste& list) {
  list.SetListMode(ListMode::kOnePanel);
  FensterEintrag& w = list.AddWindow();
  w.definition = "TI_1@ @TI_20";
  w.rect = {0, 0, 300, 100};
  w.number = 20;
  w.helpId = 3;
  w.colour = 0xE0FFE0;
  w.controls.push_back(control(4, 1, ControlKind::Edit, 1, 0x50000000, {100, 10, 180, 30}));
  // Only map 1 gets numbers, matching the panel of the edit control above. The numbers are given
  // as 5, 4, but a set keeps them ascending, so the order here does not affect the file.
  list.AddAllParameters(1, CParamDefTabelle());
  (*list.GetValueMaps())[1] = {5, 4};
}

class BinaryFilesTest : public ::testing::Test {
 protected:
  // Text numbers start at 1: "TI_1@ @TI_2" becomes "Eins Zwei", and TI_3 becomes "Drei".
  void SetUp() override { texts.SetTexts({"Eins", "Zwei", "Drei"}); }
  // The list receives pointers and views into the fixture's tables, texts and handlers, so it must
  // not outlive the fixture. Tests keep it in a local variable, which is destroyed first.
  std::unique_ptr<CFensterliste> newList(int panels) {
    return std::make_unique<CFensterliste>(panels, dir.path() + "/", tables.data(), &texts,
                                           std::span<const AktionsHandler>(handlers));
  }
  RecordingSink sink;
  suite::testing::TempFolder dir{"masks-binary"};
  std::vector<CParamDefTabelle> tables = SampleTables();
  CTextTabelle texts;
  // The handlers do nothing but return 0; the tests check that a name is bound to one, not what it
  // does.
  std::vector<AktionsHandler> handlers =
      std::vector<AktionsHandler>(12, [](CMDvw*, ControlEintrag&, int, int, double) { return 0; });
};

TEST_F(BinaryFilesTest, WrittenFilesEqualTheGoldenFiles) {
  struct Case {
    const char* golden;
    int panels;
    void (*fill)(CFensterliste&);
  } const cases[] = {{"all_panels_with_maps.bin", 2, fillAllPanels},
                     {"summary_with_comparison.bin", 2, fillSummary},
                     {"axis_file.bin", 3, fillAxis}};
  for (const Case& c : cases) {
    auto list = newList(c.panels);
    c.fill(*list);
    const std::string path = dir / c.golden;
    // A picture path is passed on purpose although no case has bitmap controls, so that the check
    // below can show that no file appears.
    ASSERT_EQ(list->WriteBinaryFiles(path, dir / "bilder.bin"), 0) << c.golden;
    EXPECT_EQ(suite::testing::readBytes(path), suite::testing::readBytes(kGolden + c.golden)) << c.golden;
    EXPECT_FALSE(std::filesystem::exists(dir / "bilder.bin")) << "no pictures, no picture file";
  }
}

TEST_F(BinaryFilesTest, GoldenFilesReadBackWithTextsMapsAndHandlers) {
  auto list = newList(2);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "all_panels_with_maps.bin", "", ""), 0);
  // The mode is compared as the plain number stored for the list, here -1; the axis file read into
  // three panels gives -3 in a later test.
  EXPECT_EQ(list->GetListMode(), -1);
  EXPECT_EQ(list->GetVersion(), kFormatVersion);
  ASSERT_EQ(list->windows().size(), 2u);
  const FensterEintrag& a = *list->windows()[0];
  EXPECT_EQ(a.title, "Eins Zwei");
  EXPECT_EQ(a.colour, kGrey);
  ASSERT_EQ(a.controls.size(), 3u);
  EXPECT_EQ(a.controls[0].visibility.at(0).value, CVariant::number(0));
  EXPECT_TRUE(a.controls[0].events.at(0).actions.at(0).then.handler) << "rebound by name";
  EXPECT_EQ(a.controls[1].combo.at(0).text, "Drei");
  EXPECT_EQ(a.controls[1].combo.at(0).value, CVariant::text("x y"));
  EXPECT_EQ(a.controls[2].definition, std::string(300, 'a'));
  EXPECT_TRUE(list->windows()[1]->controls.empty());
  // The list was filled with 30, 1, 3; comparing sets makes the order irrelevant.
  EXPECT_EQ(list->GetValueMaps()->at(0), (std::set<std::uint16_t>{1, 3, 30}));
  EXPECT_EQ(list->GetValueMaps()->at(1), (std::set<std::uint16_t>{2}));
}

TEST_F(BinaryFilesTest, AFileWithoutVersionHoldsBareNumbers) {
  auto list = newList(2);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "without_version.bin", "", ""), 0);
  EXPECT_EQ(list->GetListMode(), ListMode::kAllPanels) << "the file has no mode; its count is none";
  // Version 0 stands for a file that carries none. Its values are plain numbers and arrive as
  // number variants, and without a map section the map pointer stays null.
  EXPECT_EQ(list->GetVersion(), 0u);
  ASSERT_EQ(list->windows().size(), 3u);
  const ControlEintrag& c = list->windows()[0]->controls.at(0);
  EXPECT_EQ(c.combo.at(0).value, CVariant::number(2.5));
  EXPECT_EQ(c.combo.at(0).text, "Eins");
  EXPECT_EQ(c.visibility.at(0).value, CVariant::number(7));
  EXPECT_EQ(list->GetValueMaps(), nullptr);
}

TEST_F(BinaryFilesTest, AFileWithoutVersionSurvivesAWriteAndARead) {
  auto old = newList(2);
  ASSERT_EQ(old->ReadBinaryFiles(kGolden + "without_version.bin", "", ""), 0);
  // Writing converts the list to the current format, which is why the second list reports
  // kFormatVersion. Names, numbers and conditions must come through the conversion unchanged.
  ASSERT_EQ(old->WriteBinaryFiles(dir / "again.bin", ""), 0);
  auto back = newList(2);
  ASSERT_EQ(back->ReadBinaryFiles(dir / "again.bin", "", ""), 0) << "no message: " << sink.ids.size();
  EXPECT_TRUE(sink.ids.empty());
  EXPECT_EQ(back->GetVersion(), kFormatVersion);
  ASSERT_EQ(back->windows().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back->windows()[i]->definition, old->windows()[i]->definition) << i;
    EXPECT_EQ(back->windows()[i]->number, old->windows()[i]->number) << i;
  }
  const ControlEintrag& c = back->windows()[0]->controls.at(0);
  EXPECT_EQ(c.combo.at(0).value, CVariant::number(2.5));
  EXPECT_EQ(c.visibility.at(0).value, CVariant::number(7));
  EXPECT_EQ(c.visibility.at(0).op, '<');
  // A second file without version does not join a list that holds windows.
  EXPECT_EQ(back->ReadBinaryFiles(kGolden + "without_version.bin", "", ""), 26);
  EXPECT_EQ(sink.ids, std::vector<int>{16173});
}

TEST_F(BinaryFilesTest, TwoByteStringsAreReadInTheCodePage) {
  auto list = newList(1);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "wide_strings.bin", "", ""), 0);
  ASSERT_EQ(list->windows().size(), 1u);
  const FensterEintrag& w = *list->windows()[0];
  // In code page 1252 these bytes are o with umlaut, the euro sign, and the low and high double
  // quotation marks.
  EXPECT_EQ(w.definition, "F\xF6rder \x80 \x84Neu\x93");
  const ControlEintrag& c = w.controls.at(0);
  EXPECT_EQ(c.combo.at(0).definition, "Ma\xDF");
  EXPECT_EQ(c.combo.at(0).text, "Ma\xDF");
  EXPECT_EQ(c.definition, std::string(300, '\xC4') + "?") << "a character outside the code page";
  // Written again, the texts take the single-byte form and read back alike.
  ASSERT_EQ(list->WriteBinaryFiles(dir / "again.bin", ""), 0);
  auto back = newList(1);
  ASSERT_EQ(back->ReadBinaryFiles(dir / "again.bin", "", ""), 0);
  // Compared with the first reading, not with the wide original: the replaced character stays a
  // '?' from then on.
  EXPECT_EQ(back->windows()[0]->definition, w.definition);
  EXPECT_EQ(back->windows()[0]->controls.at(0).definition, c.definition);
}

TEST_F(BinaryFilesTest, FilesFitTheListByMode) {
  auto list = newList(3);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "axis_file.bin", "", ""), 0);
  EXPECT_EQ(list->GetListMode(), -3);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "summary_with_comparison.bin", "", ""), 0);
  ASSERT_EQ(list->ReadBinaryFiles(kGolden + "axis_file.bin", "", ""), 0);
  // One window from the axis file, two from the summary and one from the axis file again: 1 + 2 +
  // 1 = 4. Files that fit add to the list rather than replace it.
  EXPECT_EQ(list->windows().size(), 4u);
  // The axis file was read twice, but a set keeps each number once.
  EXPECT_EQ(list->GetValueMaps()->at(1), (std::set<std::uint16_t>{4, 5}));
  EXPECT_EQ(list->ReadBinaryFiles(kGolden + "all_panels_with_maps.bin", "", ""), 26);
  EXPECT_EQ(list->GetListMode(), ListMode::kDidNotFit);
  // The refused file left the windows already loaded in place.
  EXPECT_EQ(list->windows().size(), 4u);
  EXPECT_EQ(sink.ids, (std::vector<int>{16173}));
  EXPECT_EQ(list->ReadBinaryFiles(dir / "missing.bin", "", ""), 26);
  EXPECT_EQ(sink.ids.size(), 1u) << "a missing file is silent";
}

TEST_F(BinaryFilesTest, MapsAreWrittenOnlyWhenTheListHasThem) {
  auto list = newList(3);
  list->SetListMode(ListMode::kOnePanel);
  list->AddWindow().number = 1;
  const std::string noMaps = list->WindowFileBytes(nullptr);
  list->AddAllParameters(0, CParamDefTabelle());
  const std::string emptyMaps = list->WindowFileBytes(nullptr);
  // An empty map section takes 7 bytes here: one mode byte with the value 1 and a two-byte count
  // of zero for each of the three panels, 1 + 3 * 2.
  EXPECT_EQ(emptyMaps, noMaps + std::string("\x01\0\0\0\0\0\0", 7));
  auto back = newList(3);
  std::vector<CImageBuf*> pictures;
  EXPECT_EQ(back->ReadWindowBytes(noMaps, "x", pictures), 0);
  EXPECT_EQ(back->GetValueMaps(), nullptr);
}

TEST_F(BinaryFilesTest, ShortAndHostileFilesGive26AndLeaveTheListUsable) {
  const std::string good = suite::testing::readBytes(kGolden + "all_panels_with_maps.bin");
  // Tries every length from 0 to two bytes less than the whole file.
  for (std::size_t n = 0; n + 1 < good.size(); ++n) {
    auto list = newList(2);
    std::vector<CImageBuf*> pictures;
    const int result = list->ReadWindowBytes(good.substr(0, n), "short.bin", pictures);
    // Ending right before the mode byte is a file without maps.
    EXPECT_EQ(result, n == good.size() - 21 ? 0 : 26) << n;
    // However early the reading stops, no window may hold more controls than the three of the
    // intact file.
    for (const auto& w : list->windows()) EXPECT_LE(w->controls.size(), 3u);
  }
  std::string axis = suite::testing::readBytes(kGolden + "axis_file.bin");
  // The file ends with the panel number (4 bytes), a count (2) and two entries of 4 bytes, so 14
  // bytes before the end lies the low byte of the panel number.
  axis[axis.size() - 2 - 4 * 2 - 4] = 4;  // panel 4 of a 3-panel list
  std::string countless = good;
  countless[8] = countless[9] = countless[10] = countless[11] = '\xFF';  // 4 billion windows
  std::string badByte = good;
  badByte[good.size() - 21] = 7;  // the mode byte
  for (const std::string& bytes : {axis, countless, badByte}) {
    auto list = newList(3);
    std::vector<CImageBuf*> pictures;
    EXPECT_EQ(list->ReadWindowBytes(bytes, "hostile.bin", pictures), 26);
  }
  EXPECT_EQ(sink.ids.back(), 16157);
}

TEST_F(BinaryFilesTest, PicturesFollowTheBitmapControls) {
  auto list = newList(1);
  FensterEintrag& w = list->AddWindow();
  for (int i = 0; i < 2; ++i) {
    // 0x4000000E is a child window with the static type SS_BITMAP (0xE).
    ControlEintrag& c = w.controls.emplace_back(control(-1, -1, ControlKind::Bitmap, -1, 0x4000000E, {}));
    c.picture = std::make_unique<CImageBuf>();
    c.picture->setBytes(i == 0 ? "BM first" : "BM second", i == 0 ? "a.bmp" : "b.bmp");
  }
  ASSERT_EQ(list->WriteBinaryFiles(dir / "w.bin", dir / "p.bin"), 0);
  // A picture file of one record: the second picture stays empty.
  std::vector<const CImageBuf*> one = {w.controls[0].picture.get()};
  suite::testing::writeBytes(dir / "one.bin", CFensterliste::PictureFileBytes(one));
  auto back = newList(1);
  // The second picture file holds both pictures, yet the second control stays empty: a first file
  // that reads without error is used alone, even when it has too few records.
  ASSERT_EQ(back->ReadBinaryFiles(dir / "w.bin", dir / "one.bin", dir / "p.bin"), 0);
  const auto& controls = back->windows()[0]->controls;
  EXPECT_EQ(controls[0].picture->bytes(), "BM first");
  EXPECT_EQ(controls[0].picture->name(), "a.bmp");
  EXPECT_EQ(controls[1].picture->size(), 0u);
  // A picture file that fails is replaced by the second one.
  auto again = newList(1);
  ASSERT_EQ(again->ReadBinaryFiles(dir / "w.bin", dir / "missing.bin", dir / "p.bin"), 0);
  EXPECT_EQ(again->windows()[0]->controls[1].picture->bytes(), "BM second");
}

TEST_F(BinaryFilesTest, PictureFileResultsCarryThePictureStatus) {
  ArchiveWriter big;
  big.dword(1);
  big.dword(0);
  big.string("gross.jpg");
  big.dword(0);
  // Announces 9 MiB, or 9437184 bytes, with no data behind it. The result is 34 and not the 32 of
  // a record cut short, so the announced size is judged before the data is read.
  big.dword(9 * 1024 * 1024);
  suite::testing::writeBytes(dir / "big.bin", big.bytes());
  ArchiveWriter shortRecord;
  shortRecord.dword(1);
  shortRecord.dword(0);
  shortRecord.string("kurz.bmp");
  shortRecord.dword(0);
  // Announces 100 bytes while only the two of "BM" follow.
  shortRecord.dword(100);
  shortRecord.raw("BM");
  suite::testing::writeBytes(dir / "short.bin", shortRecord.bytes());
  CImageBuf a, b;
  std::vector<CImageBuf*> pictures = {&a, &b};
  EXPECT_EQ(CFensterliste::ReadPictureFile(dir / "none.bin", pictures), 37);
  EXPECT_EQ(CFensterliste::ReadPictureFile(dir / "big.bin", pictures), 34);
  EXPECT_EQ(CFensterliste::ReadPictureFile(dir / "short.bin", pictures), 32);
  // None of the three failures may leave partial data in the first picture.
  EXPECT_EQ(a.size(), 0u);
}

TEST_F(BinaryFilesTest, AFileThatCannotBeWrittenGivesMinusFiveAndKeepsTheOldOne) {
  auto list = newList(2);
  fillAllPanels(*list);
  const std::string path = dir / "keep.bin";
  suite::testing::writeBytes(path, "old");
  // Asserted because the next check means something only if the file really is read-only.
  ASSERT_EQ(platform::fs::setReadOnly(path, true), 0);
  EXPECT_EQ(list->WriteBinaryFiles(path, ""), MaskResult::kWriteFailed);
  // The second way to fail: the target folder does not exist, and writing does not create it.
  EXPECT_EQ(list->WriteBinaryFiles(dir / "no-such-folder/x.bin", ""), MaskResult::kWriteFailed);
  EXPECT_EQ(suite::testing::readBytes(path), "old");
}

}  // namespace
}  // namespace masks::testing
