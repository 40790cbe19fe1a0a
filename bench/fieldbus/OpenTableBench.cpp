// The fieldbus window's table:
//   BM_OpenTable: reading "bustabelle.abs", reading a definition file of 300
//     object sections, describing all 32 entries of the eight blocks and
//     building the table text. Goal: under 5 ms. The floor, measured in
//     the same run: the definition file read and split by a plain parse into
//     its sections and keys (one hash table, no checks) and "bustabelle.abs"
//     read and split into its lines; printed with the ratio to it.
// Each round checks that every entry got its name.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/TableText.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"
#include "records/CSRecordCodec.h"
#include "project/model/Messages.h"

namespace {

constexpr int kObjects = 300;
constexpr int kPerSection = kObjects / 2;

std::string section(const char* name, int first) {
  std::string s =
      std::string("[") + name + "]\r\nTite=Objekte\r\nPaAr=Objekt\r\nPaNu=Wert\r\nAchs=Auswahl\r\n";
  s += "Steu=-\r\nPaNa=-\r\nPaEi=-\r\nStel=-\r\nNach=Achse\r\nFTex=Block\r\nMaxA=16\r\nHilf=1 bm\r\n";
  return s + "PaAn=" + std::to_string(first) + " " + std::to_string(first + kPerSection - 1) + "\r\n";
}

// Object n: number 0x1000 + n, a value range with an axis; the table's
// entries name the last objects of each section, so every search is long.
std::string definitionFile() {
  std::string f =
      "[Allg]\r\nName=d_KVX-Busmanager.def\r\n" + section("CANORX", 1) + section("CANOTX", kPerSection + 1);
  for (int n = 1; n <= kObjects; ++n) {
    char kenn[64];
    std::snprintf(kenn, sizeof kenn, "Kenn=%x Objekt_%d Zweittext\r\n", 0x1000 + n, n);
    f += "[PAR" + std::to_string(n) + "]\r\n" + kenn + "Wert=0 3e7 100 4 3 1 0 1 0 0\r\n";
  }
  return f;
}

BusTabelle table() {
  BusTabelle t;
  t.headerLength = fieldbus::kBusHeaderLength;
  t.formatCode = fieldbus::kBusFormatCode;
  t.busType = fieldbus::kBusCanOpen;
  t.rxBlocksInUse = t.txBlocksInUse = 4;
  std::snprintf(t.busName, sizeof t.busName, "Bench");
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      const int rx = kPerSection - 4 * i - k, tx = kObjects - 4 * i - k;
      t.rxBlocks[i].entries[k] = {static_cast<std::uint16_t>(0x1000 + rx), -1, 4, 0x100u + k, 1, {}};
      t.txBlocks[i].entries[k] = {static_cast<std::uint16_t>(0x1000 + tx), -1, 4, 0x100u + k, 2, {}};
    }
    t.rxBlocks[i].entryCount = t.txBlocks[i].entryCount = 4;
    t.rxBlocks[i].dataLength = t.txBlocks[i].dataLength = 16;
  }
  return t;
}

void BM_OpenTable(benchmark::State& state) {
  suite::testing::TempFolder folder("bench-fieldbus");
  folder.put("d_KVX-Busmanager.def", definitionFile());
  std::uint8_t header[fieldbus::kBusHeaderBytes];
  std::uint8_t text[fieldbus::kBusTextBytes];
  fieldbus::TableToHostBytes(table(), header, text);
  CSRecordCodec().WriteBusTableFile(folder / "bustabelle.abs", header, text);
  const std::vector<std::string> definition{folder / "d_KVX-Busmanager.def"};
  const std::vector<std::string> records{folder / "bustabelle.abs"};
  std::vector<double> opens, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fieldbus::CBMDoc doc(folder.path(), "d_");
    if (!doc.Open()) std::abort();
    const std::string shown = fieldbus::BuildTableText(doc.Working());
    benchmark::DoNotOptimize(shown.data());
    for (fieldbus::Direction d : {fieldbus::kReceive, fieldbus::kTransmit})
      for (std::size_t i = 0; i < fieldbus::kBusBlocks; ++i)
        for (const auto& desc : doc.Lists(d, i).descs)
          if (!desc.displayName || desc.displayName->rfind("Objekt ", 0) != 0) std::abort();
    opens.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    std::size_t keys = 0, lines = 0;
    const double parse = suite::testing::iniParseMs(definition, &keys);
    const double split = suite::testing::lineSplitMs(records, &lines);
    floors.push_back(parse + split);
    state.ResumeTiming();
    if (parse < 0 || split < 0 || keys < 2 * kObjects || lines == 0) state.SkipWithError("floor not read");
  }
  state.counters["floor_ms"] = suite::testing::median(floors);
  state.counters["ratio"] = suite::testing::median(opens) / suite::testing::median(floors);
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
