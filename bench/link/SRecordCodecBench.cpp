// The bus-table file's S-records: encoding a 2996-byte table into the file's
// text and decoding that text back, each under 10 us. Every pass checks its
// result (a wrong text length or a decoded image that differs stops the run).
// The floors, measured in the same run after the figure's passes, as many
// passes: for encoding, the same bytes turned into hex digits by a table
// lookup, a line end after every 16; for decoding, every line's hex digits
// turned back into bytes by a table lookup, no checks. Each is printed with
// the ratio to it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "bench/support/PlainHex.h"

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

constexpr std::size_t kBytesPerLine = 16;
using bench::support::kHexDigits;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The encoding floor: bytes as hex digits, a CR LF after every line,
// written into a text sized once.
std::string plainHex(const std::uint8_t* bytes, std::size_t size) {
  const std::size_t lines = (size + kBytesPerLine - 1) / kBytesPerLine;
  std::string text(2 * size + 2 * lines, '\0');
  char* out = text.data();
  for (std::size_t at = 0; at < size; at += kBytesPerLine) {
    const std::size_t end = std::min(size, at + kBytesPerLine);
    for (std::size_t i = at; i < end; ++i) {
      *out++ = kHexDigits[bytes[i] >> 4];
      *out++ = kHexDigits[bytes[i] & 0xF];
    }
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

// The decoding floor: each line's hex digits after its first two characters
// into out; the bytes written.
std::size_t plainUnhex(std::string_view text, std::uint8_t* out, std::size_t room) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    for (std::size_t i = at + 2; i + 1 < end && count < room; i += 2)
      out[count++] = bench::support::hexByte(&text[i]);
    at = end + 2;
  }
  return count;
}

void setFloorCounters(benchmark::State& state, double figureMs, double floorMs) {
  const auto passes = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorMs / passes;
  state.counters["ratio"] = floorMs > 0 ? figureMs / floorMs : 0;
}

void BM_EncodeBusTable(benchmark::State& state) {
  const Table t = sampleTable();
  const CSRecordCodec codec;
  const auto start = Clock::now();
  for (auto _ : state) {
    const std::string text = codec.EncodeFileText(t.header.data(), t.data.data());
    if (text.size() != kTableTextBytes) state.SkipWithError("wrong text length");
    benchmark::DoNotOptimize(text.data());
  }
  const double figureMs = msSince(start);
  std::vector<std::uint8_t> image(t.header);
  image.insert(image.end(), t.data.begin(), t.data.end());
  const auto floorStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    const std::string text = plainHex(image.data(), image.size());
    benchmark::DoNotOptimize(text.data());
  }
  setFloorCounters(state, figureMs, msSince(floorStart));
  state.SetItemsProcessed(state.iterations());
}

void BM_DecodeBusTable(benchmark::State& state) {
  const Table t = sampleTable();
  const CSRecordCodec codec;
  const std::string text = codec.EncodeFileText(t.header.data(), t.data.data());
  std::vector<std::uint8_t> image(kBusTableBytes);
  const auto start = Clock::now();
  for (auto _ : state) {
    std::size_t count = 0;
    if (codec.DecodeRecords(text, image.data(), count, image.size()) != 0 || count != kBusTableBytes ||
        std::memcmp(image.data() + kBusHeaderBytes, t.data.data(), kBusTextBytes) != 0)
      state.SkipWithError("decoded image differs");
    benchmark::DoNotOptimize(image.data());
  }
  const double figureMs = msSince(start);
  std::vector<std::uint8_t> bytes(text.size() / 2);
  const auto floorStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    benchmark::DoNotOptimize(plainUnhex(text, bytes.data(), bytes.size()));
    benchmark::ClobberMemory();
  }
  setFloorCounters(state, figureMs, msSince(floorStart));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EncodeBusTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBusTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
