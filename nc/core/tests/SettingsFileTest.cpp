/*
 * Covers the editor's settings file from text to memory and back: colours, keyword lines,
 * switches, window placements and the list of open editors. The fixture gives each of its tests a
 * temporary folder and a cleared profile cache. Tests either write raw ini text and let
 * NcSettingsFile read it, or let NcSettingsFile write and then look at the keys through the
 * profile functions. The save test also has Python parse the file, so that a mistake shared by our
 * reader and writer would show. Colour parsing, keyword packing and path building are tested
 * without the fixture.
 */
#include "nc/core/NcSettingsFile.h"

#include <gtest/gtest.h>

#include "nc/core/NcColour.h"
#include "nc/core/NcKeywordLines.h"
#include "nc/core/tests/ToolOutput.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

using nc::makeColour;
using nc::NcSettingsFile;
using suite::testing::TempFolder;
namespace profile = platform::profile;

class NcSettings : public ::testing::Test {
 protected:
  // The cache outlives a single test, so it is emptied here; otherwise values held from an earlier
  // test could answer for a file that has since been replaced.
  void SetUp() override { profile::clearCache(); }
  // The text must be on disk before LoadEditorSettings runs. The file stays in tmp_, so the
  // returned object's path is good only as long as the fixture lives.
  NcSettingsFile load(const std::string& ini) {
    NcSettingsFile file(tmp_.put("ctl/nc.ini", ini));
    file.LoadEditorSettings();
    return file;
  }
  TempFolder tmp_{"nc-settings"};
};

TEST(NcColourValue, PartsDecimalOrHexCutToEightBits) {
  // Parts left out at the end count as 0 and a fourth part is ignored, but an empty or unreadable
  // part rejects the whole text. Numbers keep their low eight bits: 300 - 256 = 44, and -1 becomes
  // 255.
  const struct {
    const char* text;
    std::optional<nc::NcColour> colour;
  } cases[] = {
      {"0x80,128,0", makeColour(128, 128, 0)},
      {"255", makeColour(255, 0, 0)},
      {"1,2", makeColour(1, 2, 0)},
      {"300,-1", makeColour(44, 255, 0)},
      {"1,2,3,4", makeColour(1, 2, 3)},
      {" 0x10 , 0X20 ,7", makeColour(16, 32, 7)},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"red", std::nullopt},
      {"1,,3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(nc::parseColour(c.text), c.colour) << c.text;
  EXPECT_EQ(nc::formatColour(makeColour(128, 128, 0)), "128,128,0");
}

TEST_F(NcSettings, MissingFileGivesTheDefaults) {
  NcSettingsFile file(tmp_ / "ctl/nc.ini");
  file.LoadEditorSettings();
  const nc::NcEditorSettings defaults;
  EXPECT_EQ(file.editor().commentColour, makeColour(0, 0, 255));
  EXPECT_EQ(file.editor().keyColour, makeColour(255, 0, 0));
  EXPECT_EQ(file.editor().errorColour, makeColour(128, 0, 0));
  EXPECT_EQ(file.editor().keywords, (std::vector<std::string>{"IF", "JMP", "JSR"}));
  EXPECT_TRUE(file.editor().labelHilite && file.editor().autoHilite && file.editor().autoParamInfo);
}

TEST_F(NcSettings, ColoursKeywordsAndSwitchesAreRead) {
  const auto file = load(
      "[NCEDITOR_COLORS]\r\nCOMMENTAR=0x80,128,0\r\nKEY=\r\nERROR=0x\r\nDEFAULT=1,2,3\r\n"
      "[NCEDITOR_KEYWORDS]\r\n1=G00, G01,,M02\r\n3=NEVER\r\n"
      "[NCEDITOR_SYNTAX]\r\nLABEL_HILITE=0\r\nAUTO_HILITE=5\r\n[ToolTips]\r\nAutoParamInfo=0\r\n");
  EXPECT_EQ(file.editor().commentColour, makeColour(128, 128, 0));
  EXPECT_EQ(file.editor().keyColour, makeColour(255, 0, 0)) << "empty keeps the default";
  EXPECT_EQ(file.editor().errorColour, makeColour(128, 0, 0)) << "\"0x\" alone keeps the default";
  EXPECT_EQ(file.editor().defaultColour, makeColour(1, 2, 3));
  EXPECT_EQ(file.editor().keywords, (std::vector<std::string>{"G00", "G01", "M02"}))
      << "no line 2: line 3 unread";
  EXPECT_FALSE(file.editor().labelHilite);
  EXPECT_TRUE(file.editor().autoHilite);
  EXPECT_FALSE(file.editor().autoParamInfo);
}

TEST(NcKeywordLines, TenNineCharacterKeywordsFillTwoLines) {
  std::vector<std::string> keywords;
  // Five names of nine characters and four commas make 5 * 9 + 4 = 49 characters. A full line ends
  // without a comma, while a last line with room left keeps one, as in "IF,JMP,". Ten names fill
  // both lines exactly, and no empty third line may follow.
  for (int i = 0; i < 10; ++i) keywords.push_back("KEYWORD_" + std::to_string(i));
  const auto lines = nc::packKeywordLines(keywords);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "KEYWORD_0,KEYWORD_1,KEYWORD_2,KEYWORD_3,KEYWORD_4");
  EXPECT_EQ(lines[0].size(), 49u);
  EXPECT_EQ(lines[1], "KEYWORD_5,KEYWORD_6,KEYWORD_7,KEYWORD_8,KEYWORD_9");
  EXPECT_EQ(nc::packKeywordLines({"IF", "JMP"}), std::vector<std::string>{"IF,JMP,"});
}

// What we write, python3's configparser reads as we meant it, and we read it
// back unchanged.
TEST_F(NcSettings, SavedSettingsReadBackHereAndInConfigparser) {
  // The old keys 1 and 9 show that saving replaces the keyword section instead of merging into it:
  // a surviving 9=STALE would appear in Python's listing below.
  NcSettingsFile file(tmp_.put("ctl/nc.ini", "[NCEDITOR_KEYWORDS]\r\n1=OLD\r\n9=STALE\r\n"));
  file.LoadEditorSettings();
  file.editor().commentColour = makeColour(128, 128, 0);
  file.editor().keywords = {"G00", "G01", "G04", "JMP", "JSR", "IF", "ELSE", "ENDIF", "BEGIN", "END", "M02"};
  file.editor().autoHilite = false;
  ASSERT_EQ(file.SaveEditorSettings(), 0);

  // A new object starts from the defaults, so the changed values can only have come through the
  // saved settings.
  NcSettingsFile again(file.path());
  again.LoadEditorSettings();
  EXPECT_EQ(again.editor().keywords, file.editor().keywords);
  EXPECT_EQ(again.editor().commentColour, makeColour(128, 128, 0));
  EXPECT_FALSE(again.editor().autoHilite);

  // ConfigParser would lower-case the keys and treat percent signs as references; optionxform =
  // str and interpolation=None switch both off, so the printed text is what the file holds.
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='cp1252')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
      "        print('%s|%s|%s' % (s, k, v))\n";
  const auto run =
      nc::testing::runTool("python3 '" + tmp_.put("check.py", script) + "' '" + file.path() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "NCEDITOR_COLORS|DEFAULT|0,0,0\n"
            "NCEDITOR_COLORS|COMMENTAR|128,128,0\n"
            "NCEDITOR_COLORS|KEY|255,0,0\n"
            "NCEDITOR_COLORS|ERROR|128,0,0\n"
            "NCEDITOR_KEYWORDS|1|G00,G01,G04,JMP,JSR,IF,ELSE,ENDIF,BEGIN,END\n"
            "NCEDITOR_KEYWORDS|2|M02,\n"
            "NCEDITOR_SYNTAX|LABEL_HILITE|1\n"
            "NCEDITOR_SYNTAX|AUTO_HILITE|0\n"
            "ToolTips|AutoParamInfo|1\n");
}

TEST_F(NcSettings, PlacementsUseTheWindowNumberAndFileName) {
  NcSettingsFile file(tmp_ / "nc.ini");
  project::model::WindowPlacement placement;
  placement.showCmd = 3;
  placement.right = 500;
  placement.bottom = 300;
  ASSERT_EQ(file.WriteWindowPlacement(3, "C:\\P\\ctl\\1k4.ncp", placement, 42), 0);
  // The key joins window number 3 and the bare file name, with the backslash folder removed. Of
  // the eleven numbers the second is showCmd, the ninth and tenth are right and bottom, and the
  // last is the extra value 42.
  EXPECT_EQ(profile::getString(file.path(), "NcPosWindows", "Win3N1k4.ncp", "-"),
            "0,3,0,0,0,0,0,0,500,300,42");

  project::model::WindowPlacement read;
  int extra = 0;
  // A different folder, written with slashes, finds the same entry, because only the window number
  // and the file name form the key. A result of 1 means a placement was read.
  ASSERT_EQ(file.ReadWindowPlacement(3, "/p/ctl/1k4.ncp", read, extra), 1);
  EXPECT_EQ(read.right, 500);
  EXPECT_EQ(extra, 42);

  // One number short of eleven. The read must reject the entry before it touches its outputs, so
  // right stays 7 and extra still holds 42 from the read above.
  profile::writeString(file.path(), "NcPosWindows", "Win4N2k4.ncp", "0,1,-1,-1,-1,-1,0,0,621,327");
  project::model::WindowPlacement untouched;
  untouched.right = 7;
  EXPECT_EQ(file.ReadWindowPlacement(4, "2k4.ncp", untouched, extra), 0) << "ten numbers are not a placement";
  EXPECT_EQ(untouched.right, 7);
  EXPECT_EQ(extra, 42);
}

TEST_F(NcSettings, OpenEditorsAreRecordedReopenedAndForgotten) {
  NcSettingsFile file(tmp_ / "nc.ini");
  ASSERT_EQ(file.RecordOpenEditor(10, 0), 0);
  ASSERT_EQ(file.RecordOpenEditor(30, 2), 0);
  EXPECT_EQ(profile::getString(file.path(), "Ncaktiv", "F2", "-"), "30,2");

  std::vector<std::pair<int, int>> opened;
  auto open = [&opened](const nc::OpenEditorEntry& e) { opened.emplace_back(e.window, e.slot); };
  auto anySlot = [](int slot) { return slot >= 0 && slot <= 3; };
  // The result 1 says that a list was found, not how many editors were opened: two are opened
  // here. The section is deleted afterwards, so a second call finds nothing and returns 0.
  EXPECT_EQ(file.ReopenEditors(anySlot, open), 1);
  EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{10, 0}, {30, 2}}));
  EXPECT_FALSE(profile::hasSection(file.path(), "Ncaktiv"));
  EXPECT_EQ(file.ReopenEditors(anySlot, open), 0) << "nothing recorded";
}

TEST_F(NcSettings, BrokenOpenEditorListsAreSkippedAndDeleted) {
  // The count limits which F numbers are valid, and gaps do not end the list. With anzahl=2, F3
  // lies outside; with the largest int, F1000000 is still opened after F1. An entry whose slot the
  // predicate refuses, or that has no slot, is skipped and the next one is tried.
  const struct {
    const char* what;
    const char* section;
    std::vector<std::pair<int, int>> opened;
  } cases[] = {
      {"F2 missing", "anzahl=2\r\nF1=10,0\r\nF3=40,3\r\n", {{10, 0}}},
      {"slot without a program", "anzahl=3\r\nF1=300,-1\r\nF2=20,1\r\nF3=9\r\n", {{20, 1}}},
      {"count beyond the keys", "anzahl=2147483647\r\nF1=10,0\r\nF1000000=20,1\r\n", {{10, 0}, {20, 1}}},
      {"negative count", "anzahl=-5\r\nF1=10,0\r\n", {}},
  };
  for (const auto& c : cases) {
    // Each case rewrites the same path directly on disk, so the cache must be emptied before the
    // new text is read.
    profile::clearCache();
    NcSettingsFile file(tmp_.put("ctl/nc.ini", std::string("[Ncaktiv]\r\n") + c.section));
    std::vector<std::pair<int, int>> opened;
    file.ReopenEditors([](int slot) { return slot >= 0 && slot <= 3; },
                       [&opened](const nc::OpenEditorEntry& e) { opened.emplace_back(e.window, e.slot); });
    EXPECT_EQ(opened, c.opened) << c.what;
  }
  profile::clearCache();
  // A new entry cannot simply take the stored count plus one, which would overflow an int here.
  // The expected result follows the entries really present: F1 exists, so the new one is F2 and
  // anzahl becomes 2.
  NcSettingsFile file(tmp_.put("ctl/nc.ini", "[Ncaktiv]\r\nanzahl=2147483647\r\nF1=10,0\r\n"));
  ASSERT_EQ(file.RecordOpenEditor(20, 1), 0);
  EXPECT_EQ(profile::getString(file.path(), "Ncaktiv", "anzahl", "-"), "2");
  EXPECT_EQ(profile::getString(file.path(), "Ncaktiv", "F2", "-"), "20,1");
}

TEST(NcSettingsPath, ControllerFolderInsideTheProject) {
  // The project folder may come with or without its closing slash; both give the same file, and
  // the folder returned ends with one.
  const auto paths = NcSettingsFile::BuildSettingsPath("/p/Demo/", "Presse");
  EXPECT_EQ(paths.folder, "/p/Demo/Presse/");
  EXPECT_EQ(paths.file, "/p/Demo/Presse/nc.ini");
  EXPECT_EQ(NcSettingsFile::BuildSettingsPath("/p/Demo", "Presse").file, "/p/Demo/Presse/nc.ini");
}

}  // namespace
