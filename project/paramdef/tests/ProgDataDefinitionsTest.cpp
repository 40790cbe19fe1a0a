// The definition files shipped in the program folder's firmware version
// folders load whole, with a German and an English text file each.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace fs = std::filesystem;

namespace {

// Collects full paths from both type folders. Extensions are compared in lower case, so .MD counts
// as well.
std::vector<std::string> ShippedDefinitions() {
  std::vector<std::string> found;
  const fs::path progdata = fs::path(SUITE_SOURCE_DIR) / "progdata";
  for (const char* type : {"KVX40", "KVX40-2"}) {
    const fs::path version = progdata / type / "ver5_22";
    // Iterating a missing folder would throw; skipping it leaves the judgement to the minimum
    // count in the test.
    if (!fs::is_directory(version)) continue;
    for (const auto& entry : fs::directory_iterator(version)) {
      const std::string ext = platform::text::toLowerAscii(entry.path().extension().string());
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      const bool language = name.rfind("d_", 0) == 0 || name.rfind("e_", 0) == 0;
      if ((ext == ".md" || ext == ".fhr") && !language) found.push_back(entry.path().string());
    }
  }
  return found;
}

}  // namespace

TEST(ProgDataDefinitions, LoadWithGermanAndEnglishTexts) {
  const std::vector<std::string> files = ShippedDefinitions();
  // Stops an empty or nearly empty list from passing because the loop had nothing to do.
  ASSERT_GE(files.size(), 4U);
  for (const std::string& path : files) {
    CParamDefTabelle table;
    ASSERT_EQ(table.Load(path), 0) << path;
    EXPECT_GT(table.GetLastIndex(), 0) << path;
    // The last index counts from 0, so adding 1 gives the number of records; equality shows that
    // no definition line was dropped.
    EXPECT_EQ(CParamDefTabelle::CountDefinitionLines(path), table.GetLastIndex() + 1) << path;
    for (const char* prefix : {"d_", "e_"}) {
      EXPECT_EQ(table.LoadTextFile(path, prefix), 0) << prefix << path;
    }
  }
}
