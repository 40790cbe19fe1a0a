// NC program archives from a controller: unpacked into an empty folder of
// the scratch area. Whatever the archive holds, nothing may appear outside
// that folder, and what appears inside is plain files.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "nc/core/CZipArchiv.h"
#include "tools/fuzz/FuzzTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace stdfs = std::filesystem;
  auto& scratch = fuzz::scratch();
  std::error_code ec;
  stdfs::remove_all(scratch.path() / "out", ec);
  stdfs::create_directory(scratch.path() / "out", ec);
  fuzz::writeBytes(scratch.file("in.zip"), data, size);
  nc::CZipArchiv().UnpackArchive("in.zip", scratch.path().string(), scratch.file("out"));
  for (const auto& entry : stdfs::directory_iterator(scratch.path())) {
    const auto name = entry.path().filename();
    if (name != "in.zip" && name != "out") std::abort();
  }
  for (const auto& entry : stdfs::directory_iterator(scratch.path() / "out")) {
    if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
  }
  return 0;
}
