// The document: loading "bustabelle.abs" with each of its failures, saving,
// the modified state and the window placement in "bm.ini".
#include <gtest/gtest.h>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "platform/testing/FileBytes.h"

namespace fieldbus {
namespace {

using testing::ControllerFolder;
using testing::Fixture;
using testing::MakeTable;
using testing::RecordingSink;

TEST(BusDocumentLoad, EachTableFileGivesItsMessageAndDecidesWhetherTheWindowOpens) {
  // A null fixture means a folder without a table file. Damaged contents give a message but still
  // open the window with an empty table; a missing file or entries that cannot be described keep
  // it closed.
  struct Case {
    const char* fixture;
    std::vector<std::vector<int>> messages;
    bool opens;
    std::uint8_t busType;
  } cases[] = {
      {"canopen-two-blocks.abs", {}, true, kBusCanOpen},    {"empty-form.abs", {}, true, kBusNone},
      {"damaged-checksum.abs", {{20052}}, true, kBusNone},  {"bus-name-zero.abs", {{20054}}, true, kBusNone},
      {"header-length-512.abs", {{20055}}, true, kBusNone}, {"bus-type-3.abs", {{20014}}, false, kBusNone},
      {"unknown-object.abs", {{20014}}, false, kBusNone},   {nullptr, {{20012}}, false, kBusNone},
  };
  for (const Case& c : cases) {
    const std::string name = c.fixture ? c.fixture : "(missing)";
    RecordingSink sink;
    ControllerFolder folder(c.fixture ? Fixture(c.fixture) : std::string());
    CBMDoc doc(folder.folder.path(), "d_");
    EXPECT_EQ(doc.Open(), c.opens) << name;
    // The whole list is compared, so an extra message fails the case as much as a missing one.
    EXPECT_EQ(sink.ids, c.messages) << name;
    EXPECT_EQ(doc.Working().busType, c.busType) << name;
    // A failed load must leave the working and the saved table equal, or an untouched window would
    // count as modified.
    EXPECT_FALSE(doc.IsTableModified()) << name;
  }
}

TEST(BusDocumentLoad, TheBlocksGetTheirNamesAndObjectListsFromTheDefinitionFile) {
  RecordingSink sink;
  ControllerFolder folder(Fixture("canopen-two-blocks.abs"));
  CBMDoc doc(folder.folder.path(), "d_");
  ASSERT_TRUE(doc.Open());
  EXPECT_EQ(doc.Lists(kReceive, 0).descs[0].displayName, "Sollposition");
  // The object list is text derived on loading: the entries of a block are joined by ',' and the
  // block ends with ';'.
  EXPECT_STREQ(doc.Working().rxLists[0], "Sollposition  (.0),Steuerwort;");
  EXPECT_STREQ(doc.Working().txLists[1], "Fehlernummer;");
  EXPECT_EQ(doc.Working().canBlockTotal, 3);
}

// Goes through a refused save and then a successful one on the same document, and reads the result
// back with a second document.
TEST(BusDocumentSave, WritesTheTableThatLoadsAgainAndLeavesTheFileAloneWithoutBlocks) {
  RecordingSink sink;
  ControllerFolder folder(Fixture("empty-form.abs"));
  CBMDoc doc(folder.folder.path(), "d_");
  ASSERT_TRUE(doc.Open());
  doc.SetBusType(kBusCanOpen, 0);
  EXPECT_TRUE(doc.IsTableModified());
  // A bus type without a block in use is refused. The file must keep its bytes and the table must
  // stay modified, because the choice of bus type has not been stored.
  EXPECT_EQ(doc.SaveBusTable(), SaveResult::kNothingToSave);
  EXPECT_EQ(sink.ids, (std::vector<std::vector<int>>{{20001}}));
  EXPECT_EQ(suite::testing::readBytes(folder.path("bustabelle.abs")), Fixture("empty-form.abs"));
  EXPECT_TRUE(doc.IsTableModified());

  doc.Working() = MakeTable(kBusCanOpen, {{{0x2003, 0, -1, 2, -1}}}, {{{0x3001, 0, -1, 4, 2}}});
  EXPECT_EQ(doc.SaveBusTable(), SaveResult::kSaved);
  EXPECT_FALSE(doc.Modified());
  // A new document takes its table from the file, so the comparison covers what was written and
  // not what the first one holds in memory.
  CBMDoc again(folder.folder.path(), "d_");
  ASSERT_TRUE(again.Open());
  EXPECT_TRUE(SameTable(again.Working(), doc.Working()));
  // Checked separately because SameTable leaves the object lists out. The 2 at the end of the
  // entry given to MakeTable appears as "(.2)".
  EXPECT_STREQ(again.Working().txLists[0], "Istposition  (.2);");
}

TEST(BusDocumentSave, AnEmptyTableIsWrittenInItsFileForm) {
  RecordingSink sink;
  ControllerFolder folder(Fixture("canopen-two-blocks.abs"));
  CBMDoc doc(folder.folder.path(), "d_");
  ASSERT_TRUE(doc.Open());
  // Clearing also removes the bus type, so the save is not refused for want of blocks as it is in
  // the test above.
  doc.ClearTable(doc.Working());
  EXPECT_EQ(doc.SaveBusTable(), SaveResult::kSaved);
  EXPECT_EQ(suite::testing::readBytes(folder.path("bustabelle.abs")), Fixture("empty-form.abs"));
}

// The same one-byte edit is made first in an object list and then in a descriptive text; only the
// second may count as a change. The order matters, as the text edit would hide a wrongly compared
// list.
TEST(BusDocumentModified, TheObjectListsAreNotCompared) {
  RecordingSink sink;
  ControllerFolder folder(Fixture("canopen-two-blocks.abs"));
  CBMDoc doc(folder.folder.path(), "d_");
  ASSERT_TRUE(doc.Open());
  doc.Working().rxLists[0][0] = 'X';
  EXPECT_FALSE(doc.IsTableModified());
  doc.Working().texts[4][0] = 'X';
  EXPECT_TRUE(doc.IsTableModified());
}

TEST(BusDocumentPlacement, KeptUnderWin1NBMInNcPosWindows) {
  ControllerFolder folder;
  CBMDoc doc(folder.folder.path(), "d_");
  project::model::WindowPlacement p;
  int line = 0;
  // No "bm.ini" exists yet, and reading still succeeds with default values.
  ASSERT_TRUE(doc.ReadWindowPlacement(1, "BM", p, line));  // the default
  EXPECT_EQ(p.right, 621);
  p.left = 12;
  ASSERT_EQ(doc.WriteWindowPlacement(1, "BM", p, 7), 0);
  const std::string ini = suite::testing::readBytes(folder.path("bm.ini"));
  EXPECT_NE(ini.find("[NcPosWindows]"), std::string::npos) << ini;
  // The key joins the number 1 and the name "BM". In the value, 12 is the changed left edge, 621
  // the default right edge, and the closing 7 the first line passed to the write.
  EXPECT_NE(ini.find("Win1NBM=0,1,-1,-1,-1,-1,12,0,621,327,7"), std::string::npos) << ini;
}

}  // namespace
}  // namespace fieldbus
