// A mask family of 20 control files with 200 controls each (texts with
// parameter references, edits with check events, combo boxes with entries,
// buttons with conditions).
// Goals: compiling it in under 100 ms (profile cache cleared, so every file is
// parsed); reading the window file it gives in under 5 ms, beside the file
// read alone as its floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "records/CParamDefTabelle.h"

namespace {

constexpr int kFiles = 20;
constexpr int kControls = 200;
// The floor is the median of this many reads, so one slow read does not distort it.
constexpr int kFloorRuns = 20;

// Gives the body of one control's section; the caller puts the [Par] line before it. The kind
// follows i % 4, so 200 controls make 50 of each. The parameter cycles through 1 to 50: i = 49
// gives 50, i = 50 gives 1.
std::string control(int i) {
  const int param = i % 50 + 1;
  // Rows are 22 apart and 20 high: i = 1 spans 22 to 42, i = 2 starts at 44, so neighbours do not
  // overlap.
  const std::string head = "Groe=10 " + std::to_string(i * 22) + " 200 " + std::to_string(i * 22 + 20) +
                           "\nFarb=0,0,0\nHeID=" + std::to_string(i) + "\n";
  switch (i % 4) {
    case 0:
      // A static text is bound to no parameter through Mdat, which stays at -1 -1; its reference
      // stands in the Text line.
      return head + "Mdat=-1 -1\nTypC=STATIC\nStyl=SS_LEFT|WS_VISIBLE\nText=" + std::to_string(param) +
             " 0 T\n";
    case 1:
      return head + "Mdat=" + std::to_string(param) +
             " 0\nTypC=EDIT\nStyl=WS_VISIBLE|WS_BORDER|ES_RIGHT\nAnEr=1\nEre1=EN_MDCHECK\nAnR1=1\n"
             "ERe1_1=-1 PruefGroesAlsMDatum 51 0 0\nNRe1_1=-1 LeerFunktion 0 0 0\n";
    case 2:
      return head + "Mdat=" + std::to_string(param) +
             " 0\nTypC=COMBOBOX\nStyl=CBS_DROPDOWNLIST|WS_VSCROLL\nAnzE=3\nEle1=0 Aus\nEle2=1 Ein\nEle3=2 "
             "Auto\n";
    // Remainder 3. Bed1 tests the cycling parameter and Bed2 the fixed number 52, which is why the
    // table must reach beyond the 50 that the cycle uses.
    default:
      return head + "AnzB=2\nBed1=" + std::to_string(param) +
             " 0 > 0 &\nBed2=52 0 = 1 ;\nMdat=-1 -1\n"
             "TypC=BUTTON\nStyl=BS_PUSHBUTTON|WS_VISIBLE\nText=Weiter\nAnEr=1\nEre1=BN_CLICKED\nAnR1=1\n"
             "ERe1_1=-1 FensterOeffnen 2 0 0\nNRe1_1=-1 LeerFunktion 0 0 0\n";
  }
}

// Holds all that a compilation reads: the files on disk and the parameter table. Lists are given a
// bare pointer to the table, so the family must outlive them and tables must not be resized.
struct Family {
  suite::testing::TempFolder dir{"masks-bench"};
  std::vector<CParamDefTabelle> tables = std::vector<CParamDefTabelle>(1);

  Family() {
    // 60 parameters cover the cycle of 1 to 50 and the fixed 51 and 52 that the control texts
    // name.
    for (int n = 1; n <= 60; ++n) {
      tables[0].Add(nullptr, n, nullptr);
      ParamDefEintrag* d = tables[0].Find(n);
      std::strcpy(d->minText, "0");
      std::strcpy(d->maxText, "1000");
      std::strcpy(d->text, "Parameter");
    }
    std::string def = "[Allgemein]\nName=fwind.ini\nAnzF=" + std::to_string(kFiles) + "\n";
    for (int f = 1; f <= kFiles; ++f) {
      const std::string name = "ctl" + std::to_string(f) + ".ini";
      // Each window section names its own control file in DatP, so compiling fwind.ini leads on to
      // all 20 of them.
      def += "[Fenster" + std::to_string(f) + "]\nNummer=" + std::to_string(f) +
             "\nName=Fenster\nGroe=0 0 600 400\nFarb=255,255,255\nHeID=1\nDatP=" + name + "\n";
      std::string ctl = "[Allgemein]\nName=" + name + "\nAnzP=" + std::to_string(kControls) + "\n";
      // Sections count from 1 and end at the number given in AnzP.
      for (int i = 1; i <= kControls; ++i) ctl += "[Par" + std::to_string(i) + "]\n" + control(i);
      suite::testing::writeCrLf(dir / name, ctl);
    }
    suite::testing::writeCrLf(dir / "fwind.ini", def);
  }
  // With a closing slash, unlike dir.path(), because the list takes the folder as a prefix for
  // file names.
  std::string folder() const { return dir.path() + "/"; }
};

void BM_CompileFamily(benchmark::State& state) {
  Family family;
  for (auto _ : state) {
    // Clearing inside the loop makes each pass parse fwind.ini and the 20 control files again.
    platform::profile::clearCache();
    masks::CFensterliste list(1, family.folder(), family.tables.data(), nullptr);
    // The window count and the last window's control count together show that the compilation
    // reached the last file. The return on failure also leaves out the item count.
    if (list.CompileDefinitions(family.folder(), "fwind.ini") != 0 || list.windows().size() != kFiles ||
        list.windows().back()->controls.size() != kControls) {
      state.SkipWithError("the family did not compile");
      return;
    }
  }
  // One item is one control: 20 x 200 = 4000 per pass.
  state.SetItemsProcessed(state.iterations() * kFiles * kControls);
}
BENCHMARK(BM_CompileFamily)->Unit(benchmark::kMillisecond);

// The window file is compiled and written once before the timing; each pass then reads it into a
// new, empty list. The same checks as for compiling show that the file came back in full.
void BM_ReadWindowFile(benchmark::State& state) {
  Family family;
  masks::CFensterliste list(1, family.folder(), family.tables.data(), nullptr);
  if (list.CompileDefinitions(family.folder(), "fwind.ini") != 0) {
    state.SkipWithError("the family did not compile");
    return;
  }
  const std::string path = family.dir / "mdwind.bin";
  if (list.WriteBinaryFiles(path, "") != 0) {
    state.SkipWithError("the window file was not written");
    return;
  }
  // Only the size is used, for the byte rate.
  const std::string bytes = suite::testing::readBytes(path);
  // A clock of its own, because the ratio to the floor is formed here in the function. It spans
  // the whole loop and is divided by the passes, so readMs is a mean, while the floor is a median.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    masks::CFensterliste back(1, family.folder(), family.tables.data(), nullptr);
    if (back.ReadBinaryFiles(path, "", "") != 0 || back.windows().size() != kFiles ||
        back.windows().back()->controls.size() != kControls) {
      state.SkipWithError("the window file did not read back");
      return;
    }
  }
  const double readMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
  // The floor is the file read alone, after the reads in the same run.
  std::vector<double> floors;
  for (int i = 0; i < kFloorRuns; ++i) floors.push_back(suite::testing::readFileMs(path));
  const double floor = suite::testing::median(floors);
  state.counters["floor_ms"] = floor;
  // A floor of zero, or the negative time that stands for a failed read, gives ratio 0 and no
  // division.
  state.counters["ratio"] = floor > 0 ? readMs / floor : 0;
}
BENCHMARK(BM_ReadWindowFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
