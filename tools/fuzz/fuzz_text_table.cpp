// The numbered mask texts of one language (".txm"), looked up by number and
// by the "TI_" references that definitions hold.

#include <cstddef>
#include <cstdint>
#include <string>

#include "masks/core/CTextTabelle.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("d_fmdtxt.txm");
  fuzz::writeBytes(path, data, size);
  platform::profile::clearCache();
  masks::CTextTabelle texts;
  if (texts.Load(path) != 0) return 0;
  const long count = static_cast<long>(texts.count());
  for (long n : {-1L, 0L, 1L, count, count + 1}) texts.GetText(n);
  for (const char* ref : {"TI_1", "TI_", "TI_-1", "TI_99999999999999999999", "TI_0x10", "ti_1"})
    texts.LookupReference(ref);
  return 0;
}
