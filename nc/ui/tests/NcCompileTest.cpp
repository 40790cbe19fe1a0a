// Compiling from the NC editor on the sample press controller with the real
// compiler module: the result lines and the result window, jumps to errors
// through later edits, the archive step after a clean compile, the check
// before a compile of a program whose syntax definition has no version, and
// the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcCompilerConstants.h"
#include "nc/core/NcKommHost.h"
#include "nc/core/tests/ToolOutput.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/CNcCompileResultDlg.h"
#include "nc/ui/NcEditorCompile.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"

namespace nc::ui {
namespace {

using nc::testing::RecordingSink;
using CommHost = nc::testing::QuietCommHost;
using Environment = nc::testing::NcProjectEnvironment;

// Hands the fixture's archive settings to the code under test and keeps the last caret position
// reported, so a test can check what the status display was told. The archive pointer stays null
// until the fixture's constructor sets it.
class Host : public nc::testing::WindowHostStub {
 public:
  using WindowHostStub::WindowHostStub;
  project::model::CArchivEinstellungen* ArchiveSettings() const override { return archive; }
  void SetCaretStatus(int l, int c, const std::string&) override {
    line = l;
    column = c;
  }
  project::model::CArchivEinstellungen* archive = nullptr;
  int line = 0, column = 0;
};

// Runs the event loop until done (the compile thread's result and the
// messages that follow it arrive through it); false after timeoutMs.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer elapsed;
  elapsed.start();
  // The condition is tested before any event is processed, so something already done returns true
  // at once. The deadline is only looked at between rounds, so a slow event handler can overrun
  // it.
  while (!done()) {
    if (elapsed.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

// Each test works on its own temporary copy of the sample project and may therefore protect,
// rename or delete files in it. The tests drive the editor through open, setLine and compile, and
// read refusals from the recording sink.
class NcCompileTest : public ::testing::Test {
 protected:
  NcCompileTest() {
    // The order matters: messages must have a sink before anything can report, and the project
    // files must be copied before the project is read. The environment gets its communication host
    // and compiler flag before the communication window is created, and the archive settings need
    // the axis count that reading the project provides.
    project::model::setMessageSink(&sink);
    platform::setProgramFolder(SUITE_PROG_DIR);
    EXPECT_TRUE(library.load("e_mres.dll")) << library.errorText();
    platform::ui::setResourceLibrary(&library);
    std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                          std::filesystem::copy_options::recursive);
    env.commHost = &commHost;
    env.withCompiler = true;
    EXPECT_EQ(konfig.ReadProjectFile(), 0);
    konfig.CreateNcCommWindow();
    archive.Load(konfig, folder(), konfig.GetAchsanzahl() + 1);
    host.archive = &archive;
    area.resize(900, 700);
    area.show();
  }
  ~NcCompileTest() override {
    // Windows go before the things they use: first the result window, then the editor frames, then
    // the communication window. The loop may delete frames because subWindowList returns a list of
    // its own. The global pointers are reset last, while the library and the sink still exist as
    // members.
    delete windows.resultWindow();
    for (QMdiSubWindow* w : area.subWindowList()) delete w;
    konfig.DestroyNcCommWindow();
    platform::ui::setResourceLibrary(nullptr);
    platform::setProgramFolder("");
    project::model::setMessageSink(nullptr);
  }

  std::string folder() const { return dir.path() + "/Presse"; }
  CNcKommWnd& comm() { return *dynamic_cast<CNcKommWnd*>(konfig.GetNcCommWindow()); }

  // Opens the program of a slot as the communication window lists it; slot 1 is the sample's 1k4
  // and slot 0 its xk4. The source name is looked up on disk first, and a missing file ends the
  // test with an exception from value().
  CNCvw& open(int slot = 1) {
    const auto entry = comm().GetProgram(slot);
    EXPECT_TRUE(entry.has_value());
    CMDINcHelpWnd* frame =
        windows.OpenNcProgram(platform::fs::findExisting(entry->folder + entry->source).value(), *entry);
    EXPECT_NE(frame, nullptr);
    return frame->view();
  }
  void setLine(CNCvw& view, int line, const QString& text) {
    QTextCursor c(view.document()->findBlockByNumber(line - 1));
    c.select(QTextCursor::LineUnderCursor);
    c.insertText(text);
  }
  // Save and compile; true once the result window shows the new result.
  bool compile(CNCvw& view) {
    if (!view.commands().run(NcCmd::kSaveAndCompile)) return false;
    NcEditorCompile& c = view.compiling();
    // The end of the compile alone is not enough, because the result window is filled afterwards.
    // Equal counters show that it holds this compile's result and not the previous one.
    return pumpUntil([&c] { return !c.running() && c.shownCounter() == c.compileCounter(); });
  }
  QStringList listed() const {
    QStringList out;
    if (!windows.resultWindow()) return out;
    QListWidget* l = windows.resultWindow()->list();
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }

  // Members are built in declaration order, and the application object must exist before the first
  // widget, here the QMdiArea. This member therefore has to stay ahead of the others.
  struct AppFirst {
    AppFirst() { platform::ui::test::app(); }
  } appFirst;
  RecordingSink sink;
  platform::res::ResourceLibrary library;
  // The following members refer to earlier ones: the environment uses the folder's path, the
  // project uses the environment, and the host uses environment, project and area. Reordering them
  // would hand out references to objects not yet built.
  suite::testing::TempFolder dir{"nc-compile"};
  Environment env{dir.path() + "/Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
  project::model::CProjKonfig konfig{env};
  CommHost commHost{konfig};
  project::model::CArchivEinstellungen archive;
  QMdiArea area;
  Host host{env, konfig, area};
  project::model::WindowKindRegistry kinds;
  NcEditorWindows windows{host, kinds};
};

TEST_F(NcCompileTest, AnErrorIsListedAndTheJumpFollowsLaterEdits) {
  CNCvw& view = open();
  setLine(view, 7, "G01 X=100,0 F=VORSCHUB Q");
  ASSERT_TRUE(compile(view));
  const auto& lines = view.ncDoc().syntax().resultLines;
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(0, 8), "00007 / ");
  EXPECT_EQ(lines[4].substr(0, 2), "  ");
  EXPECT_NE(lines[4].find("  ??  "), std::string::npos);
  EXPECT_GE(view.compiling().errorCount(), 1);
  EXPECT_FALSE(platform::fs::exists(folder() + "/1k4.zip")) << "no archive after errors";

  CNcCompileResultDlg* window = windows.resultWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(),
            window->baseCaption() + " - " + platform::ui::fromCp1252(view.ncDoc().displayName()));
  EXPECT_EQ(window->list()->currentRow(), 3) << "the first error line is selected";
  EXPECT_TRUE(window->controlAs<QPushButton>(NcResultId::kOk)->isEnabled());
  EXPECT_FALSE(listed()[3].startsWith("00007")) << "the list shows the message without its number";

  // Three lines above the error, then a double click on its source line.
  QTextCursor c(view.document()->findBlockByNumber(1));
  c.insertText("; one\n; two\n; three\n");
  window->list()->setCurrentRow(4);
  window->Choose();
  EXPECT_EQ(window->selectedLine(), 7);
  EXPECT_EQ(view.textCursor().blockNumber(), 9);
  EXPECT_EQ(host.line, 10);

  // A header line names no error: OK goes off.
  window->list()->setCurrentRow(0);
  EXPECT_FALSE(window->controlAs<QPushButton>(NcResultId::kOk)->isEnabled());
}

// Choosing an error in the result window puts the keyboard on the editor's
// line, so the user can mend it at once.
TEST_F(NcCompileTest, AJumpToAnErrorPutsTheKeyboardOnTheEditorsLine) {
  CNCvw& view = open();
  setLine(view, 7, "G01 X=100,0 F=VORSCHUB Q");
  ASSERT_TRUE(compile(view));
  CNcCompileResultDlg* window = windows.resultWindow();
  ASSERT_NE(window, nullptr);
  // Key focus exists only in an active window, so the test waits for activation before it checks
  // the list's focus and sends the key. Otherwise the later focus change to the editor would prove
  // nothing.
  window->activateWindow();
  window->list()->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_EQ(QApplication::focusWidget(), window->list());
  window->list()->setCurrentRow(3);
  QTest::keyClick(window->list(), Qt::Key_Return);
  EXPECT_EQ(view.textCursor().blockNumber(), 6);
  // Activation goes through the window system: it arrives with the events.
  EXPECT_TRUE(QTest::qWaitFor([&view] { return QApplication::focusWidget() == &view; }));
  EXPECT_EQ(QApplication::activeWindow(), view.window());
  EXPECT_TRUE(window->isVisible()) << "the list stays in sight";
}

TEST_F(NcCompileTest, ACleanCompilePacksTheArchiveAndReportsTheMemory) {
  CNCvw& view = open();
  ASSERT_TRUE(compile(view));
  const int first = view.compiling().compileCounter();
  EXPECT_EQ(view.compiling().errorCount(), 0);
  const auto& lines = view.ncDoc().syntax().resultLines;
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], "------------");
  EXPECT_EQ(lines[3], "Compiled without errors");
  EXPECT_GT(lines.size(), 8u) << "the memory report follows";
  // The listing is compared as a whole, so an extra entry or another order in the archive fails
  // the test as well.
  EXPECT_EQ(nc::testing::runTool("unzip -Z1 '" + folder() + "/1k4.zip'").output, "e_1k4.txf\n1k4.ncp\n");
  const auto pj = [this](const char* key) {
    return platform::profile::getString(folder() + "/pj.ini", "Archivierung", key, "-", 32);
  };
  EXPECT_NE(pj("1cod"), "0");
  EXPECT_NE(pj("1zip"), "0");
  EXPECT_TRUE(windows.resultWindow()->controlAs<QPushButton>(NcResultId::kOk)->isEnabled() == false)
      << "no error line: nothing to jump to";
  EXPECT_TRUE(sink.shown.empty());

  // A second compile refreshes the window through the counter.
  windows.resultWindow()->list()->clear();
  ASSERT_TRUE(compile(view));
  EXPECT_GT(view.compiling().compileCounter(), first);
  EXPECT_FALSE(listed().isEmpty());
}

// The save removes the old code and archive and the compile and the archive
// step make them again: they keep the names the folder gave them, so that no
// copy by name (the layout of the program folder) puts an old code beside
// the new one. A program compiled for the first time takes the compiler's name.
TEST_F(NcCompileTest, TheCodeAndTheArchiveKeepTheirNamesThroughASaveAndCompile) {
  const struct {
    const char* name;
    const char* code;  // as the folder spells them before; empty: none yet
    const char* archive;
    const char* codeAfter;
    const char* archiveAfter;
  } cases[] = {
      {"the sample's names", "1k4.cod", "1k4.zip", "1k4.cod", "1k4.zip"},
      {"respelt in upper case", "1K4.COD", "1K4.ZIP", "1K4.COD", "1K4.ZIP"},
      {"mixed", "1K4.cod", "1k4.Zip", "1K4.cod", "1k4.Zip"},
      {"compiled for the first time", "", "", "1K4.COD", "1k4.zip"},
  };
  // Collects every spelling of a name in the folder regardless of case. Comparing the result with
  // a list of one name also catches an old 1k4.cod left beside a new 1K4.COD.
  const auto spellings = [this](const std::string& name) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder())) {
      const std::string n = e.path().filename();
      if (platform::text::toUpperAscii(n) == platform::text::toUpperAscii(name)) found.push_back(n);
    }
    return found;
  };
  CNCvw& view = open();
  // The cases build on one another in the same folder: each starts from the files the previous
  // compile left, whatever their spelling, and renames or removes them. Only the last case removes
  // them, so the order of the table matters.
  for (const auto& c : cases) {
    for (const auto& [now, wanted] : {std::pair{"1k4.cod", c.code}, std::pair{"1k4.zip", c.archive}}) {
      const std::string present = platform::fs::findExisting(folder() + "/" + now).value();
      if (*wanted == '\0')
        std::filesystem::remove(present);
      else
        std::filesystem::rename(present, folder() + "/" + wanted);
    }
    ASSERT_TRUE(compile(view)) << c.name;
    EXPECT_EQ(view.compiling().errorCount(), 0) << c.name;
    EXPECT_EQ(spellings("1k4.cod"), std::vector<std::string>{c.codeAfter}) << c.name;
    EXPECT_EQ(spellings("1k4.zip"), std::vector<std::string>{c.archiveAfter}) << c.name;
  }
}

TEST_F(NcCompileTest, AWriteProtectedOldCodeFileStopsBeforeSaving) {
  CNCvw& view = open();
  ASSERT_TRUE(compile(view));
  const std::string code = platform::fs::findExisting(folder() + "/1k4.cod").value();
  // The first compile makes sure that a code file exists which the save would have to remove.
  // Protecting it makes that removal fail.
  ASSERT_EQ(platform::fs::setReadOnly(code, true), 0);
  const std::string before = suite::testing::readBytes(folder() + "/1k4.ncp");
  setLine(view, 1, "* changed");
  const int counter = view.compiling().compileCounter();
  // The command counts as handled although it refuses, and the checks follow without running the
  // event loop. The counter still rises by one, so a refusal also counts as a new result.
  EXPECT_TRUE(view.commands().run(NcCmd::kSaveAndCompile));
  EXPECT_EQ(sink.shown, std::vector<int>{compile::kTextNotDeleted});
  EXPECT_EQ(suite::testing::readBytes(folder() + "/1k4.ncp"), before) << "nothing saved";
  EXPECT_TRUE(view.ncDoc().IsModified());
  EXPECT_EQ(comm().Compiler().compiler().GetStatus(), 0) << "nothing compiled";
  EXPECT_EQ(view.compiling().compileCounter(), counter + 1);
  platform::fs::setReadOnly(code, false);
}

}  // namespace
}  // namespace nc::ui

namespace nc::ui {
namespace {

TEST_F(NcCompileTest, OnlyWarningsCountNoErrorsAndTheArchiveFollows) {
  CNCvw& view = open();
  setLine(view, 6, "L10:\nL20:");
  ASSERT_TRUE(compile(view));
  const auto& lines = view.ncDoc().syntax().resultLines;
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(view.compiling().errorCount(), 0);
  EXPECT_EQ(lines[3], "Compiled without errors") << "the result text comes before the warnings";
  EXPECT_EQ(lines[5].substr(0, 8), "00007 / ");
  EXPECT_TRUE(platform::fs::exists(folder() + "/1k4.zip"));
}

TEST_F(NcCompileTest, WithoutAVersionTheProgramIsCheckedBeforeItIsCompiled) {
  // The sample carries the program's code and archive: start without them.
  platform::fs::removeFile(folder() + "/xk4.cod");
  platform::fs::removeFile(folder() + "/xk4.zip");
  CNCvw& view = open(0);
  // The empty version is what brings in the check before compiling, so the rest of the test
  // depends on it.
  ASSERT_TRUE(view.ncDoc().syntax().version.empty());
  setLine(view, 5, "G04 T=1.5 Q");
  ASSERT_TRUE(compile(view));
  EXPECT_EQ(sink.shown, std::vector<int>{compile::kTextCheckFailed});
  std::string all;
  for (const auto& l : view.ncDoc().syntax().resultLines) all += l + "\n";
  // The check's findings begin at index 1, unlike the compiler's result, where the first error is
  // at index 3.
  EXPECT_EQ(view.ncDoc().syntax().resultLines.at(1).substr(0, 9), "00005 / I") << all;
  EXPECT_FALSE(platform::fs::exists(folder() + "/xk4.cod")) << "nothing compiled";
  windows.resultWindow()->Choose();
  EXPECT_EQ(view.textCursor().blockNumber(), 4);
  EXPECT_GT(view.textCursor().positionInBlock(), 0) << "the column comes from the stored line";

  // The sink collects messages across compiles, so the earlier refusal has to be cleared before
  // silence can be checked.
  sink.shown.clear();
  setLine(view, 5, "G04 T=1.5");
  ASSERT_TRUE(compile(view));
  EXPECT_TRUE(sink.shown.empty());
  all.clear();
  for (const auto& l : view.ncDoc().syntax().resultLines) all += l + "\n";
  EXPECT_EQ(view.compiling().errorCount(), 0) << all;
  EXPECT_TRUE(platform::fs::exists(folder() + "/xk4.cod")) << "compiled with the table of \"/defpro\"";
  EXPECT_TRUE(platform::fs::exists(folder() + "/xk4.zip"));
}

}  // namespace
}  // namespace nc::ui

namespace nc::ui {
namespace {

TEST_F(NcCompileTest, DefinitionsLoadFromTheFileBesideTheProgram) {
  CNCDoc doc;
  EXPECT_EQ(doc.LoadParamDefinitions(folder() + "/1k4.ncp"), 0);
  EXPECT_EQ(doc.parameterPath(), folder() + "/1k4.fhr");
  EXPECT_EQ(doc.definitions().GetLastIndex(), 9);
  // Below the project folder the only dot is in a folder name, and the program itself has no
  // extension. The failed load must also drop what the first one loaded: the path becomes empty
  // and the last index goes from 9 to -1.
  EXPECT_EQ(doc.LoadParamDefinitions(dir.path() + "/Pre.sse/PROG"), -1);
  EXPECT_TRUE(doc.parameterPath().empty());
  EXPECT_EQ(doc.definitions().GetLastIndex(), -1);
}

TEST_F(NcCompileTest, AWriteProtectedParameterFileSavesAndCompilesNothing) {
  const std::string fhr = platform::fs::findExisting(folder() + "/1k4.fhr").value();
  // Program and code are read before the edit, since the test compares bytes. The old code must
  // survive as well, which means the parameter file has to be found unwritable before anything is
  // removed.
  const std::string program = suite::testing::readBytes(folder() + "/1k4.ncp");
  const std::string code = suite::testing::readBytes(folder() + "/1k4.cod");
  ASSERT_EQ(platform::fs::setReadOnly(fhr, true), 0);
  CNCvw& view = open();
  setLine(view, 1, "* changed");
  EXPECT_TRUE(view.commands().run(NcCmd::kSaveAndCompile));
  EXPECT_EQ(sink.shown, std::vector<int>{NcText::kCannotWrite});
  EXPECT_EQ(sink.args, std::vector<std::string>{"1k4.fhr"}) << "the file that could not be written";
  EXPECT_EQ(comm().Compiler().compiler().GetStatus(), 0) << "nothing compiled";
  EXPECT_FALSE(view.compiling().running());
  EXPECT_EQ(suite::testing::readBytes(folder() + "/1k4.ncp"), program) << "nothing saved";
  EXPECT_EQ(suite::testing::readBytes(folder() + "/1k4.cod"), code) << "the last save's code stays";
  EXPECT_TRUE(view.ncDoc().IsModified());
  platform::fs::setReadOnly(fhr, false);
}

}  // namespace
}  // namespace nc::ui

namespace nc::ui {
namespace {

// Returns the content of one archive entry, which unzip -p writes to its output without extracting
// a file.
std::string archived(const std::string& archive, const std::string& entry) {
  return nc::testing::runTool("unzip -p '" + archive + "' " + entry).output;
}

// The sample's texts in both languages survive a compile and an edited
// definition: only the edited text changes, in the user interface's language.
TEST_F(NcCompileTest, ACompileAndAnEditedDefinitionKeepTheTextsOfBothLanguages) {
  using suite::testing::readBytes;
  const std::string german = readBytes(folder() + "/d_1k4.txf");
  const std::string english = readBytes(folder() + "/e_1k4.txf");
  // Guards the replacement further down: if the text were missing, find would return npos and
  // replace would throw instead of failing with a clear message.
  ASSERT_NE(english.find("\r\nStart position\r\nmm\r\n"), std::string::npos);
  CNCvw& view = open();
  ASSERT_TRUE(compile(view));
  EXPECT_EQ(readBytes(folder() + "/e_1k4.txf"), english);
  EXPECT_EQ(readBytes(folder() + "/d_1k4.txf"), german);
  EXPECT_EQ(archived(folder() + "/1k4.zip", "e_1k4.txf"), english);

  // The hook stands in for the user while the modal dialog runs: it changes the text, applies it
  // and presses the button that ends the dialog. It has to be set before the command and taken out
  // afterwards, so that no later dialog is answered by it.
  platform::ui::setModalHook([](QDialog& d) {
    auto& dialog = static_cast<platform::ui::ResourceDialog&>(d);
    dialog.controlAs<QLineEdit>(RParamId::kText)->setText("Start point");
    dialog.controlAs<QPushButton>(RParamId::kApply)->click();
    dialog.controlAs<QPushButton>(1)->click();
    return d.result();
  });
  EXPECT_TRUE(view.commands().run(NcCmd::kRParamDefinitions));
  platform::ui::setModalHook({});
  ASSERT_TRUE(view.commands().run(NcCmd::kSave));
  std::string edited = english;
  // The 14 is the length of "Start position". Everything else in the expected file stays byte for
  // byte the same, including its line ends.
  edited.replace(edited.find("Start position"), 14, "Start point");
  EXPECT_EQ(readBytes(folder() + "/e_1k4.txf"), edited);
  EXPECT_EQ(readBytes(folder() + "/d_1k4.txf"), german);
  // Saving alone changes the text file; the archive is compared only after another compile has
  // packed it again.
  ASSERT_TRUE(compile(view));
  EXPECT_EQ(archived(folder() + "/1k4.zip", "e_1k4.txf"), edited);
  EXPECT_TRUE(sink.shown.empty());
}

// Save and compile replaces program, definitions and texts with the old code
// and archive as one set: whatever step a crash cuts it at, the folder holds
// the last whole save once it is opened again.
TEST_F(NcCompileTest, ASaveCutShortAtAnyStepLeavesTheLastWholeSave) {
  CNCvw& view = open();
  ASSERT_TRUE(compile(view));
  const std::vector<std::string> names = {"1k4.ncp", "d_1k4.txf", "e_1k4.txf",
                                          "1k4.fhr", "1k4.cod",   "1k4.zip"};
  const auto read = [&names](const std::string& in) {
    // A file that is not there gets no entry, so comparing two maps checks both the contents and
    // which files exist. The size check below makes sure that the last save starts with all six.
    std::map<std::string, std::string> files;
    for (const std::string& n : names)
      if (const auto found = platform::fs::findExisting(in + "/" + n))
        files[n] = suite::testing::readBytes(*found);
    return files;
  };
  const auto lastSave = read(folder());
  ASSERT_EQ(lastSave.size(), names.size());

  setLine(view, 1, "* changed");
  // The texts are written straight into the working table without the dialog, so the flag that
  // makes the save write definitions and texts has to be set by hand.
  std::strcpy(view.ncDoc().definitions().Find(1)->text, "Start point");
  std::strcpy(view.ncDoc().definitions().Find(1)->shortText, "cm");
  view.ncDoc().definitionsAndText = true;
  suite::testing::TempFolder cuts("nc-save-cuts");
  std::vector<std::string> steps;
  // The hook runs before each write step and copies the folder as a crash at that moment would
  // leave it. The copy takes its number before the step is recorded, so folder k belongs to
  // steps[k]. Returning 0 lets the save go on.
  platform::fs::setWriteStepHook([&](const std::string& at, const std::string& step) {
    const std::string copy = cuts / std::to_string(steps.size());
    std::filesystem::copy(at, copy, std::filesystem::copy_options::recursive);
    steps.push_back(step);
    return 0;
  });
  EXPECT_TRUE(view.commands().run(NcCmd::kSaveAndCompile));
  platform::fs::setWriteStepHook({});
  // The folder is read before the test waits for the compile. Code and archive are struck out
  // because the new save is whole without them: the old ones are removed, and new ones come only
  // from the compile.
  auto thisSave = read(folder());
  thisSave.erase("1k4.cod");
  thisSave.erase("1k4.zip");
  ASSERT_TRUE(pumpUntil([&view] { return !view.compiling().running(); }));
  ASSERT_EQ(steps.size(), 11u) << "four files written and renamed, the journal, two removals";
  // Without a difference between the two saves, the comparison in the loop could not tell a mixed
  // folder from a whole one.
  EXPECT_NE(thisSave.at("e_1k4.txf"), lastSave.at("e_1k4.txf"));

  for (std::size_t k = 0; k < steps.size(); ++k) {
    const std::string copy = cuts / std::to_string(k);
    // Recovery may finish the new save or keep the old one, depending on how far the step had
    // come. Either passes, but a folder with files from both, such as a new program beside the old
    // code, matches neither map.
    ASSERT_EQ(platform::fs::completeInterruptedWrites(copy), 0) << steps[k];
    const auto after = read(copy);
    EXPECT_TRUE(after == lastSave || after == thisSave) << "cut before " << steps[k];
  }
}

}  // namespace
}  // namespace nc::ui
