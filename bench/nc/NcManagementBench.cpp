// The NC program management window of a controller with 9 program slots,
// offscreen. Goal: from the command to the window's first paint (the
// window file built anew from the template, the document loaded, the
// buttons made and painted) in under 50 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcKommHost.h"
#include "nc/ui/CNcVerwDoc.h"
#include "nc/ui/CNcVerwVw.h"
#include "nc/ui/NcEditorWindows.h"
#include "nc/ui/NcVerwWindows.h"
#include "nc/ui/tests/support/NcWindowDoubles.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/ProjKonfig.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"
#include "bench/support/OffscreenApp.h"

namespace {

// Writes a one-controller project to a temporary folder, reads it once, then opens the program
// management window again and again. The configuration, communication window and MDI area serve
// all rounds, while each round builds its own window and tears it down with the clock paused.
// Slots count from 0 to kAxes inclusive, which gives nine.
constexpr int kAxes = 8;

using CommHost = nc::testing::QuietCommHost;
using Environment = nc::testing::NcProjectEnvironment;
using Host = nc::testing::WindowHostStub;

// A project with one controller of 8 axes, a program in every slot.
struct Project {
  suite::testing::TempFolder dir{"nc-management-bench"};
  Project() {
    const std::string sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/";
    const std::string folder = dir.path() + "/Acht/";
    suite::testing::writeBytes(folder + "rpwin_muster.ini",
                               suite::testing::readBytes(sample + "rpwin_muster.ini"));
    std::string pr =
        "[Projekt]\nProjektname=Acht\nSteuerungsanzahl=1\n[Steuerung1]\nSteuerungstyp=KVX40\n"
        "Bestellnummer=KVX40-0200\nSW-VersionsNr.=5_22a\nHauptvers=5_22\nAdresse=1\nName=Acht\n"
        "Name Inhaltsverzeichnis=Acht\nCOM=1\nKommunikation=9600 n 8 1 selvar 0 115200\nAchsanzahl=8\n";
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "p" + number.
    for (int slot = 0; slot <= kAxes; ++slot) {
      std::string program("p");
      program.append(std::to_string(slot)).append(".ncp");
      suite::testing::writeBytes(folder + program, "G01 X10\r\n");
      // These keys land in [Steuerung1], the last section opened. Slot 0 is keyed by letter,
      // giving "NC-Prog. Achse x=p0.ncp 1", and slot 8 gives "NC-Prog. Achse 8=p8.ncp 1".
      pr.append("NC-Prog. Achse ")
          .append(slot == 0 ? std::string("x") : std::to_string(slot))
          .append("=")
          .append(program)
          .append(" 1\n");
    }
    suite::testing::writeBytes(dir.path() + "/Acht._pr", pr);
  }
};

void BM_OpenManagementWindow(benchmark::State& state) {
  bench::support::ensureOffscreenApp("bench_nc_management");
  Project project;
  Environment env{project.dir.path() + "/Acht._pr", std::string(SUITE_SOURCE_DIR) + "/progdata", "e_"};
  project::model::CProjKonfig konfig{env};
  CommHost commHost{konfig};
  // Set only now because the host is built from konfig, which is itself built from env.
  env.commHost = &commHost;
  if (konfig.ReadProjectFile() != 0) state.SkipWithError("project not read");
  konfig.CreateNcCommWindow();
  QMdiArea area;
  area.resize(1000, 800);
  area.show();
  Host host{env, konfig, area};
  project::model::WindowKindRegistry kinds;
  nc::ui::NcEditorWindows editors{host, kinds};
  nc::ui::NcVerwWindows management{host, editors};
  for (auto _ : state) {
    management.OpenNcVerwWindow();
    nc::ui::CNcVerwDoc* doc = management.document();
    if (!doc || !doc->firstView()) {
      state.SkipWithError("not opened");
      break;
    }
    // repaint() paints before it returns, whereas update() would only post an event and leave the
    // paint outside the timed stretch.
    doc->firstView()->canvas()->repaint();
    state.PauseTiming();
    // Control ids start at 1, so nine slots need ids 1 to 9.
    for (int id = 1; id <= kAxes + 1; ++id)
      if (!doc->firstView()->ControlWidget(id)) state.SkipWithError("a slot's button is missing");
    management.CloseNcVerwWindows();
    QCoreApplication::processEvents();
    // processEvents() called outside a running event loop leaves deleteLater() objects alive, so
    // their deletion is forced here, before the next round is timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  // The area is declared before host, editors and management and so outlives them; subwindows
  // still left are deleted here while those objects exist.
  for (QMdiSubWindow* w : area.subWindowList()) delete w;
  konfig.DestroyNcCommWindow();
}
BENCHMARK(BM_OpenManagementWindow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
