// The entry lists of the blocks and what is derived from them: the block
// object lists, the blocks written from the lists, the Profibus identifiers
// and the texts of the table overview.
#include <gtest/gtest.h>

#include <cstring>

#include "fieldbus/core/BusParamLists.h"
#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/TableText.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"

namespace fieldbus {
namespace {

using testing::MakeTable;

// An axis of -1 means that the object has none, and its name then gets no "(.n)" suffix.
BusParamDesc desc(const std::string& name, std::uint8_t length, std::int8_t axis) {
  BusParamDesc d;
  d.displayName = name;
  d.length = length;
  d.axis = axis;
  return d;
}

// A comma separates names and a semicolon closes the list. No objects give an empty text, without
// the semicolon.
TEST(BlockObjectList, NamesWithAxesSeparatedAndClosed) {
  EXPECT_EQ(BlockObjectList({}), "");
  EXPECT_EQ(BlockObjectList({desc("Statuswort", 2, -1)}), "Statuswort;");
  EXPECT_EQ(BlockObjectList({desc("Istposition", 4, 0), desc("Statuswort", 2, -1)}),
            "Istposition  (.0),Statuswort;");
}

// Two names take 100 + 1 + 100 + 1 = 202 bytes. The third, with its axis suffix and separator,
// would need 107 more and pass 255, so it is left out whole and the semicolon moves to the second
// name.
TEST(BlockObjectList, AnOverlongListEndsAtAWholeName) {
  const std::string name(100, 'n');
  const std::string list = BlockObjectList({desc(name, 2, -1), desc(name, 2, -1), desc(name, 2, 1)});
  // Two names with their separators fit 255 bytes, the third would not.
  EXPECT_EQ(list, name + "," + name + ";");
}

// The table starts with two filled transmit blocks but declares one in use. Block 0 must therefore
// be rewritten from the lists and block 1 lose its old entry.
TEST(TableFromLists, WritesTheBlocksInUseFromTheListsAndClearsTheRest) {
  testing::RecordingSink sink;
  CBMDoc doc("/nonexistent", "d_");
  BusTabelle t = MakeTable(kBusCanOpen, {}, {{{0x3001, 7, -1, 4, 0}}, {{0x3003, 0, -1, 2, -1}}});
  t.txBlocksInUse = 1;
  BlockLists& lists = doc.Lists(kTransmit, 0);
  for (int k = 0; k < 5; ++k) {
    lists.refs.push_back({static_cast<std::uint32_t>(0x3000 + k), static_cast<std::uint32_t>(k), -1});
    lists.descs.push_back(desc("o" + std::to_string(k), 2, -1));
  }
  doc.TableFromLists(kTransmit, t);
  // A block holds four entries; a fifth list element never reaches the next block.
  EXPECT_EQ(t.txBlocks[0].entryCount, 4);
  // Four entries of 2 bytes give 8; the fifth list element must not count towards the length
  // either.
  EXPECT_EQ(t.txBlocks[0].dataLength, 8);
  EXPECT_EQ(t.txBlocks[0].entries[3].objectNumber, 0x3003);
  EXPECT_STREQ(t.txLists[0], "o0,o1,o2,o3;");
  const BusBlock cleared{};
  // Comparing all bytes with an empty block catches any old entry, length or mode left behind.
  EXPECT_EQ(std::memcmp(&t.txBlocks[1], &cleared, sizeof cleared), 0);
}

// Transmit entries come before receive entries. Lengths 2, 4 and 3 give 0xD0, 0xD1 and 0x00, and
// the receive length 8 gives 0xE3. The count of 4 includes the zero, and the data lengths 9 and 8
// follow, transmit first.
TEST(ProfibusIdentifiers, OnePerEntryByLengthThenTheDataLengths) {
  BusTabelle t = MakeTable(kBusProfibus, {{{0x2008, 0, -1, 8, -1}}},
                           {{{0x3003, 0, -1, 2, -1}, {0x3001, 0, -1, 4, 0}, {0x3009, 0, -1, 3, -1}}});
  t.txDataLength = 9;
  t.rxDataLength = 8;
  // The filler makes stale bytes visible: what lies behind the data lengths must be zero up to the
  // end of the array.
  std::memset(t.profibusIds, 0xAA, sizeof t.profibusIds);
  BuildProfibusIdentifiers(t);
  EXPECT_EQ(t.profibusIdCount, 4);
  // A length of 3 keeps its position at 0.
  const std::uint8_t expected[] = {0xD0, 0xD1, 0x00, 0xE3, 9, 8, 0};
  EXPECT_EQ(std::memcmp(t.profibusIds, expected, sizeof expected), 0);
  EXPECT_EQ(t.profibusIds[sizeof t.profibusIds - 1], 0);
}

// A stored name survives for CANopen only, and an empty one there is replaced by the default text.
// Profibus overwrites "Edited", and Interbus joins its name with a second text picked by the
// variant.
TEST(Overview, TheBusNameFollowsTheBusType) {
  testing::RecordingSink sink;
  struct Case {
    std::uint8_t type, variant;
    std::string stored, expected;
  } cases[] = {
      {kBusProfibus, 0, "Edited", "<20077>"},   {kBusCanOpen, 0, "", "<20076>"},
      {kBusCanOpen, 0, "Mine", "Mine"},         {kBusInterbus, 0, "x", "<20078><20079>"},
      {kBusInterbus, 1, "x", "<20078><20080>"},
  };
  for (const Case& c : cases) {
    BusTabelle t = MakeTable(c.type, {}, {}, c.stored);
    t.interbusVariant = c.variant;
    WriteOverviewBusName(t);
    EXPECT_EQ(DescriptiveTexts(t)[0], c.expected) << int(c.type);
  }
}

// Cutting at 31 bytes leaves room for a terminator in a 32-byte field. Empty texts keep their
// position, so "six" is still read back as the last one.
TEST(Overview, TextsAreCutTo31BytesAndTheListsSplitAfterEachSeparator) {
  BusTabelle t = MakeTable(kBusCanOpen, {}, {});
  std::array<std::string, 6> texts = {std::string(40, 'b'), "two", "", "four", "", "six"};
  WriteDescriptiveTexts(t, texts);
  EXPECT_EQ(DescriptiveTexts(t)[0], std::string(31, 'b'));
  EXPECT_EQ(DescriptiveTexts(t)[5], "six");
  std::strcpy(t.rxLists[0], "Sollposition  (.0),Steuerwort;");
  // The separator stays at the end of its item, so joining the items gives the stored list again.
  EXPECT_EQ(ObjectListItemsOf(t.rxLists[0]),
            (std::vector<std::string>{"Sollposition  (.0),", "Steuerwort;"}));
}

// An empty list still prints one line with a tab, which keeps the blocks countable. A list with
// objects puts each on its own line and is followed by a blank line, as after "B" and "C".
TEST(TableText, LabelsTextsAndOneObjectALine) {
  testing::RecordingSink sink;
  BusTabelle t = MakeTable(kBusCanOpen, {}, {}, "Netz");
  std::strcpy(t.rxLists[0], "A,B;");
  std::strcpy(t.txLists[1], "C;");
  EXPECT_EQ(FormatTableText(t),
            "\n<20118>\tNetz\n<20119>\t\n<20121>\t\n<20122>\t\n<20123>\t\n<20125>\t"
            "\n\n\n<20127>\n\n\tA\n\tB\n\n\t\n\t\n\t"
            "\n\n<20128>\n\n\t\n\tC\n\n\t\n\t");
  // A table without any content gives one text in place of the labelled form.
  EXPECT_EQ(BuildTableText(BusTabelle{}), "<20053>");
}

}  // namespace
}  // namespace fieldbus
