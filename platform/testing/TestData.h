#pragma once
// The fixture folder of the test target that includes this header: its
// tests/data beside the CMakeLists.txt that made it (suite_add_gtest sets
// SUITE_TEST_DATA_DIR per target).

#include <string>

#ifdef SUITE_TEST_DATA_DIR
namespace suite::testing {

inline std::string dataFile(const std::string& name) { return std::string(SUITE_TEST_DATA_DIR) + "/" + name; }

}  // namespace suite::testing
#endif
