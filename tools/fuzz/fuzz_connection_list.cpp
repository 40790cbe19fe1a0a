// The list of interfaces in the main INI that the data fetch offers: read,
// every interface chosen in turn, and the dialog's OK with the address and
// port texts the input's second file gives, line by line.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "link/core/ConnectionList.h"
#include "platform/profile/Profile.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  const std::string path = fuzz::scratch().file("TARVOS.ini");
  fuzz::writeBytes(path, reinterpret_cast<const std::uint8_t*>(files[0].data()), files[0].size());
  platform::profile::clearCache();
  ctrllink::ConnectionList list(path);
  if (!list.Read()) return 0;
  ctrllink::ConnectionSelection selection;
  const int count = static_cast<int>(list.Interfaces().size());
  for (int n = 0; n <= count + 1; ++n) {
    list.SetChosenInterface(n);
    list.Chosen();
    list.GetSelection(selection);
  }
  std::istringstream texts(files[1]);
  std::string first, last, port;
  std::getline(texts, first);
  std::getline(texts, last);
  std::getline(texts, port);
  list.SetChosenInterface(count);
  if (list.Store(first, last, port) == ctrllink::ConnectionListResult::kStored) {
    ctrllink::ConnectionList again(path);
    again.Read();
  }
  return 0;
}
