// The NC editor offscreen on a 1 MB program with colouring.
// Goals: opening the program (reading, the editor and the colouring of
// every line) in under 250 ms; a character typed in its middle (the line
// coloured again, the edit recorded for undo, the caret in the status bar)
// in under 1 ms at the median of 1,000; scrolling a page in under 5 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

#include <string>

#include "nc/core/NcSettingsFile.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CNCvw.h"
#include "platform/fs/Fs.h"
#include "platform/testing/TempFolder.h"
#include "shell/model/WindowHost.h"

namespace {

constexpr std::size_t kProgramBytes = 1 << 20;

void ensureApp() {
  static int argc = 1;
  static char name[] = "bench_nc_editor";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Counts what the status bar is told.
class StatusHost : public shell::model::WindowHost {
 public:
  shell::model::ProjectEnvironment& Environment() override { std::abort(); }
  shell::model::CProjKonfig* ProjectConfig() const override { return nullptr; }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return nullptr; }
  QMdiArea* WindowArea() const override { return nullptr; }
  void AddFrameCompanion(std::unique_ptr<shell::model::FrameCompanion>) override {}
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
  ensureApp();
  nc::NcEditorSettings settings;
  for (auto _ : state) {
    nc::ui::CNCDoc doc;
    if (!doc.OnOpenDocument(program().path)) state.SkipWithError("not read");
    nc::ui::CNCvw view(doc, settings, nullptr, nullptr);
    view.resize(800, 600);
    view.show();
    settle();  // the first colouring of every line
    if (doc.text().lastBlock().previous().layout()->formats().isEmpty()) state.SkipWithError("not coloured");
  }
}
BENCHMARK(BM_OpenColoured)->Unit(benchmark::kMillisecond)->Iterations(5);

struct OpenEditor {
  nc::NcEditorSettings settings;
  StatusHost host;
  nc::ui::CNCDoc doc;
  std::unique_ptr<nc::ui::CNCvw> view;
  OpenEditor() {
    ensureApp();
    doc.OnOpenDocument(program().path);
    view = std::make_unique<nc::ui::CNCvw>(doc, settings, nullptr, &host);
    view->resize(800, 600);
    view->show();
    view->setFocus();
    settle();
  }
};

OpenEditor& editor() {
  static OpenEditor e;
  return e;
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

}  // namespace

BENCHMARK_MAIN();
