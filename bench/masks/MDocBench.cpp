// Machine-data documents of a large controller: a window file of 4,000 edit
// controls over three panels, three definition tables of 500 parameters and
// a text file.
// Goals: opening the document headless (load and new-document step) in under
// 100 ms; the difference list of mode 2 over the 1,500 parameters in under 5 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "masks/core/CMDatenDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/CFensterliste.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace {

constexpr int kPanels = 3;
constexpr int kParameters = 500;
constexpr int kWindows = 20;
constexpr int kControlsPerWindow = 200;

void ensureApp() {
  static int argc = 1;
  static char name[] = "mdoc_bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

struct Controller {
  suite::testing::TempFolder dir{"mdoc-bench"};
  masks::MaskenSatz set;

  Controller() {
    const std::string folder = dir.path() + "/";
    masks::FillMachineDataSet(set, {"x.md", "1.md", "2.md"});
    for (int p = 0; p < kPanels; ++p) {
      CParamDefTabelle table;
      for (int n = 1; n <= kParameters; ++n) {
        table.Add(nullptr, n, nullptr);
        ParamDefEintrag* d = table.Find(n);
        std::strcpy(d->idText, "M");
        std::strcpy(d->minText, "0");
        std::strcpy(d->maxText, "1000");
        std::strcpy(d->value, "1.5");
        std::strcpy(d->group, n % 10 == 0 ? "02" : "01");
        d->decimals = '1';
        d->format = 'E';
        std::snprintf(d->text, sizeof d->text, "Parameter %d", n);
      }
      table.Save(folder + set.panelNames[static_cast<std::size_t>(p)]);
    }
    suite::testing::writeCrLf(folder + "e_fmdtxt.txm", "[Allgemein]\nName=e_fmdtxt.txm\nAnzP=1\n1=Text\n");
    masks::CFensterliste list(kPanels, folder, nullptr, nullptr);
    for (int w = 0; w < kWindows; ++w) {
      masks::FensterEintrag& window = list.AddWindow();
      window.number = w + 1;
      window.title = "Window " + std::to_string(w + 1);
      window.rect = {10, 10, 500, 400};
      for (int c = 0; c < kControlsPerWindow; ++c) {
        masks::ControlEintrag control;
        control.param = (w * kControlsPerWindow + c) % kParameters + 1;
        control.panel = w % kPanels;
        control.kind = masks::ControlKind::Edit;
        control.id = masks::kFirstControlId + c;
        control.rect = {10, c * 22, 200, c * 22 + 20};
        window.controls.push_back(control);
      }
    }
    list.WriteBinaryFiles(folder + "mdwind.bin", folder + "mdbmp.bin");
  }

  std::unique_ptr<masks::CMDatenDoc> open() {
    masks::DocSetup setup;
    setup.maskSet = &set;
    setup.controllerFolder = dir.path() + "/";
    setup.languagePrefix = "e_";
    setup.axisCount = kPanels - 1;
    auto doc = std::make_unique<masks::CMDatenDoc>(setup);
    if (doc->GetLoadResult() != 0 || !doc->OnNewDocument()) return nullptr;
    return doc;
  }
};

void BM_OpenDocument(benchmark::State& state) {
  ensureApp();
  Controller controller;
  for (auto _ : state) {
    auto doc = controller.open();
    if (!doc || doc->GetFensterliste()->windows().size() != kWindows) {
      state.SkipWithError("the document did not open");
      break;
    }
  }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_DifferenceListMode2(benchmark::State& state) {
  ensureApp();
  Controller controller;
  auto doc = controller.open();
  if (!doc) {
    state.SkipWithError("the document did not open");
    return;
  }
  for (int p = 0; p < kPanels; ++p) doc->SetValueFromText(7, p, "2.5");
  for (auto _ : state) {
    if (doc->BuildDifferenceList(2).size() != kPanels) {
      state.SkipWithError("wrong difference list");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kPanels * kParameters);
}
BENCHMARK(BM_DifferenceListMode2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
