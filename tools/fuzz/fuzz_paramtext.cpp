// Language text files of a definition table: a valid table with the input
// as its text file beside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "records/CParamDefTabelle.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string definition = [] {
    const std::string to = fuzz::scratch().file("new_layout_five_records.md");
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/records/tests/data/new_layout_five_records.md", to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
  }();
  fuzz::writeBytes(fuzz::scratch().file("d_new_layout_five_records.txm"), data, size);
  CParamDefTabelle table;
  if (table.Load(definition) != 0) __builtin_trap();
  table.LoadTextFile(definition, "d_");
  return 0;
}
