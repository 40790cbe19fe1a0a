// Machine-data documents of a large controller: a window file of 4,000 edit
// controls over three panels, three definition tables of 500 parameters and
// a text file.
// Goals: opening the document headless (load and new-document step) in under
// 100 ms; the difference list of mode 2 over the 1,500 parameters in under 5 ms.
// The floors, measured in the same run: for opening, every file of the
// controller folder read, the tables and the text split into their lines;
// for the difference list, the 1,500 value texts compared with their stored
// ones and the differing ones listed. Each is printed with the ratio to it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "masks/core/CMDatenDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/CFensterliste.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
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

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void setFloorCounters(benchmark::State& state, const std::vector<double>& figures,
                      const std::vector<double>& floors) {
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(figures) / suite::testing::median(floors);
}

// The opening floor: the binary files read whole, the others split into
// lines. Milliseconds; -1 when a file cannot be read.
double readFolderFloorMs(const std::vector<std::string>& binaries, const std::vector<std::string>& texts) {
  double ms = suite::testing::lineSplitMs(texts);
  for (const std::string& path : binaries) {
    const double read = suite::testing::readFileMs(path);
    if (read < 0 || ms < 0) return -1;
    ms += read;
  }
  return ms;
}

// The difference list's floor: each value text compared with its stored one,
// the differing ones listed. Milliseconds.
double compareFloorMs(const std::vector<std::string>& values, const std::vector<std::string>& stored,
                      std::size_t& differing) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] != stored[i]) listed.push_back(i);
  benchmark::DoNotOptimize(listed.data());
  differing = listed.size();
  return msSince(start);
}

void BM_OpenDocument(benchmark::State& state) {
  ensureApp();
  Controller controller;
  std::vector<std::string> binaries, texts;
  for (const auto& entry : std::filesystem::directory_iterator(controller.dir.path())) {
    if (!entry.is_regular_file()) continue;
    (entry.path().extension() == ".bin" ? binaries : texts).push_back(entry.path().string());
  }
  std::vector<double> opens, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto doc = controller.open();
    if (!doc || doc->GetFensterliste()->windows().size() != kWindows) {
      state.SkipWithError("the document did not open");
      break;
    }
    opens.push_back(msSince(start));
    state.PauseTiming();
    floors.push_back(readFolderFloorMs(binaries, texts));
    state.ResumeTiming();
    if (floors.back() < 0) state.SkipWithError("floor not read");
  }
  setFloorCounters(state, opens, floors);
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
  std::vector<std::string> values(kPanels * kParameters, "1.5"), stored(values);
  for (int p = 0; p < kPanels; ++p) values[static_cast<std::size_t>(p * kParameters + 6)] = "2.5";
  std::vector<double> lists, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (doc->BuildDifferenceList(2).size() != kPanels) {
      state.SkipWithError("wrong difference list");
      break;
    }
    lists.push_back(msSince(start));
    state.PauseTiming();
    std::size_t differing = 0;
    floors.push_back(compareFloorMs(values, stored, differing));
    state.ResumeTiming();
    if (differing != kPanels) state.SkipWithError("floor compared wrong");
  }
  setFloorCounters(state, lists, floors);
  state.SetItemsProcessed(state.iterations() * kPanels * kParameters);
}
BENCHMARK(BM_DifferenceListMode2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
