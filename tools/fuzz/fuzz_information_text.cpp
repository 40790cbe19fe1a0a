// A controller's identification made readable with the labels of the
// interface library's text file: the identification is the input before
// the separator line, the text file the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/core/InformationText.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  const std::string path = fuzz::scratch().file("d_selvar.txt");
  fuzz::writeBytes(path, reinterpret_cast<const std::uint8_t*>(files[1].data()), files[1].size());
  platform::profile::clearCache();
  ctrllink::InformationText(files[0], path);
  return 0;
}
