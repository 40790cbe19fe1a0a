// The NC editor's save and compile on a copy of the sample controller
// "Presse", then tarvini initialising that controller, hidden as tarvos32
// starts it, against the simulator: the code file keeps the name it had, and
// the controller takes the code just compiled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "nc/core/CNcKommWnd.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/CNcCompileResultDlg.h"
#include "nc/ui/NcEditorCompile.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowKindRegistry.h"
#include "scenario/ProgramRun.h"
#include "scenario/SimProcess.h"

namespace scenario {
namespace {

// Gives the editor windows the test's archive settings; the pointer is not owned and stays null
// until the test sets it.
class Host : public nc::testing::WindowHostStub {
 public:
  using WindowHostStub::WindowHostStub;
  project::model::CArchivEinstellungen* ArchiveSettings() const override { return archive; }
  project::model::CArchivEinstellungen* archive = nullptr;
};

// The telegrams as the controller took them: kvxsim prints a byte outside
// printable ASCII, and the backslash, as \xNN.
std::string unescaped(const std::vector<std::string>& log) {
  std::string bytes;
  for (const std::string& line : log) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // For "\x1B" the two digits after the x give byte 27; i moves on by 3 and the loop's own
      // step passes the fourth character. A backslash without room for two digits behind it is
      // copied as it stands.
      if (line[i] == '\\' && i + 3 < line.size() && line[i + 1] == 'x') {
        bytes += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
        continue;
      }
      bytes += line[i];
    }
    // Keeps the telegrams apart; the test's last check finds the start of the last one by it.
    bytes += '\n';
  }
  return bytes;
}

// The names in folder that differ from name only in letter case, and name itself.
std::vector<std::string> spellings(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string n = e.path().filename();
    std::string lower = n;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The folder's names are lowered but `name` is not, so it must be passed in lower case. A file
    // "1K4.COD" matches "1k4.cod" and is returned as "1K4.COD".
    if (lower == name) found.push_back(n);
  }
  return found;
}

TEST(CompiledCodeInitialises, TheControllerTakesTheNewCodeUnderItsOldName) {
  static int argc = 1;
  static char name[] = "scenario_compiled_code";
  static char* argv[] = {name, nullptr};
  // QApplication keeps references to argc and argv for its whole life, hence the statics above.
  if (!QCoreApplication::instance()) new QApplication(argc, argv);

  suite::testing::TempFolder root{"compiled-code"};
  // A user of its own for this process and for tarvini.
  for (const char* sub : {"config", "data", "runtime"}) std::filesystem::create_directories(root / sub);
  // The runtime folder must be open to its owner alone; Qt complains on standard error about wider
  // permissions, and the run below must leave that empty.
  std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
  ::setenv("HOME", root.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  platform::setProgramFolder(SUITE_PROG_DIR);
  // This call serves the present process; tarvini inherits the environment set above.
  platform::setUserConfigFolder(root / "config");
  std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", root / "Demo",
                        std::filesystem::copy_options::recursive);
  const std::string project = root / "Demo/Demo._pr";
  const std::string folder = root / "Demo/Presse";
  // Read before the editor overwrites the file, to compare with the compiled result.
  const std::string oldCode = suite::testing::readBytes(folder + "/1k4.cod");

  {
    // The editor of the program of axis 1, its feed changed, saved and compiled.
    nc::testing::RecordingSink sink;
    project::model::setMessageSink(&sink);
    platform::res::ResourceLibrary library;
    ASSERT_TRUE(library.load("e_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    nc::testing::NcProjectEnvironment env{project, std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
    project::model::CProjKonfig konfig{env};
    nc::testing::QuietCommHost commHost{konfig};
    // The host is built on konfig and konfig on env, so env can take the host no earlier than
    // here.
    env.commHost = &commHost;
    env.withCompiler = true;
    ASSERT_EQ(konfig.ReadProjectFile(), 0);
    konfig.CreateNcCommWindow();
    project::model::CArchivEinstellungen archive;
    // Entry 0 counts besides the axes: with 4 axes the entries run from 0 to 4, five in all.
    archive.Load(konfig, folder, konfig.GetAchsanzahl() + 1);
    QMdiArea area;
    Host host{env, konfig, area};
    host.archive = &archive;
    project::model::WindowKindRegistry kinds;
    {
      nc::ui::NcEditorWindows windows{host, kinds};
      auto& comm = *dynamic_cast<nc::CNcKommWnd*>(konfig.GetNcCommWindow());
      const auto entry = comm.GetProgram(1);
      ASSERT_TRUE(entry.has_value());
      nc::ui::CMDINcHelpWnd* frame = windows.OpenNcProgram(folder + "/1k4.ncp", *entry);
      ASSERT_NE(frame, nullptr);
      nc::ui::CNCvw& view = frame->view();
      // Blocks count from 0, so this is the program's third line; inserting over the selection
      // replaces its text and keeps the line break.
      QTextCursor line(view.document()->findBlockByNumber(2));
      line.select(QTextCursor::LineUnderCursor);
      line.insertText("DEFINE VORSCHUB 750");
      ASSERT_TRUE(view.commands().run(nc::ui::NcCmd::kSaveAndCompile));
      nc::ui::NcEditorCompile& compiling = view.compiling();
      QElapsedTimer elapsed;
      elapsed.start();
      // The compile goes on while events are pumped. That it no longer runs is not enough: its
      // result must also have been shown, which is when the two counters agree. The limit keeps a
      // stuck compile from hanging the test.
      while ((compiling.running() || compiling.shownCounter() != compiling.compileCounter()) &&
             elapsed.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
      EXPECT_EQ(compiling.errorCount(), 0);
      EXPECT_TRUE(sink.shown.empty());
      delete windows.resultWindow();
      // subWindowList() returns a list of its own, so deleting the windows does not disturb the
      // loop. They go while the host and the editor windows object still exist.
      for (QMdiSubWindow* w : area.subWindowList()) delete w;
    }
    konfig.DestroyNcCommWindow();
    // The library and the sink are locals of this block, so the global pointers to them are
    // cleared before it ends.
    platform::ui::setResourceLibrary(nullptr);
    project::model::setMessageSink(nullptr);
  }
  // Exactly one spelling may be there: a "1K4.COD" beside the old file, or in its place, fails
  // here.
  EXPECT_EQ(spellings(folder, "1k4.cod"), std::vector<std::string>{"1k4.cod"});
  EXPECT_EQ(spellings(folder, "1k4.zip"), std::vector<std::string>{"1k4.zip"});
  const std::string newCode =
      suite::testing::readBytes(platform::fs::findExisting(folder + "/1k4.cod").value());
  // Without a difference, finding the code in the controller's log would not show that the new one
  // was sent.
  ASSERT_NE(newCode, oldCode);

  SimProcess sim;
  std::string error;
  ASSERT_TRUE(
      sim.Start(std::string(SUITE_PROG_DIR) + "/kvxsim", {"--station", "1", "--controller", folder}, error))
      << error;
  // The simulator's first line is its device path, known once it has started; tarvini must find it
  // under COM1, so the entry is written between the two starts.
  ASSERT_EQ(
      platform::profile::writeString(platform::userIniPath("TARVOS.ini"), "Ports", "COM1", sim.FirstLine()),
      0);
  // The quotes around the project path reach tarvini as part of the argument, as no shell is there
  // to remove them.
  const ProgramResult run = RunProgram(std::string(SUITE_PROG_DIR) + "/tarvini",
                                       {"/s:e", "/p:\"" + project + "\"", "/n:0", "/f:i", "/w:0", "/j"});
  ASSERT_TRUE(run.ended) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string taken = unescaped(sim.Command("log"));
  // The code must appear in one piece: split over two log lines, it would have an added newline in
  // between.
  EXPECT_NE(taken.find(newCode), std::string::npos) << "the controller took the new code";
  // The search starts before the final newline and so finds the one ahead of the last line. In
  // "ab\nie1\n", 7 characters long, it starts at 5, finds 2 and reads "ie" from 3. With a single
  // line, npos + 1 wraps to 0, the start of the text.
  EXPECT_EQ(taken.substr(taken.rfind('\n', taken.size() - 2) + 1, 2), "ie") << "the run ended the mode";
  sim.Stop();
  platform::setUserConfigFolder("");
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace scenario
