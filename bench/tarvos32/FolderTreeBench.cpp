// Expanding a folder with 20,000 sub-folders in the folder tree of the
// folder selection dialog (reading the folder, the expand mark of every
// sub-folder, inserting the sorted items): goal under 150 ms. The floor,
// measured in the same run: the folder read with bare system calls, each
// sub-folder's link count looked up for its expand mark (one stat each) and
// the names sorted; printed with the ratio to it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "tarvos32/ui/COrdnerBaum.h"

namespace {

constexpr int kFolders = 20000;

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == name) return parent->child(i);
  return nullptr;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The folder read, every sub-folder stat'ed and the names sorted; the
// sub-folders with content of their own go to marked. Milliseconds.
double listFloorMs(const std::string& path, std::size_t& folders, std::size_t& marked) {
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return -1;
  std::vector<std::string> names;
  folders = marked = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (st.st_nlink > 2) ++marked;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  folders = names.size();
  return msSince(start);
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
  std::vector<double> expands, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    item->setExpanded(true);
    if (item->childCount() != kFolders || item->child(0)->childCount() != 1)
      state.SkipWithError("wrong fill");
    expands.push_back(msSince(start));
    state.PauseTiming();
    item->setExpanded(false);
    std::size_t folders = 0, marked = 0;
    floors.push_back(listFloorMs(big, folders, marked));
    state.ResumeTiming();
    if (floors.back() < 0 || folders != kFolders || marked != kFolders / 10)
      state.SkipWithError("floor read wrong");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(expands) / suite::testing::median(floors);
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
