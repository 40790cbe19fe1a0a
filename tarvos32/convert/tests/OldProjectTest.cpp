/*
 * Converts a copy of a stored 4_03 project and checks the result on disk, the messages and the
 * untouched source. LegacyProject lays out the project in a temporary folder and ties the
 * environment, configuration and scripted host together. A test first adjusts the host or damages
 * the old files, then calls convert(), which asks the host for a name and fills newFolder.
 * Snapshots taken before and after the call show whether the old folder changed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile/Profile.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "tarvos32/convert/tests/UpgradeTestSupport.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace tarvos32::convert {
namespace {

namespace fsys = std::filesystem;
namespace O = OldProjectResult;
using project::model::CProjKonfig;
using project::model::SimpleProjectEnvironment;
using project::model::test::TempDir;

constexpr const char* kCurrentProgramId = "5_22m03n03d01x01k01v05";

// The name dialog, scripted: it creates the folder as the real one does.
class ScriptedHost : public OldProjectHost {
 public:
  // Keeps a reference to the environment, so SetProjectFile() changes the same object that the
  // configuration and the tests read.
  ScriptedHost(SimpleProjectEnvironment& e, std::string parent) : env(e), parentFolder(std::move(parent)) {}
  bool RunNameDialog(project::model::NewProjectPaths& paths, const std::string& version,
                     const std::string& preset) override {
    shownVersion = version;
    shownName = preset;
    // The cancel path returns before paths is filled or a folder is created, but after the shown
    // values were recorded.
    if (!accept) return false;
    // An empty name stands for accepting the preset. With the default "NEU" the project file
    // becomes parentFolder/NEU/NEU._pr.
    paths.name = name.empty() ? preset : name;
    paths.projectFolder = parentFolder + "/" + paths.name;
    paths.projectFileName = paths.name + "._pr";
    paths.projectFilePath = paths.projectFolder + "/" + paths.projectFileName;
    fsys::create_directories(paths.projectFolder);
    return true;
  }
  void SetProjectFile(const std::string& path) override { env.projectFile = path; }

  SimpleProjectEnvironment& env;
  std::string parentFolder;
  std::string name = "NEU";
  bool accept = true;
  std::string shownVersion, shownName;
};

struct LegacyProject {
  LegacyProject() {
    suite::testing::copyTree(test::dataDir() + "/legacy_4_03", root / "old");
    // The environment is assigned after konfig and host were built. Both were given this same
    // member, so they see the new paths without being rebuilt.
    env = SimpleProjectEnvironment(root / "old/ANLAGE._pr", test::programDir());
  }
  int convert() {
    UpgradeContext c{konfig, kCurrentProgramId, nullptr};
    return CProjektKonverter::ConvertOldProject(c, host, newFolder);
  }
  // Edits the project file on disk, not konfig, so it has to run before convert(). Controller 1 is
  // the section "Steuerung1".
  void setVersion(int controller, const std::string& version) {
    platform::profile::writeString(root / "old/ANLAGE._pr", "Steuerung" + std::to_string(controller),
                                   "Hauptvers", version);
  }

  TempDir root;
  project::model::test::RecordingSink sink;
  SimpleProjectEnvironment env;
  // Declared after env because it is initialised from it, as is host below. Members are built in
  // order of declaration.
  CProjKonfig konfig{env};
  ScriptedHost host{env, root.path()};
  std::string newFolder;
};

TEST(OldProject, IsConvertedIntoTheNewFolderOnly) {
  LegacyProject p;
  // Taken before convert(), since the comparison further down covers file contents as well as
  // names.
  const auto before = test::snapshot(p.root / "old");
  ASSERT_EQ(p.convert(), O::kOk);
  EXPECT_EQ(p.host.shownName, "ANLAGE");
  EXPECT_EQ(p.host.shownVersion, kCurrentProgramId);
  EXPECT_EQ(p.newFolder, p.root / "NEU/");
  EXPECT_EQ(p.env.projectFile, p.root / "NEU/NEU._pr");
  EXPECT_EQ(test::snapshot(p.root / "old"), before);
  const std::string n = p.root / "NEU/";
  // ANLAGE._pr must be gone because the copy continues as NEU._pr. The markers of the old versions
  // and the old loader files must not survive either.
  for (const char* gone : {"ANLAGE._pr", "kvx4load.exe", "kvx4load.pif", "komini.cfg", "PRESSE/k4_v4_14.abs",
                           "FOERDER/k4_v4_12.abs"})
    EXPECT_FALSE(fsys::exists(n + gone)) << gone;
  for (const char* there : {"pj.ini", "PRESSE/version.txt", "FOERDER/rpwin_muster.ini", "FOERDER/1k4.md"})
    EXPECT_TRUE(fsys::exists(n + there)) << there;
  // "4_12" is converted as "4_14" and said so.
  EXPECT_EQ(p.konfig.GetController(1)->hauptvers, "4_14m00n01d00x00k00v00");
  // Exactly one message group with one id is expected, so an additional warning would also fail
  // here.
  EXPECT_EQ(p.sink.ids(), (std::vector<std::vector<int>>{{txt::kVersionReplaced}}));
  EXPECT_EQ(platform::profile::getString(n + "NEU._pr", "Projekt", "VersionsNr.COM-SW PC", ""),
            kCurrentProgramId);
}

// With an unchanged name the new project file has the same name as the copied one, so it cannot be
// told by its name that it was rewritten. The version entry shows it.
TEST(OldProject, KeepingTheOldNameRewritesTheCopiedFile) {
  LegacyProject p;
  p.host.name = "ANLAGE";
  p.host.parentFolder = p.root / "neu";
  fsys::create_directories(p.host.parentFolder);
  ASSERT_EQ(p.convert(), O::kOk);
  EXPECT_EQ(
      platform::profile::getString(p.root / "neu/ANLAGE/ANLAGE._pr", "Projekt", "VersionsNr.COM-SW PC", ""),
      kCurrentProgramId);
}

TEST(OldProject, FailuresNameTheControllerAndLeaveTheOldProject) {
  struct Case {
    const char* name;
    int expected;
    std::vector<int> messages;
    // A lambda without captures converts to this plain function pointer, which lets each case
    // carry its own damage.
    void (*breakIt)(LegacyProject&);
  };
  const Case cases[] = {
      {"second controller without marker",
       O::kNoMarker,
       {txt::kNoMarker},
       [](LegacyProject& p) { fsys::remove(p.root / "old/FOERDER/k4_v4_12.abs"); }},
      {"known version without store",
       O::kNoStore,
       {txt::kKnownStoreMissing},
       [](LegacyProject& p) {
         p.setVersion(1, "4_13");
         // The marker is renamed to match the changed version. Otherwise the conversion could end
         // with the missing marker instead of the missing store.
         fsys::rename(p.root / "old/PRESSE/k4_v4_14.abs", p.root / "old/PRESSE/k4_v4_13.abs");
       }},
      {"unknown version",
       O::kNoStore,
       {txt::kStoreMissing},
       [](LegacyProject& p) {
         p.setVersion(1, "4z99");
         fsys::rename(p.root / "old/PRESSE/k4_v4_14.abs", p.root / "old/PRESSE/k4_v4z99.abs");
       }},
  };
  for (const auto& k : cases) {
    // A fresh project for each case keeps the damage and the recorded messages of one case out of
    // the next.
    LegacyProject p;
    k.breakIt(p);
    const auto before = test::snapshot(p.root / "old");
    EXPECT_EQ(p.convert(), k.expected) << k.name;
    // Looks at the last message group, because earlier controllers may already have reported
    // something before the failing one.
    EXPECT_EQ(p.sink.ids().back(), k.messages) << k.name;
    EXPECT_EQ(test::snapshot(p.root / "old"), before) << k.name;
    // The new folder is named even though the conversion failed.
    EXPECT_EQ(p.newFolder, p.root / "NEU/") << k.name;  // for the caller to remove
  }
  // The first controller's folder was filled before the second one failed.
  LegacyProject p;
  // Removes only the marker in FOERDER, so PRESSE can be converted before the failure.
  fsys::remove(p.root / "old/FOERDER/k4_v4_12.abs");
  p.convert();
  EXPECT_TRUE(fsys::exists(p.root / "NEU/PRESSE/version.txt"));
  EXPECT_EQ(p.sink.composed(0), "<16115>");
}

TEST(OldProject, CancelledNameDialogLeavesNoFolderNamed) {
  LegacyProject p;
  p.host.accept = false;
  EXPECT_EQ(p.convert(), O::kCancelled);
  // An empty path tells the caller that there is nothing to remove.
  EXPECT_TRUE(p.newFolder.empty());
}

}  // namespace
}  // namespace tarvos32::convert
