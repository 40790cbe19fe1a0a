/*
 * Loads a real shared object through ResourceLibrary and checks string, menu and dialog lookups as
 * well as failed loads. Before each test the fixture puts a working library and a plain text file
 * with a library's name into a temporary folder and makes it the program folder. The tests ask for
 * .dll names, which load() looks up as .so files there, so the folder must be set first.
 */
#include "platform/res/ResourceLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/TempFolder.h"

namespace sfs = std::filesystem;
using platform::res::ControlKind;
using platform::res::MenuItemKind;
using platform::res::ResourceLibrary;

namespace {

// A program folder holding the library built from tests/data/all_resource_kinds.rc.
class ResourceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prog_ = tmp_.path();
    sfs::copy_file(sfs::path(RES_TEST_PROG) / "t_sample.so", prog_ / "t_sample.so");
    // Present under a fitting name but no shared object, so this load fails for another reason
    // than a missing file.
    std::ofstream(prog_ / "e_broken.so") << "no library\n";
    platform::setProgramFolder(prog_.string());
  }
  // The program folder outlives the fixture object; without this reset the next user would inherit
  // this test's path.
  void TearDown() override { platform::setProgramFolder(""); }
  suite::testing::TempFolder tmp_{"res_test"};
  sfs::path prog_;
};

TEST_F(ResourceLibraryTest, StringsComeOutAsWindows1252WithPlaceholdersKept) {
  ResourceLibrary res;
  ASSERT_TRUE(res.load("t_sample.dll")) << res.errorText();
  EXPECT_EQ(res.string(18022), "Error \n\nIni file \"%s\" does not exist.");
  // The literal is split because a hex escape takes in all hex digits that follow: \xDFen would be
  // read as \xDFE, too large for a char.
  EXPECT_EQ(res.string(16021),
            "Fehler %d beim Schlie\xDF"
            "en: 5 \x80 zu zahlen");
  EXPECT_EQ(res.string(0x10), "Tab\there, backslash \\ and 100%%");
  EXPECT_EQ(res.string(5), "Leer folgt");  // from the second table
  EXPECT_EQ(res.string(6), "");            // present but empty
  // A missing id gives nullopt, which a caller can tell from id 6, whose text exists with length
  // 0.
  EXPECT_EQ(res.string(7), std::nullopt);

  // Seven bytes hold the six letters of "Fehler" and the closing zero; the result counts the
  // letters without the zero.
  char buf[7];
  EXPECT_EQ(res.loadString(16021, buf, sizeof buf), 6u);
  EXPECT_STREQ(buf, "Fehler");
  EXPECT_EQ(res.loadString(7, buf, sizeof buf), 0u);
  // The buffer still held "Fehler", so this shows that a missing id overwrites it with an empty
  // text.
  EXPECT_STREQ(buf, "");
}

TEST_F(ResourceLibraryTest, MenusKeepOrderAndNesting) {
  ResourceLibrary res;
  ASSERT_TRUE(res.load("t_sample.dll"));
  const auto* menu = res.menu(17001);
  ASSERT_NE(menu, nullptr);
  struct Expected {
    MenuItemKind kind;
    int depth;
    std::uint32_t id;
    const char* text;
  };
  // The list is flat and only depth carries the nesting: "Projekt" at 2 lies in the popup at 1
  // before it, and "&Beenden" at 0 is back on the top level.
  const Expected expected[] = {
      {MenuItemKind::Popup, 0, 0, "&Datei"},
      {MenuItemKind::Command, 1, 46000, "&Neu...\tStrg+N"},
      {MenuItemKind::Separator, 1, 0, ""},
      {MenuItemKind::Popup, 1, 0,
       "&Zuletzt ge\xF6"
       "ffnet"},
      {MenuItemKind::Command, 2, 46010, "Projekt"},
      {MenuItemKind::Command, 0, 57665, "&Beenden"},
  };
  // Must stop the test on a mismatch, as the loop would otherwise read past a shorter item list.
  ASSERT_EQ(menu->count, std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(menu->items[i].kind, expected[i].kind) << i;
    EXPECT_EQ(menu->items[i].depth, expected[i].depth) << i;
    EXPECT_EQ(menu->items[i].id, expected[i].id) << i;
    EXPECT_STREQ(menu->items[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(res.menu(17002), nullptr);
  EXPECT_EQ(res.menuIds(), std::vector<std::uint32_t>{17001});
}

TEST_F(ResourceLibraryTest, DialogsCarryCaptionControlsAndGeometry) {
  ResourceLibrary res;
  ASSERT_TRUE(res.load("t_sample.dll"));
  const auto* dialog = res.dialog(15002);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->caption, "Steuerung f\xFCr Achse");
  EXPECT_EQ(dialog->width, 250);
  EXPECT_EQ(dialog->height, 180);
  ASSERT_EQ(dialog->count, 3u);
  EXPECT_EQ(dialog->controls[0].kind, ControlKind::DefButton);
  EXPECT_STREQ(dialog->controls[0].text, "OK");
  EXPECT_EQ(dialog->controls[1].id, 13133u);
  EXPECT_EQ(dialog->controls[1].kind, ControlKind::Edit);
  EXPECT_EQ(dialog->controls[1].y, -5);
  EXPECT_EQ(dialog->controls[2].id, 0xFFFFu);
  EXPECT_EQ(dialog->controls[2].kind, ControlKind::Static);

  // A dialog without controls is still found; the unknown id 101 gives a null pointer.
  const auto* empty = res.dialog(100);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0u);
  EXPECT_EQ(res.dialog(101), nullptr);
  EXPECT_EQ(res.dialogIds(), (std::vector<std::uint32_t>{100, 15002}));
}

TEST_F(ResourceLibraryTest, FailedLoadReportsErrorDllWithThePath) {
  ResourceLibrary res;
  EXPECT_FALSE(res.load("d_mres.dll"));
  EXPECT_EQ(res.errorText(), "Error DLL " + (prog_ / "d_mres.so").string());
  EXPECT_FALSE(res.isLoaded());

  EXPECT_FALSE(res.load("e_broken.dll"));
  EXPECT_EQ(res.errorText(), "Error DLL " + (prog_ / "e_broken.so").string());

  // A name with a folder part is reported just as given, without the program folder and the .so
  // ending.
  EXPECT_FALSE(res.load("../d_mres.dll"));
  EXPECT_EQ(res.errorText(), "Error DLL ../d_mres.dll");
  EXPECT_EQ(res.string(18022), std::nullopt);
  EXPECT_EQ(res.menu(17001), nullptr);
  EXPECT_TRUE(res.menuIds().empty() && res.dialogIds().empty());
}

}  // namespace
