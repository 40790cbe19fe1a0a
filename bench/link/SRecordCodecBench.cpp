// The bus-table file's S-records: encoding a 2996-byte table into the file's
// text and decoding that text back, each under 10 us. Every pass checks its
// result (a wrong text length or a decoded image that differs stops the run).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"

namespace {

using fieldbus::kBusHeaderBytes;
using fieldbus::kBusTableBytes;
using fieldbus::kBusTextBytes;

struct Table {
  std::vector<std::uint8_t> header = std::vector<std::uint8_t>(kBusHeaderBytes);
  std::vector<std::uint8_t> data = std::vector<std::uint8_t>(kBusTextBytes);
};

// A host-order table whose header length is 756.
Table sampleTable() {
  Table t;
  for (std::size_t i = 0; i < kBusHeaderBytes; ++i) t.header[i] = static_cast<std::uint8_t>(i * 13 + 1);
  for (std::size_t i = 0; i < kBusTextBytes; ++i) t.data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::uint32_t length = 756;
  std::memcpy(t.header.data(), &length, sizeof length);
  t.header[6] = 2;
  t.data[0] = 0x42;
  return t;
}

// 8270 characters of records and a CR LF after each of the 190.
constexpr std::size_t kTableTextBytes = 8270 + 2 * 190;

void BM_EncodeBusTable(benchmark::State& state) {
  const Table t = sampleTable();
  const CSRecordCodec codec;
  for (auto _ : state) {
    const std::string text = codec.EncodeFileText(t.header.data(), t.data.data());
    if (text.size() != kTableTextBytes) state.SkipWithError("wrong text length");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DecodeBusTable(benchmark::State& state) {
  const Table t = sampleTable();
  const CSRecordCodec codec;
  const std::string text = codec.EncodeFileText(t.header.data(), t.data.data());
  std::vector<std::uint8_t> image(kBusTableBytes);
  for (auto _ : state) {
    std::size_t count = 0;
    if (codec.DecodeRecords(text, image.data(), count, image.size()) != 0 || count != kBusTableBytes ||
        std::memcmp(image.data() + kBusHeaderBytes, t.data.data(), kBusTextBytes) != 0)
      state.SkipWithError("decoded image differs");
    benchmark::DoNotOptimize(image.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EncodeBusTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBusTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
