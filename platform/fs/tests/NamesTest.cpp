// Names from the suite's Windows-1252 texts on a UTF-8 file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/testing/TempFolder.h"

namespace fs = platform::fs;
using suite::testing::TempFolder;

namespace {

const std::string kText = "F\xF6rder2";         // as the project file holds it
const std::string kUtf8 = "F\xC3\xB6rder2";     // what every other program expects
const std::string kTypedUtf8 = "M\xC3\xBChle";  // a UTF-8 name someone typed into a file

}  // namespace

TEST(Names, TextsBecomeUtf8AndBack) {
  EXPECT_EQ(fs::diskName(kText), kUtf8);
  EXPECT_EQ(fs::diskName("Presse"), "Presse");
  EXPECT_EQ(fs::textName(kUtf8), kText);
  EXPECT_TRUE(fs::hasTextName(kUtf8));
  EXPECT_FALSE(fs::hasTextName("\xE6\x97\xA5"));  // a character the code page lacks
}

TEST(Names, AFolderOfAnEarlierBuildIsFoundAndRenamed) {
  struct Case {
    const char* name;
    std::vector<std::string> onDisk;
    std::string text;
    std::string found;
    std::vector<std::string> afterRename;
  } cases[] = {
      {"new name", {}, kText, kUtf8, {}},
      {"utf-8 folder", {kUtf8}, kText, kUtf8, {kUtf8}},
      {"earlier build's bytes", {kText}, kText, kText, {kUtf8}},
      {"both: the utf-8 one counts, the other stays", {kText, kUtf8}, kText, kUtf8, {kUtf8, kText}},
      {"other letter case", {"PRESSE"}, "Presse", "PRESSE", {"PRESSE"}},
      {"utf-8 typed into the file is left alone", {kTypedUtf8}, kTypedUtf8, kTypedUtf8, {kTypedUtf8}},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    for (const auto& name : c.onDisk) std::filesystem::create_directory(tmp / name);
    EXPECT_EQ(fs::existingDiskName(tmp.path(), c.text), c.found) << c.name;
    EXPECT_EQ(fs::renameToDiskName(tmp.path(), c.text), 0) << c.name;
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
      after.push_back(e.path().filename());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.afterRename) << c.name;
  }
}
