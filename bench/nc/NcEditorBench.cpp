// The NC editor offscreen on a 1 MB program with colouring.
// Goals: opening the program (reading, the editor and the colouring of
// every line) in under 250 ms; a character typed in its middle (the line
// coloured again, the edit recorded for undo, the caret in the status bar)
// in under 1 ms at the median of 1,000; scrolling a page in under 5 ms.
// Compiling: save and compile of a 74,903-byte program of the sample press
// controller (command 40017) to the filled result window in under 40 ms,
// the compile itself under 5 ms; an edit that moves 5,000 error marks in
// under 50 us. Floors, measured in the same run: the program's file read for
// the opening; for the compile, reading the program and one durable replace
// of a file of its code's size, the file work no compile can save.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcErrorLineMap.h"
#include "nc/core/NcKommHost.h"
#include "nc/ui/CMDINcHelpWnd.h"
#include "nc/ui/CNcCompileResultDlg.h"
#include "nc/ui/NcEditorCompile.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowKindRegistry.h"

#include "nc/core/NcSettingsFile.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "project/model/WindowHost.h"
#include "bench/support/OffscreenApp.h"

namespace {

constexpr std::size_t kProgramBytes = 1 << 20;

// Counts what the status bar is told.
class StatusHost : public project::model::WindowHost {
 public:
  project::model::ProjectEnvironment& Environment() override { std::abort(); }
  project::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return nullptr; }
  QMdiArea* WindowArea() const override { return nullptr; }
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion>) override {}
  void SetCaretStatus(int line, int, const std::string&) override { lastLine = line; }
  int lastLine = 0;
};

struct Program {
  suite::testing::TempFolder dir{"nc-editor-bench"};
  std::string path = dir.path() + "/big.ncp";
  Program() {
    std::string text;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "L" + number.
    for (int n = 0; text.size() < kProgramBytes; ++n) {
      if (n % 7 == 0) {
        text.append("L").append(std::to_string(n)).append(":\r\n");
        continue;
      }
      text.append("G01 X=")
          .append(std::to_string(n % 1000))
          .append(" F=500 ; feed \xE4 to the next stop\r\n");
    }
    platform::fs::writeAtomic(path, text);
  }
};

Program& program() {
  static Program p;
  return p;
}

void settle() { QCoreApplication::processEvents(); }

void BM_OpenColoured(benchmark::State& state) {
  bench::support::ensureOffscreenApp("bench_nc_editor");
  nc::NcEditorSettings settings;
  std::vector<double> opens, floors;
  for (auto _ : state) {
    state.PauseTiming();
    floors.push_back(suite::testing::readFileMs(program().path));
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    nc::ui::CNCDoc doc;
    if (!doc.OnOpenDocument(program().path)) state.SkipWithError("not read");
    nc::ui::CNCvw view(doc, settings, nullptr, nullptr);
    view.resize(800, 600);
    view.show();
    settle();  // the first colouring of every line
    if (doc.text().lastBlock().previous().layout()->formats().isEmpty()) state.SkipWithError("not coloured");
    opens.push_back(t.nsecsElapsed() / 1e6);
  }
  const double floor = suite::testing::median(floors);
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = floor > 0 ? suite::testing::median(opens) / floor : 0;
}
BENCHMARK(BM_OpenColoured)->Unit(benchmark::kMillisecond)->Iterations(5);

struct OpenEditor {
  // The application before the document: its text and font need one, also
  // when a benchmark that uses the editor runs alone.
  struct AppFirst {
    AppFirst() { bench::support::ensureOffscreenApp("bench_nc_editor"); }
  } appFirst;
  nc::NcEditorSettings settings;
  StatusHost host;
  nc::ui::CNCDoc doc;
  std::unique_ptr<nc::ui::CNCvw> view;
  OpenEditor() {
    doc.OnOpenDocument(program().path);
    view = std::make_unique<nc::ui::CNCvw>(doc, settings, nullptr, &host);
    view->resize(800, 600);
    view->show();
    view->setFocus();
    settle();
  }
};

// Made by the first benchmark that needs it, gone before the application.
std::unique_ptr<OpenEditor> g_editor;

OpenEditor& editor() {
  if (!g_editor) g_editor = std::make_unique<OpenEditor>();
  return *g_editor;
}

void BM_TypeInTheMiddle(benchmark::State& state) {
  OpenEditor& e = editor();
  QTextCursor c(e.doc.text().findBlockByNumber(e.doc.text().blockCount() / 2));
  c.movePosition(QTextCursor::EndOfWord);
  e.view->setTextCursor(c);
  for (auto _ : state) {
    const int before = e.doc.text().characterCount();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(e.view.get(), &press);
    e.view->UpdateCaretStatus();
    if (e.doc.text().characterCount() != before + 1 || !e.doc.text().isUndoAvailable() ||
        e.host.lastLine != e.doc.text().blockCount() / 2 + 1)
      state.SkipWithError("not typed");
  }
}
BENCHMARK(BM_TypeInTheMiddle)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

void BM_ScrollPage(benchmark::State& state) {
  OpenEditor& e = editor();
  e.view->moveCursor(QTextCursor::Start);
  for (auto _ : state) {
    const int first = e.view->firstVisibleLine();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(e.view.get(), &press);
    e.view->viewport()->repaint();
    if (e.view->firstVisibleLine() <= first) state.SkipWithError("not scrolled");
  }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(200);

// --- compiling -----------------------------------------------------------------

constexpr std::size_t kCompiledProgramBytes = 74903;
constexpr std::chrono::microseconds kPollInterval{20};
constexpr std::size_t kCodeFileBytes = 45312;  // the program's code file

using CompileCommHost = nc::testing::QuietCommHost;
using CompileEnvironment = nc::testing::NcProjectEnvironment;

class CompileHost : public nc::testing::WindowHostStub {
 public:
  using WindowHostStub::WindowHostStub;
  project::model::CArchivEinstellungen* ArchiveSettings() const override { return archive; }
  project::model::CArchivEinstellungen* archive = nullptr;
};

// The sample project with its press program grown to kCompiledProgramBytes.
struct CompileSetup {
  struct AppFirst {
    AppFirst() { bench::support::ensureOffscreenApp("bench_nc_editor"); }
  } appFirst;
  suite::testing::TempFolder dir{"nc-compile-bench"};
  platform::res::ResourceLibrary library;
  CompileEnvironment env{dir.path() + "/Demo._pr", std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
  project::model::CProjKonfig konfig{env};
  CompileCommHost commHost{konfig};
  project::model::CArchivEinstellungen archive;
  QMdiArea area;
  CompileHost host{env, konfig, area};
  project::model::WindowKindRegistry kinds;
  std::unique_ptr<nc::ui::NcEditorWindows> windows;
  nc::ui::CNCvw* view = nullptr;

  CompileSetup() {
    platform::setProgramFolder(SUITE_PROG_DIR);
    library.load("e_mres.dll");
    platform::ui::setResourceLibrary(&library);
    std::filesystem::copy(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path(),
                          std::filesystem::copy_options::recursive);
    std::string text = "* Presse\r\n/PROGRAMM PRESSE\r\n";
    const std::string tail = "L10:\r\nG04 T=0.5\r\nJMP L10\r\nM02\r\n";
    for (int n = 0; text.size() + tail.size() < kCompiledProgramBytes; ++n) {
      std::string line = "G01 X=" + std::to_string(n % 1000) + ",0 F=500\r\n";
      if (text.size() + tail.size() + line.size() > kCompiledProgramBytes)
        line = std::string(kCompiledProgramBytes - text.size() - tail.size() - 2, '*') + "\r\n";
      text += line;
    }
    platform::fs::writeAtomic(dir.path() + "/Presse/1k4.ncp", text + tail);
    env.commHost = &commHost;
    env.withCompiler = true;
    konfig.ReadProjectFile();
    konfig.CreateNcCommWindow();
    archive.Load(konfig, dir.path() + "/Presse", konfig.GetAchsanzahl() + 1);
    host.archive = &archive;
    area.resize(900, 700);
    area.show();
    windows = std::make_unique<nc::ui::NcEditorWindows>(host, kinds);
    auto* comm = dynamic_cast<nc::CNcKommWnd*>(konfig.GetNcCommWindow());
    const auto entry = comm ? comm->GetProgram(1) : std::nullopt;
    if (!entry) return;
    if (auto* frame = windows->OpenNcProgram(dir.path() + "/Presse/1k4.ncp", *entry)) view = &frame->view();
  }
  // The editors go before the windows that own them, the compiler before its
  // language library.
  ~CompileSetup() {
    for (QMdiSubWindow* w : area.subWindowList()) delete w;
    windows.reset();
    konfig.DestroyNcCommWindow();
    platform::ui::setResourceLibrary(nullptr);
  }
};

std::unique_ptr<CompileSetup> g_compileSetup;

CompileSetup& compileSetup() {
  if (!g_compileSetup) g_compileSetup = std::make_unique<CompileSetup>();
  return *g_compileSetup;
}

bool waitForResult(nc::ui::NcEditorCompile& c) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (c.running() || c.shownCounter() != c.compileCounter()) {
    if (elapsed.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
  }
  return true;
}

void BM_SaveAndCompile(benchmark::State& state) {
  CompileSetup& s = compileSetup();
  if (!s.view) {
    state.SkipWithError("no editor");
    return;
  }
  nc::ui::NcEditorCompile& c = s.view->compiling();
  double startMs = 0, compileMs = 0;
  std::vector<double> compiles, floors;
  auto* comm = dynamic_cast<nc::CNcKommWnd*>(s.konfig.GetNcCommWindow());
  const std::string folder = s.dir.path() + "/Presse";
  for (auto _ : state) {
    s.view->textCursor().insertText(" ");  // something to save
    QElapsedTimer t;
    t.start();
    if (!s.view->commands().run(nc::ui::NcCmd::kSaveAndCompile)) {
      state.SkipWithError("not started");
      return;
    }
    startMs += t.nsecsElapsed() / 1e6;
    // The compile runs on its own thread and needs nothing of this one (no
    // trace window): waiting here for an event would time the next timer.
    const double savedMs = t.nsecsElapsed() / 1e6;
    while (comm->Compiler().compiler().GetStatus() != 0) std::this_thread::sleep_for(kPollInterval);
    compileMs += t.nsecsElapsed() / 1e6;
    compiles.push_back(t.nsecsElapsed() / 1e6 - savedMs);
    if (!waitForResult(c)) {
      state.SkipWithError("not compiled");
      return;
    }
    const auto& lines = s.view->ncDoc().syntax().resultLines;
    if (c.errorCount() != 0 || lines.size() < 4 || !s.windows->resultWindow() ||
        !s.windows->resultWindow()->list() ||
        s.windows->resultWindow()->list()->count() != static_cast<int>(lines.size())) {
      const std::string why = "no clean result in the window: " + std::to_string(c.errorCount()) + " " +
                              (lines.size() > 3 ? lines[3] : std::string());
      state.SkipWithError(why.c_str());
    }
    state.PauseTiming();
    floors.push_back(suite::testing::readFileMs(folder + "/1k4.ncp") +
                     suite::testing::durableReplaceMs(folder, kCodeFileBytes));
    state.ResumeTiming();
  }
  // Save and start, and the compile's end, from the command on (ms per run);
  // the compile itself is their difference.
  const auto runs = static_cast<double>(state.iterations());
  state.counters["saved_ms"] = startMs / runs;
  state.counters["compiled_ms"] = compileMs / runs;
  state.counters["compile_ms"] = (compileMs - startMs) / runs;
  const double floor = suite::testing::median(floors);
  state.counters["compile_floor_ms"] = floor;
  state.counters["compile_ratio"] = floor > 0 ? suite::testing::median(compiles) / floor : 0;
}
BENCHMARK(BM_SaveAndCompile)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EditMovesFiveThousandMarks(benchmark::State& state) {
  constexpr int kMarks = 5000;
  std::vector<std::string> result;
  for (int n = 1; n <= kMarks; ++n) result.push_back(platform::text::format("%5.5d / error", n * 2));
  nc::NcErrorLineMap map;
  map.Fill(result, 2 * kMarks);
  bool down = true;
  for (auto _ : state) {
    // Enter on the first line, then a backspace that takes it back.
    map.ApplyEdit(0, true, down ? 0 : 1, down ? 1 : 0);
    if (map.Lookup(2 * kMarks - 1) != 2 * kMarks - (down ? 0 : 1)) state.SkipWithError("marks not moved");
    down = !down;
  }
  state.SetItemsProcessed(state.iterations() * kMarks);
}
BENCHMARK(BM_EditMovesFiveThousandMarks)->Unit(benchmark::kMicrosecond);

}  // namespace

// The windows go before the application and while main still runs: widgets
// left to the static destructors at exit would outlive what Qt tears down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_compileSetup.reset();
  g_editor.reset();
  delete QCoreApplication::instance();
  return 0;
}
