#pragma once
// Shared by the file-reader harnesses: one scratch folder per fuzzing
// process (the suite's temporary folder, removed at exit), and a writer that
// replaces a file there whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace fuzz {

class TempDir {
 public:
  TempDir() : folder_("suitefuzz"), path_(folder_.path()) {}

  std::string file(const std::string& name) const { return folder_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  suite::testing::TempFolder folder_;
  std::filesystem::path path_;
};

// The process-wide scratch folder.
inline TempDir& scratch() {
  static TempDir dir;
  return dir;
}

inline void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  suite::testing::writeBytes(path, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace fuzz
