/*
 * Runs CopyProject on a temporary copy of the Demo project, with a scripted host in place of the
 * dialog, the busy display, the pause and the opening of the result. The fixture first adds a
 * third controller to the project on disk and then reads it into konfig. A test sets the host's
 * answer or alters the controller folders, calls CopyProject, and compares the files on disk, the
 * messages in the sink and what the host recorded. The clock moves on only when the host pauses,
 * so the identifiers in the copy can be foretold.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/KilledSet.h"
#include "platform/profile/Profile.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectCopy.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

namespace fsys = std::filesystem;
namespace C = CopyProjectResult;
using test::TempDir;

// The program's part, scripted: the dialog's answer, and a clock that the
// pause moves on.
class ScriptedCopyHost : public CopyProjectHost {
 public:
  ScriptedCopyHost(test::RecordingSink& s, test::FixedClock& c) : sink(s), clock(c) {}
  bool RunNewProjectDialog(NewProjectPaths& out, const std::string& version) override {
    shownVersion = version;
    if (!dialogOk) return false;
    // Goes in front of the answers a test has queued, and before AcceptNewProject runs, so that it
    // is the next one taken.
    sink.answers.push_front(kAnswerOk);
    const bool ok = AcceptNewProject(paths) == NewProjectFormResult::kCreated;
    // Copied after AcceptNewProject, so that whatever it does to paths reaches the caller, also
    // when it did not create the project.
    out = paths;
    return ok;
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void Pause(int ms) override {
    pauses.push_back(ms);
    // Plain addition without a carry into the minute: the fixture starts at second 3, and three
    // pauses bring it to 6.
    clock.time.second += 1;
  }
  void OpenCopy(const std::string& file) override { opened = file; }

  test::RecordingSink& sink;
  test::FixedClock& clock;
  NewProjectPaths paths;
  bool dialogOk = true;
  std::string shownVersion, opened;
  std::vector<bool> busyChanges;
  std::vector<int> pauses;
};

class ProjectCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir / "proj");
    // A third controller, so that the pauses and identifiers show.
    {
      // A configuration of its own, so that the three-controller file is complete on disk before
      // konfig reads it.
      CProjKonfig k(env);
      ASSERT_EQ(k.ReadProjectFile(), 0);
      // A copy of the first record; only the folder name changes, so the new controller starts
      // with the same identifier as the first.
      SteuerungsDaten third = *k.GetController(0);
      third.ordnername = "Dritte";
      k.AppendController(third);
      ASSERT_EQ(k.WriteProjectFile(), 0);
      test::copyTree(dir / "proj/Presse", dir / "proj/Dritte");
    }
    platform::profile::clearCache();
    ASSERT_EQ(konfig.ReadProjectFile(), 0);
    // Taken after the third controller was added: this is the state the open project must still
    // have after a copy.
    original = test::readBytes(dir / "proj/Demo._pr");
    host.paths = {"KOPIE", dir / "copies", {}, {}, {}};
  }
  // Reads from the disk, not from the cache. The number n counts from 1 like the section names,
  // and "-" stands for a missing key.
  std::string copyKey(int n, const std::string& key) {
    platform::profile::clearCache();
    return platform::profile::getString(dir / "copies/KOPIE/KOPIE._pr", "Steuerung" + std::to_string(n), key,
                                        "-");
  }

  // Members are built in this order: env needs dir, konfig needs env, and host keeps references to
  // sink and clock.
  TempDir dir;
  test::RecordingSink sink;
  test::FixedClock clock{{2026, 3, 2, 9, 5, 3}};
  SimpleProjectEnvironment env{dir / "proj/Demo._pr", test::progdataDir(), "e_"};
  CProjKonfig konfig{env};
  ScriptedCopyHost host{sink, clock};
  std::string original;
};

TEST_F(ProjectCopyTest, CopiesRenamesAndRenewsEachIdentifierInTheCopyOnly) {
  std::vector<std::string> before;
  for (int i = 0; i < 3; ++i) before.push_back(konfig.GetController(i)->datumskennung);
  sink.answers = {};
  std::string file;
  ASSERT_EQ(CopyProject(konfig, host, "5_22m03", 1, file), C::kOk);
  EXPECT_EQ(file, dir / "copies/KOPIE/KOPIE._pr");
  EXPECT_EQ(host.shownVersion, "5_22m03");
  // One pause for each of the three controllers. Without them the clock would stand still and the
  // identifiers could not differ.
  EXPECT_EQ(host.pauses, (std::vector<int>{kCopyPauseMs, kCopyPauseMs, kCopyPauseMs}));
  EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fsys::exists(dir / "copies/KOPIE/Demo._pr"));
  EXPECT_TRUE(fsys::exists(dir / "copies/KOPIE/Dritte"));
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(file, "Projekt", "Projektname", "-"), "KOPIE");
  const std::string ids[] = {copyKey(1, "Datumskennung"), copyKey(2, "Datumskennung"),
                             copyKey(3, "Datumskennung")};
  // The date 20260302 followed by 90503: the hour has no leading zero. Second 03 shows that the
  // first identifier is taken before a pause has moved the clock.
  EXPECT_EQ(ids[0], "2026030290503");
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  // The open project keeps its file and its identifiers.
  EXPECT_EQ(test::readBytes(dir / "proj/Demo._pr"), original);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(konfig.GetController(i)->datumskennung, before[i]);
  // Offered to open (the default answer is No).
  EXPECT_EQ(sink.messages.back().ids(), std::vector<int>{txt::kOpenCopy});
  EXPECT_TRUE(host.opened.empty());
}

// A save of program, definitions and texts (which removes the old code) that
// a crash cut short once its journal was whole is completed before the
// controller folder is copied: the copy holds the whole save.
TEST_F(ProjectCopyTest, ASaveCutShortIsCompletedBeforeTheFolderIsCopied) {
  const std::string presse = dir / "proj/Presse/";
  const std::vector<suite::testing::SetFile> save = {{presse + "1k4.ncp", "N10 G01 X300\r\n"},
                                                     {presse + "1k4.fhr", "saved definitions\r\n"},
                                                     {presse + "e_1k4.txf", "saved texts\r\n"}};
  // The save stops at the rename of the second of three files, so the folder is left between the
  // old and the new state. 1k4.cod is the file this save removes.
  ASSERT_TRUE(suite::testing::killSetAt("rename 1k4.fhr", save, {presse + "1k4.cod"}));
  std::string file;
  ASSERT_EQ(CopyProject(konfig, host, "", 0, file), C::kOk);
  // The source folder is checked as well: the save is completed there, not just in the copy.
  for (const std::string& folder : {presse, dir / "copies/KOPIE/Presse/"}) {
    for (const auto& [path, bytes] : save)
      EXPECT_EQ(test::readBytes(folder + fsys::path(path).filename().string()), bytes) << folder << path;
    EXPECT_FALSE(fsys::exists(folder + "1k4.cod")) << folder;
    // No temporary file of the interrupted save may stay behind in either folder.
    for (const auto& entry : fsys::directory_iterator(folder))
      EXPECT_FALSE(platform::fs::isTempName(entry.path().filename().string())) << entry.path();
  }
}

TEST_F(ProjectCopyTest, CancelAndFailuresLeaveNoNewFolder) {
  host.dialogOk = false;
  std::string file;
  EXPECT_EQ(CopyProject(konfig, host, "", 1, file), C::kCancelled);
  EXPECT_FALSE(fsys::exists(dir / "copies"));

  // A controller folder without files: the file copy fails, the new tree goes.
  host.dialogOk = true;
  // The folder is made again but left empty, so the project still finds it and it is the copying
  // that fails.
  fsys::remove_all(dir / "proj/Dritte");
  fsys::create_directories(dir / "proj/Dritte");
  // Drops the messages so far, so that the last one below must come from the failed copy.
  sink.messages.clear();
  EXPECT_EQ(CopyProject(konfig, host, "", 1, file), C::kCopyFailed);
  EXPECT_FALSE(fsys::exists(dir / "copies/KOPIE"));
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages.back().ids(), std::vector<int>{txt::kCopyFailed});
  EXPECT_EQ(sink.composed(sink.messages.size() - 1), "<16013>-3");
  EXPECT_EQ(test::readBytes(dir / "proj/Demo._pr"), original);
}

}  // namespace
}  // namespace project::model
