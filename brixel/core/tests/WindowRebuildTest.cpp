// The window files of a controller folder rebuilt after a conversion.

#include <gtest/gtest.h>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/WindowRebuild.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "masks/core/CFensterliste.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"

namespace brixel::testing {
namespace {

// Prepares a project whose second controller, with the folder Presse, is selected. Both paths end
// in a slash because the tests append file names directly. A failed ASSERT in SetUp keeps the test
// body from running.
class WindowRebuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    konfig.SetProjectFile(f.projectFile());
    ASSERT_EQ(konfig.Read(), 0);
    ASSERT_TRUE(konfig.SelectController(1));
    folder = f.project() + "Presse/";
    store = f.prog() + "Convert/KVX40/";
  }

  ScriptedUi ui;
  FixtureFolders f;
  CProjKonfig konfig;
  std::string folder, store;
};

TEST_F(WindowRebuildTest, EveryAxisFileIsRebuiltFromItsDefinitions) {
  ASSERT_EQ(RebuildWindowFiles(konfig, folder, store, 8), 0);
  for (const char* file : {"xk4_standard.bin", "1k4_standard.bin"}) {
    // A separate list reads the file back, so the window count comes from what was written to disk
    // and not from memory left by the rebuild.
    masks::CFensterliste back(2, folder, nullptr, nullptr);
    EXPECT_EQ(back.ReadBinaryFiles(folder + file, "", ""), 0) << file;
    EXPECT_EQ(back.windows().size(), 3u) << file;  // overview and two groups
  }
  // From generation 8 on the folder's own template stays.
  EXPECT_EQ(platform::profile::getString(folder + "rpwin_muster.ini", "Farb", "Achse0", ""), "1,2,3");
  // This text file comes with the store templates, as the generation 7 test shows; its absence
  // means that nothing was copied here.
  EXPECT_FALSE(platform::fs::exists(folder + "e_rp_standard_itx.txm"));
}

TEST_F(WindowRebuildTest, OlderGenerationsTakeTheStoreTemplates) {
  platform::profile::writeString(folder + "version.txt", "Version", "PC", "7");
  // The recognisable content lets the end of the test tell a rename from a new file:
  // md_standard.bin must hold these same bytes once standard.bin is gone.
  suite::testing::writeBytes(folder + "standard.bin", "md windows");
  suite::testing::writeBytes(folder + "e_fmdtxt.txm", "0\r\n");
  ASSERT_EQ(RebuildWindowFiles(konfig, folder, store, 7), 0);
  // The folder's own template had 1,2,3 here, so 255,255,255 proves that the store's copy replaced
  // it.
  EXPECT_EQ(platform::profile::getString(folder + "rpwin_muster.ini", "Farb", "Achse0", ""), "255,255,255");
  for (const char* file :
       {"e_rp_standard_itx.txm", "e_md_standard_itx.txm", "md_wini.ini", "md_fenster.def", "md_standard.bin"})
    EXPECT_TRUE(platform::fs::exists(folder + file)) << file;
  EXPECT_FALSE(platform::fs::exists(folder + "standard.bin"));
  EXPECT_FALSE(platform::fs::exists(folder + "e_fmdtxt.txm"));
  EXPECT_EQ(suite::testing::readBytes(folder + "md_standard.bin"), "md windows");
}

TEST_F(WindowRebuildTest, FailuresByStep) {
  // No store templates for an older generation.
  EXPECT_EQ(RebuildWindowFiles(konfig, folder, f.prog() + "Convert/none/", 6),
            RebuildResult::kTemplatesNotCopied);
  // Generation 1 to 4 and none at all.
  platform::profile::writeString(folder + "version.txt", "Version", "PC", "4");
  // The generation passed in stays 9 in both calls, so the PC key in version.txt alone decides the
  // result: 4 is too old, a missing key means no generation.
  EXPECT_EQ(RebuildWindowFiles(konfig, folder, store, 9), RebuildResult::kTooOld);
  platform::profile::deleteKey(folder + "version.txt", "Version", "PC");
  EXPECT_EQ(RebuildWindowFiles(konfig, folder, store, 9), RebuildResult::kNoGeneration);
}

TEST_F(WindowRebuildTest, EveryEntryIsTriedAndTheLastFailureCounts) {
  // A broken template fails every entry.
  platform::profile::deleteKey(folder + "rpwin_muster.ini", "Gruppe", "gEdt");
  // The same broken template is seen at two levels: the inner function names the cause, while
  // RebuildWindowFiles reports only which step failed.
  EXPECT_EQ(RebuildRParamWindows(konfig, folder), RParamResult::kTemplateUnreadable);
  EXPECT_EQ(RebuildWindowFiles(konfig, folder, store, 9), RebuildResult::kRParamWindowsFailed);
  platform::profile::writeString(folder + "rpwin_muster.ini", "Gruppe", "gEdt", "80 20 0");
  // An axis entry without an NC program has no definition file "fhr".
  platform::profile::writeString(f.projectFile(), "Steuerung2", "NC-Prog. Achse x", "leer");
  // The entry was changed in the file, so the project is read again and the controller selected
  // anew before the rebuild can see it.
  ASSERT_EQ(konfig.Read(), 0);
  ASSERT_TRUE(konfig.SelectController(1));
  EXPECT_EQ(RebuildRParamWindows(konfig, folder), RParamResult::kDefinitionUnreadable);
  // The failure of entry x must not stop the other entries, so the window file of 1k4 is still
  // expected.
  EXPECT_TRUE(platform::fs::exists(folder + "1k4_standard.bin"));
}

}  // namespace
}  // namespace brixel::testing
