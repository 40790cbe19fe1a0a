#pragma once
// The recording file tests' fixture: a temporary folder per test, with the
// suite's whole-file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace viewer::test {

// The recording fixtures live with the core's tests; other parts' tests name
// that folder through VIEWER_FIXTURE_DIR.
#ifdef VIEWER_FIXTURE_DIR
inline std::string dataFile(const std::string& name) { return std::string(VIEWER_FIXTURE_DIR) + "/" + name; }
#else
inline std::string dataFile(const std::string& name) { return std::string(SUITE_TEST_DATA_DIR) + "/" + name; }
#endif

using suite::testing::readBytes;
using suite::testing::writeBytes;

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<suite::testing::TempFolder>("viewer");
    dir_ = folder_->path();
  }
  void TearDown() override { folder_.reset(); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string copyIn(const std::string& fixture) const {
    std::filesystem::copy_file(dataFile(fixture), dir_ / fixture);
    return path(fixture);
  }

  std::unique_ptr<suite::testing::TempFolder> folder_;
  std::filesystem::path dir_;
};

}  // namespace viewer::test
