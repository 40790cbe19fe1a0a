#pragma once
// Temporary folders and whole-file helpers for the recording file tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace viewer::test {

// The recording fixtures live with the core's tests; other parts' tests name
// that folder through VIEWER_FIXTURE_DIR.
#ifdef VIEWER_FIXTURE_DIR
inline std::string dataFile(const std::string& name) { return std::string(VIEWER_FIXTURE_DIR) + "/" + name; }
#else
inline std::string dataFile(const std::string& name) { return std::string(SUITE_TEST_DATA_DIR) + "/" + name; }
#endif

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(SUITE_TEST_BIN_DIR) / "viewer_tmp" /
           (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string copyIn(const std::string& fixture) const {
    std::filesystem::copy_file(dataFile(fixture), dir_ / fixture);
    return path(fixture);
  }

  std::filesystem::path dir_;
};

}  // namespace viewer::test
