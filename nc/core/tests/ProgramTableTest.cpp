/*
 * Builds the program table from a callback that reports each slot's state and source name, then
 * checks the file names and titles derived from them. Only the last extension is cut off:
 * "a.b.ncp" becomes "a.b.cod".
 */
#include "nc/core/NcProgramTable.h"

#include <gtest/gtest.h>

#include <map>

namespace nc {
namespace {

TEST(ProgramTable, EverySlotsFilesAreNamedFromItsStem) {
  // Slot 0 general, axis 1 without an extension, axis 2 inactive, axis 3 two dots.
  const std::map<int, std::pair<int, std::string>> project{
      {0, {1, "0k4.ncp"}}, {1, {1, "PROG"}}, {2, {0, "2k4.ncp"}}, {3, {1, "a.b.ncp"}}};
  // Returns the active flag and hands the name back by reference. at() throws for an unknown slot,
  // so build may ask for 0 to 3 only.
  const auto programOf = [&project](int slot, std::string& name) {
    name = project.at(slot).second;
    return project.at(slot).first;
  };
  NcProgramTable table;
  // The 3 is the highest slot, not the count: with slot 0 that makes four.
  table.build(3, programOf, "/p/ctl/", "d_", {"Achse", "Allgemein"});
  ASSERT_EQ(table.slotCount(), 4);

  const auto general = table.program(0);
  ASSERT_TRUE(general);
  EXPECT_EQ(general->title, "Allgemein");
  EXPECT_EQ(general->codeFile, "0k4.cod");

  const auto prog = table.program(1);
  ASSERT_TRUE(prog);
  EXPECT_EQ(prog->title, "Achse1");
  EXPECT_EQ(prog->codeFile, "PROG.cod");
  EXPECT_EQ(prog->textFile, "d_PROG.txf");
  EXPECT_EQ(prog->archiveFile, "PROG.zip");
  EXPECT_EQ(prog->rParamFile, "PROG.fhr");
  EXPECT_EQ(prog->folder, "/p/ctl/");
  EXPECT_EQ(prog->slot, 1);

  EXPECT_FALSE(table.program(2));  // inactive: skipped everywhere
  EXPECT_EQ(table.program(3)->codeFile, "a.b.cod");
  EXPECT_FALSE(table.program(4));
  EXPECT_FALSE(table.program(-1));
}

}  // namespace
}  // namespace nc
