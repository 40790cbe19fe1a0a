/*
 * Runs the upgrade of an older project folder on a copy of a fixture project and checks the result
 * codes, the records in memory and the files on disk. A test builds an OlderProject, may break a
 * file or plant a generator failure, and then passes the project's context to CProjektKonverter.
 * Where the tree has to come back unchanged, a snapshot taken after the breakage and before the
 * upgrade is the reference. The later tests call single steps, the R-parameter rebuild and the
 * reading of type defaults directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/FailureTools.h"
#include "platform/profile/Profile.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/tests/UpgradeTestSupport.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace tarvos32::convert {
namespace {

namespace fsys = std::filesystem;
namespace U = UpgradeResult;
using project::model::CProjKonfig;
using project::model::SimpleProjectEnvironment;
using project::model::test::TempDir;

constexpr const char* kProgramId = "5_22m03n03d01x01k01v05";

// The three-controller project of data levels 5, 6 and 7, copied to a
// temporary folder, with its configuration and a recording generator.
struct OlderProject {
  // The members exist before this body runs: konfig is built from a default env, and the
  // assignment fills that same env object once the project files are in place.
  OlderProject() {
    suite::testing::copyTree(test::dataDir() + "/older_m02n02d01x01k01v03", root / "ALT");
    env = SimpleProjectEnvironment(root / "ALT/ALT._pr", test::programDir());
  }
  std::string folder(const std::string& rel = "") const { return root / ("ALT/" + rel); }
  UpgradeContext context() { return UpgradeContext{konfig, kProgramId, &generators}; }
  // n counts from 0 (Eins, Zwei, Drei) and must name a controller that has been read, since the
  // result is dereferenced.
  const project::model::SteuerungsDaten& record(int n) const { return *konfig.GetController(n); }

  // Order matters: env must be built before konfig, which takes it, and root is destroyed last,
  // after the members that work in its folder.
  TempDir root;
  project::model::test::RecordingSink sink;
  SimpleProjectEnvironment env;
  CProjKonfig konfig{env};
  test::RecordingFactory generators;
};

TEST(FolderUpgrade, BringsEveryControllerUpAndDropsTheBackup) {
  OlderProject p;
  auto c = p.context();
  ASSERT_EQ(CProjektKonverter::UpgradeProjectFolder(c), U::kOk);
  EXPECT_EQ(p.konfig.GetVersionNumber(), kProgramId);
  EXPECT_FALSE(fsys::exists(p.root / "ALT_original"));
  // An empty Hauptvers takes SW-VersionsNr.; a long one is cut to four.
  EXPECT_EQ(p.record(0).hauptvers, "5_07");
  EXPECT_EQ(p.record(1).hauptvers, "4_14");
  EXPECT_EQ(p.record(1).swVersion, "4_14");
  // 9600 goes up, 19200 stays.
  EXPECT_EQ(p.record(0).verbindung.baud, "56000");
  EXPECT_EQ(p.record(1).verbindung.baud, "19200");
  // Records without CAN rates take the type's defaults; others keep theirs.
  EXPECT_EQ(p.record(0).canBaudraten, (std::vector<std::string>{"500K", "1M"}));
  EXPECT_EQ(p.record(0).ncHidden, "3");
  EXPECT_EQ(p.record(0).steuerungskennungstyp, 1);
  EXPECT_EQ(p.record(0).firmwaremenu, 1);  // the template has none
  EXPECT_EQ(p.record(2).canBaudraten, std::vector<std::string>{"250K"});
  EXPECT_EQ(p.record(2).ncHidden, "9");
  EXPECT_EQ(p.record(2).firmwaremenu, 3);
  // Level 7: machine-data windows renamed, old texts gone, deeper folders kept.
  EXPECT_TRUE(fsys::exists(p.folder("Drei/md_standard.bin")));
  EXPECT_FALSE(fsys::exists(p.folder("Drei/standard.bin")));
  EXPECT_FALSE(fsys::exists(p.folder("Drei/d_fmdtxt.txm")));
  EXPECT_TRUE(fsys::exists(p.folder("Drei/md_wini.ini")));
  EXPECT_FALSE(fsys::exists(p.folder("Eins/md_wini.ini")));
  EXPECT_EQ(suite::testing::readBytes(p.folder("Drei/archiv/alt/1k4.ncp")), "kept deep down");
  EXPECT_TRUE(fsys::exists(p.folder("Zwei/rpwin_muster.ini")));
  // Texts are exported only where the interface language's file is missing.
  EXPECT_TRUE(fsys::exists(p.folder("Zwei/i_1k4.txf")));
  EXPECT_FALSE(fsys::exists(p.folder("Eins/i_1k4.txf")));
  // Every axis, 0 to the axis count, of every controller.
  EXPECT_EQ(p.generators.log.calls.size(), 3u * 2u * 3u);
  EXPECT_EQ(p.generators.log.calls.front(), "Eins read rpwin_muster.ini Uebersicht Gruppe");
  EXPECT_EQ(p.generators.log.calls.back(), "Drei write 1");
  // Nothing is written to the project file by the step itself.
  EXPECT_NE(suite::testing::readBytes(p.folder("ALT._pr")).find("5_07m02n02d01x01k01v03"), std::string::npos);
}

TEST(FolderUpgrade, FailuresLeaveTheTreeAsItWas) {
  struct Case {
    const char* name;
    int expected;
    void (*breakIt)(OlderProject&);
  };
  const Case cases[] = {
      {"second controller without version.txt", U::kNoDataLevel,
       [](OlderProject& p) { fsys::remove(p.folder("Zwei/version.txt")); }},
      {"unknown data level", U::kUnknownDataLevel,
       [](OlderProject& p) { suite::testing::writeCrLf(p.folder("Drei/version.txt"), "[Version]\nPC=4\n"); }},
      {"windows not built", U::kRParamWindowsFailed,
       [](OlderProject& p) {
         // An entry names the controller's folder and the axis. Failing at the second controller
         // comes after work on the first, so there are changes to undo.
         p.generators.log.failBuild.insert({"Zwei", 1});
       }},
      {"md_standard.bin in the way", U::kStandardNotRenamed,
       [](OlderProject& p) { suite::testing::writeBytes(p.folder("Drei/md_standard.bin"), "x"); }},
  };
  for (const auto& k : cases) {
    OlderProject p;
    k.breakIt(p);
    // Taken after breakIt, so the damage done by the case belongs to the state that must come
    // back, a planted md_standard.bin included.
    const auto before = test::snapshot(p.folder());
    auto c = p.context();
    EXPECT_EQ(CProjektKonverter::UpgradeProjectFolder(c), k.expected) << k.name;
    EXPECT_EQ(test::snapshot(p.folder()), before) << k.name;
    EXPECT_FALSE(fsys::exists(p.root / "ALT_original")) << k.name;
    EXPECT_FALSE(fsys::exists(p.root / "ALT_err")) << k.name;
  }
}

TEST(FolderUpgrade, LeftoverBackupIsRefusedAndKept) {
  OlderProject p;
  // The backup's name is already taken, so the upgrade must stop before it touches the project and
  // must not clear the folder to make room.
  suite::testing::writeBytes(p.root / "ALT_original/someone.txt", "theirs");
  const auto before = test::snapshot(p.folder());
  auto c = p.context();
  EXPECT_EQ(CProjektKonverter::UpgradeProjectFolder(c), U::kBackupNotCreated);
  EXPECT_EQ(test::snapshot(p.folder()), before);
  EXPECT_EQ(suite::testing::readBytes(p.root / "ALT_original/someone.txt"), "theirs");
  EXPECT_EQ(p.sink.messages.size(), 1u);  // the folder helper's "not empty"
}

// The backup holds second names of the project's files, and whatever the
// upgrade rewrites becomes a new file: a restore gives back the very files of
// before, bytes and read-only attribute, and dropping the backup after success
// changes none of the project's files.
TEST(FolderUpgrade, LinkedBackupGivesBackTheOriginalFiles) {
  // The inode number tells whether a path still names the same file, which equal bytes cannot
  // show. If stat fails the zeroed struct gives 0, so two missing files would compare equal.
  const auto inode = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
  };
  for (const bool fail : {true, false}) {
    OlderProject p;
    platform::fs::setReadOnly(p.folder("Drei/d_fmdtxt.txm"), true);  // deleted at level 7
    platform::fs::setReadOnly(p.folder("Eins/xk4.fhr"), true);       // only read
    // Axis 1 of Drei is the last one rebuilt, so the failure comes as late as the generator can
    // cause it.
    if (fail) p.generators.log.failBuild.insert({"Drei", 1});
    const auto before = test::snapshot(p.folder());
    const auto iniBefore = inode(p.folder("pj.ini"));
    auto c = p.context();
    EXPECT_EQ(CProjektKonverter::UpgradeProjectFolder(c), fail ? U::kRParamWindowsFailed : U::kOk);
    EXPECT_TRUE(platform::fs::isReadOnly(p.folder("Eins/xk4.fhr"))) << fail;
    if (!fail) {
      // Backup and project share one file under two names. Writing in place would change the
      // backup as well, so a rewritten pj.ini must have a new inode.
      EXPECT_NE(inode(p.folder("pj.ini")), iniBefore) << "replaced, not written in place";
      continue;
    }
    EXPECT_EQ(test::snapshot(p.folder()), before);
    EXPECT_EQ(inode(p.folder("pj.ini")), iniBefore) << "the original file itself is back";
    EXPECT_TRUE(platform::fs::isReadOnly(p.folder("Drei/d_fmdtxt.txm")));
    EXPECT_FALSE(fsys::exists(p.root / "ALT_original"));
    EXPECT_FALSE(fsys::exists(p.root / "ALT_err"));
  }
}

// A folder that already bears the failed copy's name is someone else's: the
// failed copy steps aside under the next free name, and the project is back.
TEST(FolderUpgrade, ARestoreDoesNotNeedTheFailedCopysNameFree) {
  OlderProject p;
  suite::testing::writeBytes(p.root / "ALT_err/theirs.txt", "theirs");
  // Both a folder and a plain file block the first two names, which leaves ALT_err3 for the failed
  // copy; it must be gone again at the end.
  suite::testing::writeBytes(p.root / "ALT_err2", "a file of that name");
  p.generators.log.failBuild.insert({"Zwei", 1});
  const auto before = test::snapshot(p.folder());
  auto c = p.context();
  EXPECT_EQ(CProjektKonverter::UpgradeProjectFolder(c), U::kRParamWindowsFailed);
  EXPECT_EQ(test::snapshot(p.folder()), before);
  EXPECT_EQ(test::snapshot(p.root / "ALT_err"),
            (std::map<std::string, std::string>{{"theirs.txt", "theirs"}}));
  EXPECT_EQ(suite::testing::readBytes(p.root / "ALT_err2"), "a file of that name");
  EXPECT_FALSE(fsys::exists(p.root / "ALT_err3"));
  EXPECT_FALSE(fsys::exists(p.root / "ALT_original"));
  EXPECT_TRUE(p.sink.messages.empty());
}

// The restore gives back every folder with its mode, read-only ones
// included, and the failed copy goes even where its folders are read-only;
// the user who owns the project runs it (the permissions are not root's).
TEST(FolderUpgrade, TheRestoreGivesBackFolderModesAndRemovesReadOnlyFolders) {
  const auto mode = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  };
  for (const bool fail : {true, false}) {
    OlderProject p;
    if (fail) p.generators.log.failBuild.insert({"Zwei", 1});
    // Mode 0555 forbids adding or removing entries, so these folders cannot be emptied as they
    // stand. The end of the loop makes them writable again for the cleanup.
    ASSERT_EQ(::chmod(p.folder("Drei/archiv/alt").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(p.folder("Drei/archiv").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(p.folder("Eins").c_str(), 0750), 0);
    // Permission bits do not hold root back, so a root run hands the tree to an unprivileged user
    // and upgrades as that user. lchown changes a link itself, not its target. The iterator yields
    // only what lies below the root folder, hence the separate chown, and the backup is created
    // right in that folder.
    if (::getuid() == 0) {
      for (const auto& e : fsys::recursive_directory_iterator(p.root.path()))
        ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(p.root.path().c_str(), 65534, 65534), 0);
    }
    const auto before = test::snapshot(p.folder());
    auto c = p.context();
    EXPECT_EQ(runAsNobody([&] { return -CProjektKonverter::UpgradeProjectFolder(c); }),
              fail ? -U::kRParamWindowsFailed : U::kOk)
        << fail;
    if (fail) {
      EXPECT_EQ(test::snapshot(p.folder()), before);
    }
    EXPECT_EQ(mode(p.folder("Drei/archiv")), 0555u) << fail;
    EXPECT_EQ(mode(p.folder("Drei/archiv/alt")), 0555u) << fail;
    EXPECT_EQ(mode(p.folder("Eins")), 0750u) << fail;
    EXPECT_FALSE(fsys::exists(p.root / "ALT_err")) << fail;
    EXPECT_FALSE(fsys::exists(p.root / "ALT_original")) << fail;
    ::chmod(p.folder("Drei/archiv/alt").c_str(), 0755);
    ::chmod(p.folder("Drei/archiv").c_str(), 0755);
  }
}

TEST(FolderUpgrade, StepsOfOneChainShareTheRecords) {
  OlderProject p;
  auto c = p.context();
  ASSERT_EQ(CProjektKonverter::SetVersionOnly(c), StepResult::kOk);
  p.konfig.SelectController(0);
  // Set between two steps and not saved: if the second step read the records from disk again, this
  // value would be lost.
  p.konfig.SetNCHidden("changed in memory");
  ASSERT_EQ(CProjektKonverter::CopyTemplatesAndSetVersion(c), StepResult::kOk);
  EXPECT_EQ(p.record(0).ncHidden, "changed in memory");
  EXPECT_EQ(p.konfig.GetVersionNumber(), kProgramId);

  OlderProject noIni;
  // Nothing creates this folder, so the step finds no template to copy and must say so.
  noIni.env.programDir = noIni.root / "empty/";
  auto c2 = noIni.context();
  EXPECT_EQ(CProjektKonverter::CopyTemplatesAndSetVersion(c2), StepResult::kNoTemplateCopied);
}

TEST(RParamWindows, EveryAxisIsTriedAndTheLastFailureStands) {
  OlderProject p;
  ASSERT_EQ(p.konfig.ReadProjectFile(), 0);
  p.konfig.SelectController(1);
  // Axis 0 fails, yet axis 1 is still written and the result remains the failure of axis 0.
  p.generators.log.failBuild.insert({"Zwei", 0});
  EXPECT_EQ(CProjektKonverter::UpdateRParamWindows(p.konfig, &p.generators), RParamResult::kNotBuilt);
  EXPECT_EQ(p.generators.log.calls.back(), "Zwei write 1");

  // Axis 0 still fails to build, but now axis 1 has no definition file either. Its failure comes
  // later and replaces kNotBuilt as the result.
  fsys::remove(p.folder("Zwei/1k4.fhr"));
  EXPECT_EQ(CProjektKonverter::UpdateRParamWindows(p.konfig, &p.generators),
            RParamResult::kDefinitionUnreadable);
  // A program without a generator cannot rebuild anything.
  EXPECT_EQ(CProjektKonverter::UpdateRParamWindows(p.konfig, nullptr), RParamResult::kTemplateUnreadable);
}

TEST(TypeDefaults, AbsentKeysTakeTheirDefaults) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* body;
    int result;
    std::vector<std::string> can;
    int current, kennung, menu;
  };
  // With a missing or non-numeric count the rates already in the struct stay. With a readable
  // count every number up to it is tried: count 3 without rate 2 gives -1, but rates 1 and 3 are
  // still taken, so the list is 1M, 5K.
  const Case cases[] = {
      {"full",
       "AnzahlCANBaudrate=1\nCANBaudrate1=1M\nAktuelleCANBaudrate=1\nSteuerungskennungstyp=2\nFirmwaremenu="
       "0\n",
       0,
       {"1M"},
       1,
       2,
       0},
      {"nothing", "", 0, {"kept"}, 7, 0, 1},
      {"count not a number", "AnzahlCANBaudrate=x\nCANBaudrate1=1M\n", 0, {"kept"}, 7, 0, 1},
      {"second rate missing",
       "AnzahlCANBaudrate=3\nCANBaudrate1=1M\nCANBaudrate3=5K\n",
       -1,
       {"1M", "5K"},
       0,
       0,
       1},
  };
  for (const auto& k : cases) {
    const std::string file = dir / (std::string(k.name) + "._pr");
    suite::testing::writeCrLf(file, std::string("[Steuerung]\n") + k.body);
    TypeDefaults d;
    // These two cases start with values of their own, so that leaving the rates alone can be told
    // from resetting them.
    if (std::string(k.name) == "nothing" || std::string(k.name) == "count not a number") {
      d.canBaudraten = {"kept"};
      d.aktuelleCanBaudrate = 7;
    }
    EXPECT_EQ(CProjektKonverter::ReadTypeDefaults(file, d), k.result) << k.name;
    EXPECT_EQ(d.canBaudraten, k.can) << k.name;
    EXPECT_EQ(d.aktuelleCanBaudrate, k.current) << k.name;
    EXPECT_EQ(d.steuerungskennungstyp, k.kennung) << k.name;
    EXPECT_EQ(d.firmwaremenu, k.menu) << k.name;
  }
  // The folder holds only the case files and no version.txt, which gives -1.
  EXPECT_EQ(CProjektKonverter::ReadFolderPcVersion(dir.path()), -1);
}

}  // namespace
}  // namespace tarvos32::convert
