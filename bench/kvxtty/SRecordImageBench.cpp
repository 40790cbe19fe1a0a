// A 1 MB firmware as S2 records: scanned, imaged and checksummed as the
// conversion does it. Goal: under 20 ms per image, byte-identical to the
// image srec_cat makes of the same file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/kvxtty/BenchRecords.h"
#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/SRecord.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr std::size_t kFirmwareBytes = 1u << 20;
constexpr std::uint32_t kBase = 0x10000;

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
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SRecordImage)->Unit(benchmark::kMillisecond);

}  // namespace
