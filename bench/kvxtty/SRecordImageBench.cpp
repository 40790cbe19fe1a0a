// A 1 MB firmware as S2 records: scanned, imaged and checksummed as the
// conversion does it. Goal: under 20 ms per image, byte-identical to the
// image srec_cat makes of the same file. The floor, measured in the same run
// as often, is the plain limit of that work: each record's address and data
// turned into bytes by table lookups and put in the image, no checks, and the
// same checksum.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/kvxtty/BenchRecords.h"
#include "bench/support/PlainHex.h"
#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/SRecord.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr std::size_t kFirmwareBytes = 1u << 20;
constexpr std::uint32_t kBase = 0x10000;

using Clock = std::chrono::steady_clock;

// The floor's image: every S2 line's data bytes at their address, the
// address and count read by table lookups, nothing checked.
void plainS2Image(const std::string& text, std::vector<std::uint8_t>& image) {
  using bench::support::hexByte;
  for (std::size_t at = 0; at + 10 < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const char* line = text.data() + at;
    const std::size_t count = hexByte(line + 2);
    const std::uint32_t address =
        static_cast<std::uint32_t>(hexByte(line + 4)) << 16 | hexByte(line + 6) << 8 | hexByte(line + 8);
    if (line[1] == '2' && count >= 4) {
      std::uint8_t* out = image.data() + (address - kBase);
      for (std::size_t i = 0; i + 4 < count; ++i) out[i] = hexByte(line + 10 + 2 * i);
    }
    at = end + 1;
  }
}

void BM_SRecordImage(benchmark::State& state) {
  const std::string firmware = kvxtty::bench::firmwareBytes(kFirmwareBytes, 7);
  const std::string text = kvxtty::bench::s2Records(kBase, firmware);
  suite::testing::TempFolder dir("kvxtty-bench");
  const std::string file = dir.put("firmware.abs", text);
  const std::string cmd = "srec_cat '" + file + "' -fill 0xFF 0x10000 0x110000 -offset -0x10000 -o '" +
                          dir / "oracle.bin" + "' -binary";
  if (std::system(cmd.c_str()) != 0) {
    state.SkipWithError("srec_cat failed");
    return;
  }
  const std::string oracle = suite::testing::readBytes(dir / "oracle.bin");
  const auto start = Clock::now();
  for (auto _ : state) {
    std::uint32_t lo = 0, hi = 0;
    if (kvxtty::ScanSRecords(text, lo, hi) != 0) {
      state.SkipWithError("scan failed");
      return;
    }
    std::vector<std::uint8_t> image(hi - lo + 1, 0xFF);
    if (kvxtty::FillImage(text, image, lo, hi) != 0 || image.size() != oracle.size() ||
        std::memcmp(image.data(), oracle.data(), oracle.size()) != 0) {
      state.SkipWithError("image differs from srec_cat's");
      return;
    }
    benchmark::DoNotOptimize(kvxtty::Checksum32(image.data(), image.size()));
  }
  const std::chrono::duration<double, std::milli> figure = Clock::now() - start;
  std::vector<std::uint8_t> image(oracle.size());
  const auto floorStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    std::fill(image.begin(), image.end(), 0xFF);
    plainS2Image(text, image);
    benchmark::DoNotOptimize(kvxtty::Checksum32(image.data(), image.size()));
  }
  const std::chrono::duration<double, std::milli> floor = Clock::now() - floorStart;
  if (std::memcmp(image.data(), oracle.data(), oracle.size()) != 0)
    state.SkipWithError("the floor's image differs");
  const auto passes = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor.count() / passes;
  state.counters["ratio"] = floor.count() > 0 ? figure.count() / floor.count() : 0;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SRecordImage)->Unit(benchmark::kMillisecond);

}  // namespace
