// The interface library's text file, looked up for result codes, warnings,
// status bits and recording states. The first four bytes pick the numbers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/core/LibraryTextFile.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string path = fuzz::scratch().file("d_selvar.txt");
  fuzz::writeBytes(path, data + 4, size - 4);
  platform::profile::clearCache();
  const ctrllink::LibraryTextFile file(path);
  const std::uint32_t code = data[0] | (data[1] << 8);
  file.ErrorText(code, data[2]);
  file.ErrorText(code, 0);
  file.WarningText(code);
  file.StatusText(data[2], data[3]);
  file.RecordingText(data[3]);
  return 0;
}
