// The texts of every language of a program's definitions: what a save writes
// back when definitions come and go, and a text file that did not read whole.
#include "nc/core/NcDefinitionTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "records/CParamDefTabelle.h"

namespace nc {
namespace {

using suite::testing::readBytes;

// Works on copies of a sample program with its definitions and two text files, so a test may
// damage a file freely.
class DefinitionTexts : public ::testing::Test {
 protected:
  DefinitionTexts() {
    const std::filesystem::path sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse";
    for (const char* name : {"1k4.fhr", "d_1k4.txf", "e_1k4.txf"})
      std::filesystem::copy_file(sample / name, dir / name);
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(table.Load(dir / "1k4.fhr"), 0);
  }
  // Keys the results by bare file name, since the folder differs from run to run. A language whose
  // file is not to be written has no entry, which the tests check with count.
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& f : texts.Files(table)) out[f.path.substr(f.path.rfind('/') + 1)] = f.bytes;
    return out;
  }

  suite::testing::TempFolder dir{"nc-texts"};
  CParamDefTabelle table;
  NcDefinitionTexts texts;
};

TEST_F(DefinitionTexts, TheUserInterfacesLanguageFillsTheRecordsAndBothFilesComeBackWhole) {
  texts.Load(dir / "1k4.fhr", "e_", table);
  EXPECT_STREQ(table.Find(1)->text, "Start position");
  EXPECT_STREQ(table.Find(1)->shortText, "mm");
  // Compared byte for byte, so a changed line end or a lost definition in either language fails,
  // including the one that is not shown.
  const auto written = files();
  EXPECT_EQ(written.at("e_1k4.txf"), readBytes(dir / "e_1k4.txf"));
  EXPECT_EQ(written.at("d_1k4.txf"), readBytes(dir / "d_1k4.txf"));
}

TEST_F(DefinitionTexts, DefinitionsThatComeAndGoAreWrittenInEveryLanguage) {
  texts.Load(dir / "1k4.fhr", "d_", table);
  // One definition goes and one comes after the texts were loaded, so Files has to follow the
  // table as it is now and not the one it was loaded with.
  table.Remove(2, nullptr);
  table.Add(nullptr, 77, nullptr);
  std::strcpy(table.Find(77)->text, "R77");
  const auto written = files();
  for (const char* name : {"d_1k4.txf", "e_1k4.txf"}) {
    const std::string& bytes = written.at(name);
    // A number stands on a line of its own. The line ends on both sides belong to the search, or 2
    // would also be found inside 12.
    EXPECT_EQ(bytes.find("\r\n2\r\n"), std::string::npos) << name << ": the removed definition";
    EXPECT_NE(bytes.find("\r\n77\r\nR77\r\n"), std::string::npos)
        << name << ": the new one, with the table's text";
    EXPECT_NE(bytes.find("\r\n1\r\n"), std::string::npos) << name;
  }
  // German was loaded into the table, yet the English file keeps its English text: the table's
  // text only fills in where a language has none of its own.
  EXPECT_NE(written.at("e_1k4.txf").find("Start position\r\nmm\r\n"), std::string::npos);
}

TEST_F(DefinitionTexts, ATextFileThatDidNotReadWholeIsNotWrittenAgain) {
  const std::string english = readBytes(dir / "e_1k4.txf");
  // Half the file is enough to make the reading fail. Writing back what was read would lose the
  // other half for good, so the file is left out while the German one is still delivered.
  suite::testing::writeBytes(dir / "e_1k4.txf", english.substr(0, english.size() / 2));
  texts.Load(dir / "1k4.fhr", "d_", table);
  const auto written = files();
  EXPECT_EQ(written.count("e_1k4.txf"), 0u);
  EXPECT_EQ(written.count("d_1k4.txf"), 1u);
}

}  // namespace
}  // namespace nc
