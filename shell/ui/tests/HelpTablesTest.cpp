/*
 * Checks how help files are found: the fallback between languages, the syntax of help roots, and
 * that the help keys written in the sources have their INI entry and pages. The last test scans
 * the source tree itself, so a new window with a literal key is covered without changing the test.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/profile/Profile.h"

#include "shell/model/Messages.h"
#include "shell/ui/CHilfe.h"
#include "shell/ui/tests/ShellUiFixture.h"

namespace shell::ui {
namespace {

namespace fsys = std::filesystem;
using HelpTables = test::ShellUiFixture;

TEST_F(HelpTables, GeneralHelpFallsBackToEnglish) {
  CHilfe help({prog(), "", "d_", "", ""});
  std::string file;
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_main.chm");
  // With the German folder gone, the same call must still succeed and deliver the English file.
  fsys::remove_all(root_ / "prog/Hilfe/Allgemein/d_main");
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "e_main.chm");
}

TEST_F(HelpTables, ControllerHelpRootsAndSyntax) {
  CHilfe help({prog(), projectDir(), "d_", "KVX40", "Presse"});
  std::string root;
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + Hilfe", root), 0);
  EXPECT_EQ(root, prog() + "KVX40/Hilfe/");
  // The blank after the plus sign is required; the next lines show that a relative path and a
  // lower-case keyword are refused as well.
  EXPECT_EQ(help.ResolveRoot("STEUERUNG +Hilfe", root), 1);
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + ../..", root), 1);
  EXPECT_EQ(help.ResolveRoot("steuerung", root), 1);
  EXPECT_EQ(help.ResolveRoot("PROJEKT", root), 0);
  std::string file;
  EXPECT_EQ(help.FindHelpFile("pj", 1, file, 1), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_kvx40_pj.chm");
  EXPECT_EQ(help.FindPictureFile(1, file), 1);
  // Refused roots are reported by the return value alone, without a message box.
  EXPECT_EQ(prompter_->texts().size(), 0);
}

// The help keys the windows ask for: the introduction keys and the keys of
// their help files, as the sources name them.
std::set<std::string> HelpKeysInCode() {
  std::set<std::string> keys;
  for (const char* area : {"shell", "link", "masks", "nc", "curves", "fieldbus"}) {
    const fsys::path folder = fsys::path(SUITE_SOURCE_DIR) / area;
    // An area without a folder is skipped, not treated as an error.
    if (!fsys::is_directory(folder)) continue;
    for (const auto& entry : fsys::recursive_directory_iterator(folder)) {
      const std::string path = entry.path().string();
      // Tests are left out, since their keys are not ones the program asks for.
      if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos) continue;
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::stringstream text;
      text << std::ifstream(entry.path()).rdbuf();
      const std::string source = text.str();
      // Finds only keys written as a literal directly in the call: FindHelpFile("pj", 1 gives
      // "pj", while a key passed in a variable is not seen.
      for (const std::string call : {"CStartHilfe().Show(\"", "FindHelpFile(\""}) {
        for (auto at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
          const auto begin = at + call.size();
          keys.insert(source.substr(begin, source.find('"', begin) - begin));
        }
      }
    }
  }
  return keys;
}

TEST_F(HelpTables, EveryHelpKeyInCodeHasItsEntryAndPagesInBothLanguages) {
  const std::set<std::string> keys = HelpKeysInCode();
  // Two known keys prove that the scan worked; with an empty set the loops below would pass
  // without checking anything.
  ASSERT_TRUE(keys.count("main") && keys.count("pj"));
  for (const auto& type : fsys::directory_iterator(root_ / "prog")) {
    // Only folders with a Hilfe.ini are taken as controller types.
    if (!fsys::exists(type.path() / "Hilfe.ini")) continue;
    const std::string typeName = type.path().filename().string();
    for (const std::string lang : {"d_", "e_"}) {
      CHilfe help({prog(), projectDir(), lang, typeName, "Presse"});
      for (const std::string& key : keys) {
        std::string file;
        EXPECT_EQ(help.FindHelpFile(key, 1, file, 1), 1) << key << " " << typeName << " " << lang;
        // The prefix must match the language asked for, or the English fallback would hide a
        // missing German page.
        EXPECT_EQ(fsys::path(file).filename().string().substr(0, 2), lang) << key << " " << typeName;
        // The default "leer" comes back only if the entry is missing or holds that very word.
        EXPECT_NE(platform::profile::getString(prog() + "TARVOS.ini", "HelpHandling", key, "leer"), "leer")
            << key;
      }
    }
  }
  EXPECT_EQ(prompter_->texts().size(), 0) << prompter_->texts().value(0).toStdString();
}

}  // namespace
}  // namespace shell::ui
