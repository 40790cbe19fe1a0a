/*
 * Creates projects in a temporary folder, first with AcceptNewProject alone, which checks name and
 * folder, asks and makes the project folder, then with NewProject, which runs the whole sequence.
 * ScriptedHost stands in for the program: it closes the open project, calls AcceptNewProject in
 * place of a dialog, receives the path of the new project file and counts openings. The program
 * data is a copy, so a test may delete parts of it to provoke a failure. A run that fails after
 * the dialog must leave no project folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/ModelConstants.h"
#include "project/model/NewProject.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

namespace fsys = std::filesystem;
namespace NF = NewProjectFormResult;
namespace NP = NewProjectResult;
using test::TempDir;

class NewProjectFormTest : public ::testing::Test {
 protected:
  TempDir dir;
  test::RecordingSink sink;
};

TEST_F(NewProjectFormTest, RefusesBadInputBeforeAnyFolderExists) {
  const std::string parent = dir.path();
  // The 240 letters, the parent path, the name twice and the extension together exceed the 259
  // characters allowed for the project file.
  const std::string longFolder = parent + "/" + std::string(240, 'l');
  struct Case {
    std::string name, folder;
    std::vector<std::vector<int>> messages;
  };
  // Missing name and missing folder are reported in one message with two ids. The name becomes a
  // folder and a file name, so separators and wildcards are refused, and so is "..", which would
  // lead to the parent folder.
  const Case cases[] = {
      {"", "", {{txt::kNoProjectName, txt::kNoProjectFolder}}},
      {"P", "", {{txt::kNoProjectFolder}}},
      {"", parent, {{txt::kNoProjectName}}},
      {"A/B", parent, {{txt::kBadProjectName}}},
      {"A*", parent, {{txt::kBadProjectName}}},
      {"A?", parent, {{txt::kBadProjectName}}},
      {"A:B", parent, {{txt::kBadProjectName}}},
      {"..", parent, {{txt::kBadProjectName}}},
      {"LANG", longFolder, {{txt::kProjectPathTooLong}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in " + c.folder);
    sink.messages.clear();
    // Only name and folder are input; the three empty fields are filled in by AcceptNewProject.
    NewProjectPaths paths{c.name, c.folder, {}, {}, {}};
    EXPECT_EQ(AcceptNewProject(paths), NF::kStayOpen);
    EXPECT_EQ(sink.ids(), c.messages);
    // Looks at the parent folder itself, since a refusal must come before the first folder is
    // made.
    EXPECT_TRUE(platform::fs::list(parent, "*", true, true).empty());
  }
}

TEST_F(NewProjectFormTest, PathOfExactly259CharactersIsTaken) {
  // folder + "/" + name + "/" + name + "._pr": 259 with a name of 4.
  const std::string folder = dir.path() + "/" + std::string(259 - 2 - 4 - 4 - 4 - dir.path().size() - 1, 'f');
  // The folder has 259 - 2 - 12 = 245 characters. With a temporary path of 20 characters that is
  // 20 + 1 + 224, and "/NAME/NAME._pr" adds the other 14.
  NewProjectPaths paths{"NAME", folder, {}, {}, {}};
  sink.answers = {kAnswerOk};
  EXPECT_EQ(AcceptNewProject(paths), NF::kCreated);
  EXPECT_EQ(paths.projectFilePath.size(), 259u);
  EXPECT_TRUE(fsys::is_directory(paths.projectFolder));

  // One more letter in the name counts twice, in the folder and in the file, and gives 261. The
  // length is checked before the question, so no answer is needed.
  NewProjectPaths longer{"NAME5", folder, {}, {}, {}};
  EXPECT_EQ(AcceptNewProject(longer), NF::kStayOpen);
  EXPECT_EQ(sink.messages.back().ids(), std::vector<int>{txt::kProjectPathTooLong});
}

TEST_F(NewProjectFormTest, ConfirmsThenCreatesAndKeepsAFolderWithContent) {
  NewProjectPaths paths{"NEU PROJEKT", dir.path() + "/a/b", {}, {}, {}};
  // Cancel leaves the dialog open and the disk untouched; even the missing parent folders are made
  // only after the question.
  sink.answers = {kAnswerCancel};
  EXPECT_EQ(AcceptNewProject(paths), NF::kStayOpen);
  EXPECT_FALSE(fsys::exists(dir / "a"));

  sink.answers = {kAnswerOk};
  EXPECT_EQ(AcceptNewProject(paths), NF::kCreated);
  EXPECT_EQ(paths.projectFolder, dir.path() + "/a/b/NEU PROJEKT");
  EXPECT_EQ(paths.projectFileName, "NEU PROJEKT._pr");
  EXPECT_EQ(paths.projectFilePath, dir.path() + "/a/b/NEU PROJEKT/NEU PROJEKT._pr");
  EXPECT_TRUE(fsys::is_directory(paths.projectFolder));

  // A folder that holds a file: the folder helper says so, the dialog stays.
  test::writeBytes(dir / "a/b/NEU PROJEKT/x.txt", "x");
  sink.messages.clear();
  sink.answers = {kAnswerOk};
  EXPECT_EQ(AcceptNewProject(paths), NF::kStayOpen);
  // The question comes first and the refusal second: whether the folder is empty is found out only
  // after the user has agreed.
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[1].ids().front(), txt::kFolderNotEmpty);
}

// The program's steps, answered by the test.
class ScriptedHost : public NewProjectHost {
 public:
  explicit ScriptedHost(SimpleProjectEnvironment& e) : env(e) {}
  bool CloseOpenProject() override { return closes; }
  bool RunNewProjectDialog(NewProjectPaths& out) override {
    if (!dialogOk) return false;
    // Put in front, because the question of AcceptNewProject comes before those for which a test
    // may have queued answers.
    sink->answers.push_front(kAnswerOk);
    const int r = AcceptNewProject(paths);
    // Copied whatever the outcome; the return value alone tells whether the paths may be used.
    out = paths;
    return r == NewProjectFormResult::kCreated;
  }
  int SetProjectFile(const std::string& path) override {
    env.projectFile = path;
    return 0;
  }
  void OpenProject() override { ++opened; }
  ControllerDialogs* DialogsFor(CProjKonfig&) override { return nullptr; }

  SimpleProjectEnvironment& env;
  // Has to be set before a run, as RunNewProjectDialog uses it without a check. The fixture does
  // so in SetUp.
  test::RecordingSink* sink = nullptr;
  NewProjectPaths paths;
  bool closes = true;
  bool dialogOk = true;
  int opened = 0;
};

class NewProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy, so that tests can delete ini files and firmware folders without harming the shared
    // data. The catalogue is built afterwards because it is given this copy.
    test::copyTree(test::progdataDir(), dir / "prog");
    catalogue = std::make_unique<CSteuerungsDefinition>(dir / "prog", "e_");
    host.sink = &sink;
    host.paths = {"NEU PROJEKT", dir.path() + "/work", {}, {}, {}};
  }
  int run(const NeuProjektVorgabe& presets) {
    // Put together for each run, so a test can replace the catalogue between two runs.
    NewProjectServices services{host, env, *catalogue, nullptr};
    return NewProject(services, presets);
  }
  std::string projectFolder() const { return dir.path() + "/work/NEU PROJEKT"; }

  // The order of the members matters: env is built from dir, and host keeps a reference to env.
  TempDir dir;
  test::RecordingSink sink;
  test::FixedClock clock{{2026, 3, 2, 9, 5, 3}};
  SimpleProjectEnvironment env{"", dir / "prog/", "e_"};
  ScriptedHost host{env};
  std::unique_ptr<CSteuerungsDefinition> catalogue;
};

TEST_F(NewProjectTest, MakesTheProjectFileTheControllerAndTheIniFilesThenOpens) {
  ASSERT_EQ(run({1, "KVX40", "5_22", "ACHSE1", "ID-1"}), NP::kOk);
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(env.projectFile, projectFolder() + "/NEU PROJEKT._pr");
  // Makes the following reads come from the disk and not from what the run left in the cache.
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Projekt", "Projektname", "-"), "NEU PROJEKT");
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Projekt", "Steuerungsanzahl", "-"), "1");
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Steuerung1", "Steuerungstyp", "-"), "KVX40");
  std::string version;
  catalogue->GetPCSWVersion(version);
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Projekt", "VersionsNr.COM-SW PC", "-"), version);
  EXPECT_TRUE(fsys::exists(projectFolder() + "/pj.ini"));
  EXPECT_TRUE(fsys::is_directory(projectFolder() + "/ACHSE1"));
}

// The name typed is UTF-8 and names the folder and file as typed; the project
// file keeps it as text of its code page, with the controller's folder name.
TEST_F(NewProjectTest, AnUmlautNameIsUtf8OnDiskAndTextInTheFile) {
  // The bytes C3 9C are the umlaut in UTF-8; in the single-byte code page of the texts it is DC.
  // The escapes end where they should because the letters after them, H here and R below, are no
  // hex digits.
  host.paths.name = "M\xC3\x9CHLE";
  sink.texts[txt::kAskCreateProject] = "%s in %s";
  ASSERT_EQ(run({1, "KVX40", "5_22", "F\xD6RDER", "ID-1"}), NP::kOk);
  // The question shows name and folder in the texts' code page.
  EXPECT_EQ(sink.composed(0), "M\xDCHLE in " + dir.path() + "/work/M\xDCHLE");
  EXPECT_EQ(env.projectFile, dir.path() + "/work/M\xC3\x9CHLE/M\xC3\x9CHLE._pr");
  platform::profile::clearCache();
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Projekt", "Projektname", "-"), "M\xDCHLE");
  EXPECT_EQ(platform::profile::getString(env.projectFile, "Steuerung1", "Name Inhaltsverzeichnis", "-"),
            "F\xD6RDER");
  // The folder of the controller was given in the code page, as D6, and must be on disk in UTF-8,
  // as C3 96.
  EXPECT_TRUE(fsys::is_directory(dir.path() + "/work/M\xC3\x9CHLE/F\xC3\x96RDER"));
}

TEST_F(NewProjectTest, AnyFailureAfterTheDialogLeavesNoFolder) {
  // The type of the presets is unknown: the controller set-up refuses.
  EXPECT_NE(run({1, "KVX99", "5_22", "ACHSE1", "ID-1"}), NP::kOk);
  // The dialog had already made the folder by the time the controller was refused, so NewProject
  // has to remove it again.
  EXPECT_FALSE(fsys::exists(projectFolder()));
  EXPECT_EQ(host.opened, 0);

  // Without "ini" files in the program folder.
  fsys::remove_all(dir / "prog/Ini");
  sink.messages.clear();
  // Uses the same name as the run before. Files left over from that one would keep the dialog from
  // accepting the folder and give another result.
  EXPECT_EQ(run({1, "KVX40", "5_22", "ACHSE1", "ID-1"}), NP::kNoIniFiles);
  EXPECT_FALSE(fsys::exists(projectFolder()));
  EXPECT_EQ(sink.messages.back().ids(), std::vector<int>{txt::kNewProjectFailed});
  EXPECT_EQ(host.opened, 0);
}

TEST_F(NewProjectTest, NothingStartsWithoutFirmwareOrWhenTheProjectStaysOpen) {
  host.closes = false;
  // The result is kOk although no project was made, so callers cannot take it as proof of one.
  // Only a refused dialog counts as cancelled.
  EXPECT_EQ(run({1, "KVX40", "5_22", "ACHSE1", "ID-1"}), NP::kOk);
  EXPECT_FALSE(fsys::exists(dir / "work"));

  host.closes = true;
  host.dialogOk = false;
  EXPECT_EQ(run({1, "KVX40", "5_22", "ACHSE1", "ID-1"}), NP::kCancelled);
  EXPECT_FALSE(fsys::exists(dir / "work"));

  // Takes away the sources of firmware data, the "ver" folders of both types and alldef.ini, so
  // that the new catalogue has none to offer.
  for (const char* type : {"KVX40", "KVX40-2"})
    for (const auto& e : fsys::directory_iterator(dir / ("prog/" + std::string(type))))
      if (e.path().filename().string().rfind("ver", 0) == 0) fsys::remove_all(e.path());
  fsys::remove(dir / "prog/alldef.ini");
  platform::profile::clearCache();
  catalogue = std::make_unique<CSteuerungsDefinition>(dir / "prog", "e_");
  sink.messages.clear();
  // The dialog is still set to refuse. Getting kOk and not kCancelled shows that the firmware is
  // checked before the dialog is run.
  EXPECT_EQ(run({1, "KVX40", "5_22", "ACHSE1", "ID-1"}), NP::kOk);
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages.back().ids(), std::vector<int>{txt::kNoFirmware});
  EXPECT_EQ(host.opened, 0);
}

}  // namespace
}  // namespace project::model
