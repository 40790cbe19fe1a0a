#pragma once
// The recording file tests' fixture: a temporary folder per test, with the
// suite's whole-file helpers.

#include <gtest/gtest.h>

#include <filesystem>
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

// The fixture of the recording file tests: the suite's temporary folder,
// fresh for each test, and the paths of files in it.
class RecordingFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_ / name; }
  std::string copyIn(const std::string& fixture) const {
    std::filesystem::copy_file(dataFile(fixture), dir_ / fixture);
    return path(fixture);
  }

  suite::testing::TempFolder folder_{"viewer"};
  std::filesystem::path dir_{folder_.path()};
};

}  // namespace viewer::test
