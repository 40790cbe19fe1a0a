// S-record text as the terminal program or a "bustabelle.abs" delivers it:
// decoded into a small and a table-sized buffer, never beyond either, and a
// text that decodes into the small one decodes alike into the large one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "records/CSRecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CSRecordCodec codec;
  std::vector<std::uint8_t> small(64), large(CSRecordCodec::kTextBytes);
  std::size_t smallCount = 0, largeCount = 0;
  const int smallResult = codec.DecodeRecords(text, small.data(), smallCount, small.size());
  const int largeResult = codec.DecodeRecords(text, large.data(), largeCount, large.size());
  if (smallCount > small.size() || largeCount > large.size()) std::abort();
  if (smallResult == 0 && (largeResult != 0 || largeCount != smallCount ||
                           std::memcmp(small.data(), large.data(), smallCount) != 0))
    std::abort();
  return 0;
}
