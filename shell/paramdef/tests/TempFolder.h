/*
 * Ties a directory to the lifetime of an object, which cannot be copied because two owners would
 * delete the same folder. The helpers read and write in binary mode, so line ends stay as they
 * are.
 */
#pragma once
// A scratch folder per test, removed afterwards, and file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "paramdef-XXXXXX").string();
    // mkdtemp writes the real name over the six X in pattern itself; if it fails, path_ is empty.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    // An empty path_ means nothing was made. With ec a failed removal is ignored instead of
    // throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Fixture(const std::string& name) { return std::string(SUITE_TEST_DATA_DIR) + "/" + name; }

// Copies a fixture into the folder (tests that write must not touch the originals).
inline std::string CopyFixture(const TempFolder& folder, const std::string& name,
                               const std::string& as = "") {
  const std::string target = folder / (as.empty() ? name : as);
  std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
  return target;
}
