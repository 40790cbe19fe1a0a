// brixel's start up to the controllers view shown (offscreen): the language
// library loaded, the project read, main frame, child frame and view laid
// out and painted. Goal: under 400 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "brixel/core/CProjKonfig.h"
#include "brixel/ui/CMDIProjektWnd.h"
#include "brixel/ui/CMainFrame.h"
#include "brixel/ui/CProjVW.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"

namespace {

// Frame, project and library are locals of the loop body, so tearing them down counts in each pass
// along with the start.
void BM_StartToControllersView(benchmark::State& state) {
  const std::string project = std::string(SUITE_SOURCE_DIR) + "/brixel/core/tests/data/project/Demo._pr";
  platform::setProgramFolder(SUITE_PROG_DIR);
  for (auto _ : state) {
    platform::res::ResourceLibrary library;
    if (!library.load("e_brixel.dll")) state.SkipWithError("no language library");
    // The library is handed over by address and dies with the pass, so the pointer is set back to
    // null before the body ends.
    platform::ui::setResourceLibrary(&library);
    brixel::CProjKonfig konfig;
    konfig.SetProjectFile(project);
    if (konfig.Read() != 0 || !konfig.SelectController(1)) state.SkipWithError("project not read");
    {
      // The inner scope destroys the windows while the library is still set and the project still
      // exists.
      brixel::ui::CMainFrame frame;
      auto* view = new brixel::ui::CProjVW(konfig, SUITE_PROG_DIR "/", "e_", {});
      auto* child = new brixel::ui::CMDIProjektWnd(view);
      frame.addChild(child);
      view->OnInitialUpdate();
      frame.showMaximized();
      child->showMaximized();
      // Showing only queues the layout and paint events; handling them here puts the painting
      // inside the measured time.
      QApplication::processEvents();
      if (view->boxCount() != 4) state.SkipWithError("view not built");
    }
    platform::ui::setResourceLibrary(nullptr);
  }
}
BENCHMARK(BM_StartToControllersView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when QApplication is constructed, so the variable has to be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
