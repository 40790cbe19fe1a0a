/*
 * Checks set loading and the parameter check on real definition files in a temporary folder, with
 * a fake host recording the messages. The fixture supplies two tables with identical content, only
 * one of which has a text file, so the tests can tell definition failures from text failures.
 */
#include "project/paramdef/ParamDefSets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/paramdef/tests/FakeHost.h"

namespace {

using suite::testing::readBytes;
using suite::testing::TempFolder;
using suite::testing::writeBytes;

// The definition file fixtures belong to the definition table's tests.
std::string definitionFixture(const std::string& name) {
  return std::string(SUITE_SOURCE_DIR) + "/records/tests/data/" + name;
}

// A controller folder with the five-record file as "x.md" and "1.md", German texts for "x.md".
class DefinitionSet : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.put("x.md", readBytes(definitionFixture("new_layout_five_records.md")));
    dir.put("1.md", readBytes(definitionFixture("new_layout_five_records.md")));
    dir.put("d_x.txm", readBytes(definitionFixture("d_new_layout_five_records.txm")));
  }
  TempFolder dir;
  FakeHost host;
};

}  // namespace

TEST_F(DefinitionSet, LoadsEveryTableWithItsTexts) {
  std::vector<CParamDefTabelle> tables(2);
  const std::vector<ParamNumberSet> filters = {{31, 7}, {120}};
  // The folder ends in a slash here and has none in the other tests; both forms must work.
  ASSERT_EQ(LoadParamDefTables({"x.md", "1.md"}, dir.path() + "/", "d_", tables, filters, host), 0);
  EXPECT_EQ(tables[0].GetKeyList(), (std::vector<std::uint16_t>{31, 7}));
  EXPECT_STREQ(tables[0].Find(31)->controllerText, "VMAX");              // from d_x.txm
  EXPECT_EQ(tables[1].GetKeyList(), (std::vector<std::uint16_t>{120}));  // no text file: no message
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DefinitionSet, FailuresShowTheirMessagesInOrder) {
  // The second line is no valid number, so 1.md loads but its texts fail. That happens before
  // Missing.md is reached, yet its message is expected second.
  writeBytes(dir / "d_1.txm", "0\r\nnot a number\r\n");
  std::vector<CParamDefTabelle> tables(4);
  const int result =
      LoadParamDefTables({"x.md", "1.md", "Missing.md", "x.md"}, dir.path(), "d_", tables, {}, host);
  EXPECT_EQ(result, -4);
  // Indexes count from 0, so five records give 4.
  EXPECT_EQ(tables[1].GetLastIndex(), 4);   // loaded before the failure
  EXPECT_EQ(tables[3].GetLastIndex(), -1);  // behind it: empty
  ASSERT_EQ(host.messages.size(), 2U);
  EXPECT_EQ(host.messages[0], "T16160(Missing.md)");
  EXPECT_EQ(host.messages[1], "T16161(" + dir.path() + "/1.md)");
  EXPECT_FALSE(host.stops[0]);

  // A name that leaves the controller folder is refused like a missing file.
  FakeHost other;
  // A separate host keeps the earlier messages out of this check. The message quotes the name as
  // given, not a resolved path.
  EXPECT_EQ(LoadParamDefTables({"../x.md"}, dir.path(), "d_", tables, {}, other), -4);
  EXPECT_EQ(other.messages, (std::vector<std::string>{"T16160(../x.md)"}));
}

TEST_F(DefinitionSet, CheckParameterListsReportsFirstMissingNumber) {
  std::vector<CParamDefTabelle> tables(2);
  ASSERT_EQ(LoadParamDefTables({"x.md", "1.md"}, dir.path(), "d_", tables, {}, host), 0);
  // Passes without a message, so the two messages counted below belong to the two failing calls.
  EXPECT_EQ(CheckParameterLists(std::vector<ParamNumberSet>{{31, 7}, {120, 205}}, tables, 2, "MD: ", host),
            0);
  // Panel 1 lacks both 500 and 600, but the check ends at 500 and 600 is never reported.
  EXPECT_EQ(CheckParameterLists(std::vector<ParamNumberSet>{{31}, {120, 500, 600}}, tables, 2, "MD: ", host),
            1);
  // Panel 0 has its own text without a number, and the empty set of panel 1 has nothing to check.
  EXPECT_EQ(CheckParameterLists(std::vector<ParamNumberSet>{{44}, {}}, tables, 2, "", host), 1);
  ASSERT_EQ(host.messages.size(), 2U);
  EXPECT_EQ(host.messages[0], "MD: T16035 Nr. 1\nT16163(500)");
  EXPECT_EQ(host.messages[1], "T16036\nT16163(44)");
  EXPECT_TRUE(host.stops[0]);
}
