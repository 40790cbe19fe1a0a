// Expanding a folder with 20,000 sub-folders in the folder tree of the
// folder selection dialog (reading the folder, the expand mark of every
// sub-folder, inserting the sorted items): goal under 150 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/TempFolder.h"
#include "tarvos32/ui/COrdnerBaum.h"

namespace {

constexpr int kFolders = 20000;

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == name) return parent->child(i);
  return nullptr;
}

void BM_ExpandBigFolder(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-tree");
  const std::string big = folder / "big";
  for (int i = 0; i < kFolders; ++i) std::filesystem::create_directories(big + "/f" + std::to_string(i));
  // Every tenth sub-folder has content of its own, so it carries an expand mark.
  for (int i = 0; i < kFolders; i += 10)
    std::filesystem::create_directories(big + "/f" + std::to_string(i) + "/s");
  tarvos32::ui::COrdnerBaum tree;
  if (tree.DisplayTree(folder.path(), 0) != 1) std::abort();
  QTreeWidgetItem* item = ChildNamed(tree.topLevelItem(0), "big");
  if (!item) std::abort();
  for (auto _ : state) {
    item->setExpanded(true);
    if (item->childCount() != kFolders || item->child(0)->childCount() != 1)
      state.SkipWithError("wrong fill");
    state.PauseTiming();
    item->setExpanded(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExpandBigFolder)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
