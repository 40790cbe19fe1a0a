// The object picker of the mapping dialogs:
//   BM_ObjectPicker: opening the picker on a bus section of 1,000 objects
//     and a block of four entries: the definition file read, the entries
//     matched, the object and entry lists filled (offscreen). Goal: under
//     20 ms.
// Each round checks the lists it filled.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>

#include <cstdlib>
#include <string>

#include "fieldbus/ui/CBusObjektDlg.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace {

constexpr int kObjects = 1000;

// Object n: number 0x1000 + n with an option and an axis; the block's
// entries name the last four objects, so every match searches the section.
std::string definitionFile() {
  std::string f = "[Allg]\r\nName=d_KVX-Busmanager.def\r\n[CANORX]\r\nTite=Objekte\r\nPaAr=Objekt\r\n";
  f += "PaNu=Wert\r\nAchs=Auswahl\r\nSteu=-\r\nPaNa=-\r\nPaEi=-\r\nStel=-\r\nNach=Achse\r\nFTex=Block\r\n";
  f += "MaxA=16\r\nHilf=1 bm\r\nPaAn=1 " + std::to_string(kObjects) + "\r\n";
  for (int n = 1; n <= kObjects; ++n) {
    char kenn[64];
    std::snprintf(kenn, sizeof kenn, "Kenn=%x Objekt_%d\r\n", 0x1000 + n, n);
    f += "[PAR" + std::to_string(n) + "]\r\n" + kenn + "Wert=0 0 0 4 3 0 1 0 0 0\r\nAch1=1 10 Wahl\r\n";
  }
  return f;
}

void BM_ObjectPicker(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-picker");
  const std::string path = folder.put("d_KVX-Busmanager.def", definitionFile());
  platform::setProgramFolder(SUITE_PROG_DIR);
  platform::res::ResourceLibrary library;
  if (!library.load("d_mres.dll")) std::abort();
  platform::ui::setResourceLibrary(&library);
  fieldbus::BlockLists block;
  for (int k = 0; k < 4; ++k) {
    block.refs.push_back({static_cast<std::uint32_t>(0x1000 + kObjects - k), 0x10, 1});
    fieldbus::BusParamDesc d;
    d.length = 4;
    d.axis = 1;
    block.descs.push_back(d);
  }
  platform::ui::setModalHook([](QDialog& d) {
    const auto* objects = d.findChild<QComboBox*>(platform::ui::controlName(fieldbus::ui::BmCtl::kObjects));
    const auto* entries = d.findChild<QListWidget*>(platform::ui::controlName(fieldbus::ui::BmCtl::kEntries));
    if (!objects || objects->count() != kObjects || !entries || entries->count() != 4) std::abort();
    return int(QDialog::Rejected);
  });
  for (auto _ : state) {
    fieldbus::BlockLists working = block;
    benchmark::DoNotOptimize(fieldbus::ui::CBusObjektDlg::EditBlock(working, path, "CANORX", nullptr));
  }
  platform::ui::setModalHook({});
  platform::ui::setResourceLibrary(nullptr);
}
BENCHMARK(BM_ObjectPicker)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::exit(0);
}
