// Opening a machine-data document: load results, the configuration and the
// files written at close.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"

namespace masks::testing {
namespace {

using suite::testing::readBytes;
using suite::testing::writeCrLf;

class LoadTest : public DocFixture {};

// Looks for a part of a text, since the messages also hold wording and paths that the cases do not
// fix.
bool contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(LoadTest, LoadResultsAndTheirMessages) {
  struct Case {
    const char* name;
    // Runs after the fresh copy of the sample and before the document opens. It may damage files
    // or change the fixture's language.
    std::function<void(DocFixture&)> spoil;
    int configAnswer;
    int result;
    const char* message;  // part of the message shown, empty for none
  };
  const std::vector<Case> cases = {
      {"loaded", [](DocFixture&) {}, 0, 0, ""},
      {"a definition table missing", [](DocFixture& f) { platform::fs::removeFile(f.file("2k4.md")); }, 0, 1,
       ""},
      {"no configuration chosen", [](DocFixture&) {}, -2, 2, ""},
      {"standard window file missing",
       [](DocFixture& f) { platform::fs::removeFile(f.file("md_fenster.def")); }, 0, 3, ": 3:  42"},
      {"a control file with an unknown kind",
       [](DocFixture& f) {
         std::string t = readBytes(f.file("md_eing.ini"));
         // The length 12 covers "TypC=HEXEDIT" exactly, so the rest of the file stays as it was.
         // If the sample had no such entry, find would give npos and replace would throw.
         t.replace(t.find("TypC=HEXEDIT"), 12, "TypC=WHEEL");
         suite::testing::writeBytes(f.file("md_eing.ini"), t);
       },
       0, 4, "md_eing.ini\n"},
      {"texts in neither language",
       [](DocFixture& f) {
         // Both files have to go: with one language left the texts still load, as the next case
         // shows.
         platform::fs::removeFile(f.file("e_md_bedien_itx.txm"));
         platform::fs::removeFile(f.file("d_md_bedien_itx.txm"));
       },
       0, 6, ": 6:  1"},
      {"texts only in English, user German",
       [](DocFixture& f) {
         platform::fs::removeFile(f.file("d_md_bedien_itx.txm"));
         f.language = "d_";
       },
       0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for every case brings back the files that the case before removed or changed.
    suite::testing::copyTree(MASKS_SAMPLE_DIR, temp_.path() + "/Demo");
    // A remembered configuration would open without the dialog, and the case's configAnswer would
    // go unused.
    platform::fs::removeFile(file("md_wini.ini"));
    // Compiled windows from an earlier case would be read in place of the definition files that
    // this case spoils.
    platform::fs::removeFile(file("md_bedien.bin"));
    // Set before the spoiling step, because the last case changes it to German there.
    language = "e_";
    c.spoil(*this);
    sink_.texts.clear();
    docUi_.configAnswer = c.configAnswer;
    const CMDDoc* doc = open();
    EXPECT_EQ(lastLoad, c.result);
    EXPECT_EQ(doc != nullptr, c.result == 0);
    if (*c.message) {
      EXPECT_TRUE(contains(sink_.texts, c.message)) << ::testing::PrintToString(sink_.texts);
    }
    close();
    // A document that did not load writes nothing.
    EXPECT_EQ(platform::fs::exists(file("md_bedien.bin")), c.result == 0);
  }
}

// The first open compiles the definition files, and its close writes the binary files and the
// layout. The second open has to find the configuration, the windows and their layout in those
// files alone, without asking.
TEST_F(LoadTest, CompiledWindowsAreWrittenAtCloseAndReadNextTime) {
  docUi_.configAnswer = 0;
  CMDDoc* doc = open();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->WritesBinaryFiles());
  // The dialog came up once, with -1 because no configuration was remembered yet.
  EXPECT_EQ(docUi_.configShown, std::vector<int>{-1});
  // Only the remembered configuration is in the new layout file until close.
  EXPECT_EQ(platform::profile::getString(file("md_wini.ini"), "Allgemein", "Konfig", ""), "md_bedien");
  EXPECT_FALSE(platform::fs::exists(file("md_bedien.bin")));
  // Opens a second window, so that the layout written at close counts 2 and the next open has
  // something beyond the main window to restore.
  doc->OpenWindow(2);
  close();
  EXPECT_TRUE(platform::fs::exists(file("md_bedien.bin")));
  EXPECT_TRUE(platform::fs::exists(file("e_md_bedien_bmp.bin")));
  EXPECT_EQ(platform::profile::getString(file("md_wini.ini"), "Allgemein", "Anz_md_bedien", ""), "2");

  // The remembered configuration opens without the dialog, from the binary
  // file, with window 2 open again.
  doc = open();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->WritesBinaryFiles());
  // Still one entry, the one from the first open: the dialog was not shown again.
  EXPECT_EQ(docUi_.configShown.size(), 1u);
  EXPECT_NE(doc->FindView(2), nullptr);
}

// A first open and close leave a proper layout file, in which one count is then changed to 40. The
// error gets its message, but the load result stays 0, because a bad layout does not keep the
// machine data from opening.
TEST_F(LoadTest, ALayoutFileWithAFormatErrorIsReportedAndTheDocumentOpens) {
  docUi_.configAnswer = 0;
  ASSERT_NE(open(), nullptr);
  close();
  platform::profile::writeString(file("md_wini.ini"), "Allgemein", "Anz_md_bedien", "40");
  sink_.texts.clear();
  EXPECT_NE(open(), nullptr);
  EXPECT_EQ(lastLoad, 0);
  EXPECT_TRUE(contains(sink_.texts, ": 5:  27")) << ::testing::PrintToString(sink_.texts);
}

// In every configuration of the shipped sample, a button that opens a window
// names one the configuration holds (otherwise it does nothing).
TEST(SampleMasks, EveryWindowAButtonOpensIsInItsConfiguration) {
  // Reads the sample where it lies, not the fixture's copy. Nothing is written here.
  const std::string folder = std::string(MASKS_SAMPLE_DIR) + "/Presse/";
  const std::string list = folder + "md_fenster.def";
  const int configurations = std::stoi(platform::profile::getString(list, "Allgemein", "AnzK", "0"));
  // Without this a list that could not be read would give 0 configurations, and the test would
  // pass with nothing checked.
  ASSERT_GE(configurations, 2);
  for (const char* language : {"d_Konfiguration", "e_Konfiguration"}) {
    for (int k = 1; k <= configurations; ++k) {
      std::istringstream entry(
          platform::profile::getString(list, language, "Konfig" + std::to_string(k), ""));
      std::string base;
      // The first word of the entry is the base name of the configuration's file. The stream stops
      // at the blank, so the remaining words are ignored.
      entry >> base;
      const std::string set = folder + base + ".ini";
      const int windows = std::stoi(platform::profile::getString(set, "Allgemein", "AnzF", "0"));
      // All window numbers are gathered before a page is checked, since a button may open a window
      // that stands later in the file.
      std::set<int> numbers;
      // A set, so that a page used by several windows is checked once.
      std::set<std::string> pages;
      for (int w = 1; w <= windows; ++w) {
        const std::string section = "Fenster" + std::to_string(w);
        numbers.insert(std::stoi(platform::profile::getString(set, section, "Nummer", "0")));
        pages.insert(platform::profile::getString(set, section, "DatP", ""));
      }
      for (const std::string& page : pages) {
        const int controls = std::stoi(platform::profile::getString(folder + page, "Allgemein", "AnzP", "0"));
        for (int c = 1; c <= controls; ++c) {
          std::istringstream step(
              platform::profile::getString(folder + page, "Par" + std::to_string(c), "ERe1_1", ""));
          std::string panel, action;
          int target = 0;
          // An entry has the form panel, action, target: "0 FensterOeffnen 22" gives target 22. A
          // missing key gives an empty stream and is passed over like any other action.
          if (!(step >> panel >> action >> target) || action != "FensterOeffnen") continue;
          EXPECT_TRUE(numbers.count(target))
              << base << ": " << page << " Par" << c << " opens window " << target;
        }
      }
    }
  }
}

}  // namespace
}  // namespace masks::testing
