// A conversion killed before any one of its changes on disk: the controller
// folder is then the old or the converted one, whole. The next run, or
// tarvos32 opening the project, brings back the old one (or keeps the
// converted one when the project file already names its version), and a
// conversion afterwards succeeds.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ConversionFolders.h"

namespace brixel::testing {
namespace {

namespace conversion = project::model::conversion;
namespace stdfs = std::filesystem;
using Tree = std::vector<std::pair<std::string, std::string>>;

int convert(const std::string& project, const std::string& prog) {
  ScriptedUi ui;
  CProjKonfig konfig;
  konfig.SetProjectFile(project + "Demo._pr");
  if (konfig.Read() != 0 || !konfig.SelectController(1)) return -100;
  return CFirmwareUpdate(konfig, prog, "e_", ui).UpdateFirmware("5_30");
}

// Converts the fixture in a child process that copies the project folder
// as it is on disk before each change into snapshots/<n>: what a kill at
// that moment leaves (the child's temporary names then belong to a process
// that has ended). Without the exchange of two folders the swap takes two
// renames. The changes, in order.
std::vector<std::string> convertWithSnapshots(const FixtureFolders& x, const std::string& snapshots,
                                              bool canExchange) {
  const std::string log = snapshots + "/changes";
  const pid_t child = ::fork();
  if (child == 0) {
    std::string changes;
    int n = 0;
    platform::fs::setChangeHook([&](std::string_view op, std::string_view path) {
      stdfs::copy(x.project(), snapshots + "/" + std::to_string(n++), stdfs::copy_options::recursive);
      changes += std::string(op) + " " + std::string(path).substr(x.project().size()) + "\n";
      return !canExchange && op == "exchange" ? int(platform::fs::kNotSupported) : 0;
    });
    const int code = convert(x.project(), x.prog());
    platform::fs::setChangeHook({});
    suite::testing::writeBytes(log, changes);
    ::_exit(code == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> changes;
  std::string all = suite::testing::readBytes(log);
  for (std::size_t at; (at = all.find('\n')) != std::string::npos; all.erase(0, at + 1))
    changes.push_back(all.substr(0, at));
  return changes;
}

// A folder's files without the marker, the report's project paths made
// alike. Empty when the folder is gone.
Tree filesOf(const std::string& project, const std::string& name, const std::string& reference) {
  if (!stdfs::exists(project + name)) return {};
  Tree tree = TreeContents(project + name);
  std::erase_if(tree, [](const auto& e) { return e.first == kWorkMarker; });
  for (auto& [file, bytes] : tree)
    for (const std::string& path : {project, reference})
      for (std::size_t at; (at = bytes.find(path)) != std::string::npos;)
        bytes.replace(at, path.size(), "<project>/");
  return tree;
}

std::string mainVersion(const std::string& project) {
  return platform::profile::getString(project + "Demo._pr", "Steuerung2", "Hauptvers", "");
}

// What a run may leave in the project folder, hidden half-made folders included.
std::vector<std::string> leftovers(const std::string& project) {
  std::vector<std::string> left;
  for (const auto& e : stdfs::directory_iterator(project)) {
    const std::string name = e.path().filename().string();
    if (platform::fs::isTempName(name) || name == "tempori" || name == "tempneu" || name == "Original" ||
        name == "tempalt")
      left.push_back(name);
  }
  return left;
}

void killAtEveryChange(bool canExchange) {
  FixtureFolders x;
  const std::string reference = x.project();
  const Tree oldFolder = filesOf(reference, "Presse", reference);
  suite::testing::TempFolder snapshots{"brixel-kill"};
  const std::vector<std::string> changes = convertWithSnapshots(x, snapshots.path(), canExchange);
  const Tree newFolder = filesOf(reference, "Presse", reference);
  ASSERT_NE(oldFolder, newFolder);
  ASSERT_GT(changes.size(), 50u);
  int reconverted = 0;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    const std::string at = std::to_string(k) + " (" + changes[k] + ")";
    const std::string project = snapshots / (std::to_string(k) + "/");
    const Tree now = filesOf(project, "Presse", reference);
    if (now.empty()) {
      EXPECT_EQ(filesOf(project, "tempalt", reference), oldFolder) << at;  // between the two renames
    } else if (now == oldFolder) {
      EXPECT_EQ(mainVersion(project), "5_22") << at;
    } else {
      EXPECT_EQ(now, newFolder) << at;
    }
    // By turns as tarvos32 opens the project and as brixel starts.
    if (k % 2 == 0) {
      EXPECT_NE(conversion::RecoverConversion(project), conversion::Recovery::kFailed) << at;
    } else {
      const conversion::ConversionLock lock(project);
      ScriptedUi ui;
      EXPECT_TRUE(RestoreUnfinishedRun(project)) << at;
    }
    EXPECT_EQ(filesOf(project, "Presse", reference), mainVersion(project) == "5_30" ? newFolder : oldFolder)
        << at;
    EXPECT_EQ(leftovers(project), std::vector<std::string>{}) << at;
    // Nothing a kill left blocks the next conversion.
    if (mainVersion(project) == "5_22" && reconverted++ % 40 == 0) {
      ASSERT_EQ(convert(project, x.prog()), 0) << at;
      EXPECT_EQ(filesOf(project, "Presse", reference), newFolder) << at;
    }
  }
}

TEST(InterruptedConversionTest, AKillAtAnyChangeLeavesAWholeFolderThatTheNextRunSetsRight) {
  killAtEveryChange(true);
}

TEST(InterruptedConversionTest, TheSameWhereTwoFoldersCannotSwapInOneStep) { killAtEveryChange(false); }

}  // namespace
}  // namespace brixel::testing
