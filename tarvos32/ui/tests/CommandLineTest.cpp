/*
 * Runs the command line parser against a small project with two controllers in a temporary folder.
 * The parser reports through three channels, and the tests check them together: its return value,
 * the message numbers caught by the recording sink, and the values and folders it leaves on disk.
 * A stub host takes the place of the application and keeps what the parser hands to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "tarvos32/ui/CommandLine.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;

// Records the message numbers instead of showing them.
class RecordingSink : public project::model::MessageSink {
 public:
  // Answers OK to everything, so no test waits for a user.
  int show(const project::model::Message& m) override {
    for (int id : m.ids()) ids.push_back(id);
    for (const auto& part : m.parts) texts += part.literal;
    return project::model::kAnswerOk;
  }
  std::string text(int) override { return {}; }
  std::vector<int> ids;
  std::string texts;  // the literal parts, such as file names
};

// Accepts a path by its "._pr" ending alone and does not look for the file, so a missing project
// has to be noticed by the parser. The stored folder keeps its trailing slash.
class Host : public CommandLineHost {
 public:
  int SetProjectFile(const std::string& path) override {
    if (path.size() < 4 || path.substr(path.size() - 4) != "._pr") return -1;
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return -2;
    file = path;
    dir = path.substr(0, slash + 1);
    return 0;
  }
  std::string GetProjectFile() const override { return file; }
  std::string GetProjectDir() const override { return dir; }
  void SetCommandLineController(int index) override { controller = index; }
  void SetMainWindowRect(int l, int t, int w, int h) override { rect = {l, t, w, h}; }
  std::string file, dir;
  int controller = -2;
  std::vector<int> rect;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    fsys::create_directories(dir_ / "Presse");
    fsys::create_directories(dir_ / "Foerder");
    std::ofstream(dir_ / "p._pr")
        << "[Projekt]\r\nSteuerungsanzahl=2\r\n[Steuerung1]\r\nName=Presse links\r\n"
           "Name Inhaltsverzeichnis=Presse\r\n[Steuerung2]\r\nName Inhaltsverzeichnis=Foerder\r\n";
    // The project file was written past the profile functions, so values cached earlier must not
    // be used for it.
    platform::profile::clearCache();
    previous_ = project::model::setMessageSink(&sink_);
  }
  void TearDown() override {
    // The sink is a member of the fixture; the model must not keep pointing to it once the test is
    // over.
    project::model::setMessageSink(previous_);
    platform::profile::clearCache();
  }
  int parse(std::vector<std::string> args) {
    // Reset to a value no test expects, so a result left by an earlier parse cannot pass for a new
    // one.
    maximise_ = onCmd_ = -1;
    return ParseCommandLineOptions(args, maximise_, onCmd_, host_);
  }
  std::string pr() const { return (dir_ / "p._pr").string(); }
  std::string key(const char* section, const char* k) const {
    // The default "absent" tells a missing key from one that is present but empty.
    return platform::profile::getString(pr(), section, k, "absent");
  }

  suite::testing::TempFolder tmp_{"cmdline"};
  fsys::path dir_;
  RecordingSink sink_;
  project::model::MessageSink* previous_ = nullptr;
  Host host_;
  int maximise_ = -1, onCmd_ = -1;
};

TEST_F(CommandLine, BarePathOpensMaximised) {
  EXPECT_EQ(parse({pr()}), 1);
  EXPECT_EQ(host_.file, pr());
  EXPECT_EQ(maximise_, 1);
  EXPECT_EQ(onCmd_, 1);
  EXPECT_TRUE(sink_.ids.empty());
}

TEST_F(CommandLine, FullSetWritesAddressPortAndPosition) {
  // Controller numbers count from 1 on the command line and from 0 in the host, so "/s:2" arrives
  // as 1 but writes to section Steuerung2. Address 126 is the highest accepted here; the error
  // cases refuse 127.
  EXPECT_EQ(parse({"/p:" + pr(), "/s:2", "/a:126", "/c:3", "/x:10", "/y:20", "/dx:800", "/dy:600"}), 1);
  EXPECT_TRUE(sink_.ids.empty());
  EXPECT_EQ(host_.controller, 1);
  EXPECT_EQ(key("Steuerung2", "Adresse"), "126");
  EXPECT_EQ(key("Steuerung2", "COM"), "3");
  // A complete position is also stored in the "pj.ini" beside the project, in the order x, y,
  // width, height.
  EXPECT_EQ(platform::profile::getString((dir_ / "pj.ini").string(), "PosWindows", "WinHaupt", ""),
            "10,20,800,600");
  EXPECT_EQ(host_.rect, (std::vector<int>{10, 20, 800, 600}));
  EXPECT_EQ(maximise_, 0);
  EXPECT_EQ(onCmd_, 1);
}

TEST_F(CommandLine, ErrorsShowTheirMessages) {
  // Each row adds options to a valid project path. Address 127 with port 129 yields two numbers,
  // so checking goes on after the first bad value. The name of 31 characters is one too long, and
  // "Foerder" is already the other controller's folder.
  struct Case {
    std::vector<std::string> extra;
    std::vector<int> ids;
  } cases[] = {
      {{"/s:3"}, {18084}},
      {{"/s:x"}, {18083}},
      {{"/s:1", "/a:0"}, {18085}},
      {{"/s:1", "/a:127", "/c:129"}, {18085, 18086}},
      {{"/s:1", "/n:" + std::string(31, 'n')}, {18092}},
      {{"/s:1", "/n:Foerder"}, {18089}},
      {{"/s:1", "/n:../x"}, {18090}},
      {{"/x:1", "/y:2", "/dx:z", "/dy:4"}, {18088}},
      {{"/a:"}, {18080}},
  };
  for (const auto& c : cases) {
    sink_.ids.clear();
    std::vector<std::string> args = {"/p:" + pr()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(parse(args), 0) << c.extra.front();
    EXPECT_EQ(sink_.ids, c.ids) << c.extra.front();
  }
  // The refused addresses 0 and 127 were not written.
  EXPECT_EQ(key("Steuerung1", "Adresse"), "absent");
}

TEST_F(CommandLine, ProjectOptionProblemsEndAtOnce) {
  // Without a usable project nothing else is checked, so each row gives exactly one number: no
  // "/p:", an unclosed quote, a wrong ending, a missing file. "p.txt" does not exist either, but
  // its ending is judged first.
  struct Case {
    std::vector<std::string> args;
    int id;
  } cases[] = {
      {{"/s:1"}, 18081},
      {{"/p:\"" + pr()}, 18080},
      {{"/p:" + (dir_ / "p.txt").string()}, 18091},
      {{"/p:" + (dir_ / "none._pr").string()}, 18082},
  };
  for (const auto& c : cases) {
    sink_.ids.clear();
    EXPECT_EQ(parse(c.args), 0);
    EXPECT_EQ(sink_.ids, std::vector<int>{c.id});
  }
}

TEST_F(CommandLine, QuotedValueMayHoldBlanks) {
  std::string value;
  int present = 0;
  // Blanks just inside the quotes are dropped and the inner one stays.
  EXPECT_EQ(GetCommandLineOption({"/p:\" a b \""}, "/p:", value, present), 1);
  EXPECT_EQ(value, "a b");
  // An option that is not given is no error: the call still returns 1, and only the flag tells
  // that it is missing.
  EXPECT_EQ(GetCommandLineOption({"x"}, "/n:", value, present), 1);
  EXPECT_EQ(present, 0);
}

TEST_F(CommandLine, RenameMovesFolderAndClearsDisplayName) {
  EXPECT_EQ(parse({"/p:" + pr(), "/s:1", "/n:Neu"}), 1);
  EXPECT_TRUE(fsys::is_directory(dir_ / "Neu"));
  EXPECT_FALSE(fsys::exists(dir_ / "Presse"));
  EXPECT_EQ(key("Steuerung1", "Name Inhaltsverzeichnis"), "Neu");
  EXPECT_EQ(key("Steuerung1", "Name"), "");
  sink_.ids.clear();
  // The folder is already "Neu", so "NEU" must not be refused as a name in use.
  EXPECT_EQ(parse({"/p:" + pr(), "/s:1", "/n:NEU"}), 1);  // same name in other letter case
  EXPECT_TRUE(sink_.ids.empty());
}

// The argument is UTF-8 as typed; the folder keeps it, the file holds the text.
TEST_F(CommandLine, RenameToAnUmlautNameKeepsUtf8OnDiskAndTextInTheFile) {
  EXPECT_EQ(parse({"/p:" + pr(), "/s:2", "/n:F\xC3\xB6rder2"}), 1);
  EXPECT_TRUE(sink_.ids.empty());
  EXPECT_TRUE(fsys::is_directory(dir_ / "F\xC3\xB6rder2"));
  // The code page byte F6 belongs in the project file only; as a folder name it would be a second,
  // different folder.
  EXPECT_FALSE(fsys::exists(dir_ / "F\xF6rder2"));
  EXPECT_EQ(key("Steuerung2", "Name Inhaltsverzeichnis"), "F\xF6rder2");
  // Thirty umlauts are thirty characters, though sixty bytes on disk.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "\xC3\xA4";
  EXPECT_EQ(parse({"/p:" + pr(), "/s:2", "/n:" + thirty}), 1);
  EXPECT_TRUE(sink_.ids.empty());
  EXPECT_TRUE(fsys::is_directory(dir_ / thirty));
  // A character the file's code page cannot hold would lose the folder.
  EXPECT_EQ(parse({"/p:" + pr(), "/s:2", "/n:\xE6\x97\xA5"}), 0);
  // The same number as for the name "../x". The sink was not cleared in between, so this also
  // shows that the earlier renames stayed silent.
  EXPECT_EQ(sink_.ids, std::vector<int>{18090});
}

// A project file that cannot be written is reported with its name; the
// controller's folder keeps the name the file gives it.
TEST_F(CommandLine, AProjectFileThatCannotBeWrittenIsReported) {
  const std::string before = suite::testing::readBytes(pr());
  platform::fs::setReadOnly(pr(), true);
  const struct { std::vector<std::string> extra; } cases[] = {{{"/a:5"}}, {{"/c:2"}}, {{"/n:Neu"}}};
  for (const auto& c : cases) {
    sink_.ids.clear();
    sink_.texts.clear();
    std::vector<std::string> args = {"/p:" + pr(), "/s:1"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(parse(args), 0) << c.extra.front();
    ASSERT_FALSE(sink_.ids.empty()) << c.extra.front();
    // Only the first number is fixed; further messages may follow it.
    EXPECT_EQ(sink_.ids.front(), project::model::txt::kFileError) << c.extra.front();
    EXPECT_NE(sink_.texts.find(pr()), std::string::npos) << sink_.texts;
  }
  platform::fs::setReadOnly(pr(), false);
  EXPECT_EQ(suite::testing::readBytes(pr()), before);
  // A renamed folder with an unchanged file would leave the controller pointing to a folder that
  // is gone.
  EXPECT_TRUE(fsys::is_directory(dir_ / "Presse"));
  EXPECT_FALSE(fsys::exists(dir_ / "Neu"));
}

TEST_F(CommandLine, ThreeOfFourPositionsUseTheStoredOne) {
  std::ofstream(dir_ / "pj.ini") << "[PosWindows]\r\nWinHaupt=1,2,3,4\r\n";
  // "/dy" is missing, so the three given values are dropped as a set and not mixed with the stored
  // ones.
  EXPECT_EQ(parse({"/p:" + pr(), "/x:10", "/y:20", "/dx:800"}), 1);
  EXPECT_EQ(host_.rect, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(maximise_, 0);
}

}  // namespace
}  // namespace tarvos32::ui
