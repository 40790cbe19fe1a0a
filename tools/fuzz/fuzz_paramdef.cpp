// Parameter definition tables (".md"/".fhr").

#include <cstddef>
#include <cstdint>

#include "records/CParamDefTabelle.h"
#include "tools/fuzz/FuzzTempDir.h"

// Writes the input to a scratch file because the table loads by path, then asks for file order
// only if Load returned 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::scratch().file("input.md");
  fuzz::writeBytes(path, data, size);
  CParamDefTabelle table;
  if (table.Load(path) == 0) table.GetInFileOrder();
  return 0;
}
