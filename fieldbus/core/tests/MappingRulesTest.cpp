// The rules of the mapping dialogs without their windows: the object
// picker's entry editing, the CANopen PDO write-back and the byte groups
// of Profibus-DP and Interbus-S.
#include <gtest/gtest.h>

#include <cstring>

#include "fieldbus/core/BusEntryEditor.h"
#include "fieldbus/core/ByteGroupModel.h"
#include "fieldbus/core/CanPdoMapping.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"

namespace fieldbus {
namespace {

using testing::RecordingSink;

// A sign alone, a leading blank and an empty text are refused with 5 just like a letter. The
// callers can therefore convert an accepted text without further checks of its form.
TEST(IsDecimalNumber, DigitsAfterAnOptionalSign) {
  const std::pair<const char*, int> cases[] = {{"12", 0},  {"+12", 0}, {"-7", 0}, {"", 5},
                                               {"12a", 5}, {"+", 5},   {"-", 5},  {" 1", 5}};
  for (const auto& [text, result] : cases) EXPECT_EQ(IsDecimalNumber(text), result) << text;
}

class EntryEditorTest : public ::testing::Test {
 protected:
  EntryEditorTest() {
    // The folder lasts only as long as the constructor, so the definition must be loaded
    // completely here.
    testing::ControllerFolder folder;
    EXPECT_EQ(LoadBusDefinition("CANORX", folder.path("d_KVX-Busmanager.def"), definition), 0);
  }
  // Objects of the shipped receive section by position.
  static constexpr int kPosition = 0, kSpeed = 1, kControl = 2, kRParam = 3, kFlag = 4;
  // The selection is passed as a variable that ApplyEntry may change, so one call's result decides
  // where the next entry goes. Tests set it to -1 to have nothing selected.
  int apply(int object, const std::string& value = "", const std::string& axis = "", int option = 0) {
    return editor.ApplyEntry({object, option, value, axis}, selected);
  }
  // An object without a display name appears as "?", which keeps the positions in line with the
  // entries.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& d : lists.descs) out.push_back(d.displayName.value_or("?"));
    return out;
  }

  RecordingSink sink;
  BusDefinition definition;
  BlockLists lists;
  // Works on the fixture's own lists and definition, so a test can clear the lists or change a
  // limit between two calls.
  BusEntryEditor editor{lists, definition};
  int selected = -1;
};

// Without a selection an entry goes to the end; with one it goes before it. "R-Parameter" is
// inserted at position 1, and the selection stays at 1 and so names the new entry.
TEST_F(EntryEditorTest, AppendsInsertsBeforeTheSelectionAndUpdatesTheSameObject) {
  ASSERT_EQ(apply(kControl), 0);
  selected = -1;
  ASSERT_EQ(apply(kFlag, "", "", 1), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Steuerwort", "Merker   Ausgang"}));
  selected = 1;
  ASSERT_EQ(apply(kRParam, "+12"), 0);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Steuerwort", "R-Parameter   12", "Merker   Ausgang"}));
  // The typed number is added to the object's base value: 0x1000 plus 12.
  EXPECT_EQ(lists.refs[1].objectValue, 0x1000u + 12);
  // The option is passed as a list position but stored as the value the definition gives it:
  // position 1 becomes 2.
  EXPECT_EQ(lists.refs[2].optionValue, 2);
  EXPECT_EQ(lists.refs[2].objectValue, 0x20u);
  // Another axis on the same object changes that entry only.
  lists.clear();
  selected = -1;
  ASSERT_EQ(apply(kPosition, "", "1"), 0);
  // The selection still names the entry just added, so the same object with axis 3 changes it and
  // does not add a second one.
  ASSERT_EQ(apply(kPosition, "", "3"), 0);
  ASSERT_EQ(lists.descs.size(), 1u);
  EXPECT_EQ(lists.descs[0].axis, 3);
  std::vector<std::string> items;
  ASSERT_TRUE(editor.EntryItems(items));
  EXPECT_EQ(items, (std::vector<std::string>{"Sollposition  (.3)"}));
}

// Text that is no number gives 5, and a number outside the limits gives 3 with a message that
// names both limits. The order matters: "12a" is refused for its form before any range is looked
// at.
TEST_F(EntryEditorTest, FieldsAreCheckedBeforeAnythingChanges) {
  struct Case {
    int object;
    const char* value;
    const char* axis;
    int result;
    std::vector<int> message;
  } cases[] = {
      {kRParam, "", "", 5, {20107, 20108}},
      {kRParam, "12a", "", 5, {20107, 20108}},
      {kRParam, "1000", "", 3, {20107, 20110, 20111, 20112}},
      {kRParam, "-", "", 5, {20107, 20108}},
      {kPosition, "", "+", 5, {20107, 20108}},
      {kPosition, "", "4", 3, {20107, 20110, 20111, 20112}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(apply(c.object, c.value, c.axis), c.result) << c.value << c.axis;
    EXPECT_EQ(sink.ids.back(), c.message);
  }
  // After six refusals nothing may have reached the lists. The last message shows the axis range 0
  // to 3, which is why "4" is refused.
  EXPECT_TRUE(lists.refs.empty());
  EXPECT_NE(sink.shown.back().find("<20111>0\n<20112>3"), std::string::npos) << sink.shown.back();
}

// The flag is added twice with different options and counts as two entries. The three entries
// leave too little of the 8 bytes for the speed object.
TEST_F(EntryEditorTest, TheBlockLengthAndTheFourEntriesBoundABlock) {
  ASSERT_EQ(apply(kControl), 0);
  ASSERT_EQ(apply(kFlag, "", "", 0), 0);
  ASSERT_EQ(apply(kFlag, "", "", 1), 0);
  EXPECT_EQ(apply(kSpeed, "", "0"), EntryResult::kTooLong);
  EXPECT_EQ(sink.shown.back(), "<20115>8");
  // Raising the limit to 16 takes the length out of play, so the fifth entry can be refused only
  // for the number of entries.
  definition.texts.maxBlockLength = 16;
  ASSERT_EQ(apply(kSpeed, "", "0"), 0);
  EXPECT_EQ(apply(kPosition, "", "0"), EntryResult::kBlockFull);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20131}));
  EXPECT_EQ(lists.refs.size(), 4u);
  // Each new entry went before the one selected last.
  EXPECT_EQ(names().front(), "Sollgeschwindigkeit");
  editor.Remove(0);
  EXPECT_EQ(names().front(), "Merker   Ausgang");
}

// --- CANopen ---------------------------------------------------------------------------

PdoChoice pdo(const char* text, int value, int sync = 0) { return {true, true, text, value, sync}; }

// The second argument is the block mode, and it decides how a type is read. With mode 2, type 17
// is shown as type 1 with a count of 17. With mode 3, types 254 and 255 become 244 and 245, while
// mode 2 leaves 254 as it is.
TEST(CanPdoMapping, StoredTypesAreShownAsTheListsName) {
  EXPECT_EQ(ShowStoredTxType(17, 2).type, 1);
  EXPECT_EQ(ShowStoredTxType(17, 2).syncCount, 17);
  EXPECT_EQ(ShowStoredTxType(0, 3).syncCount, 1);
  EXPECT_EQ(ShowStoredTxType(254, 3).type, 244);
  EXPECT_EQ(ShowStoredTxType(255, 3).type, 245);
  EXPECT_EQ(ShowStoredTxType(254, 2).type, 254);
}

// The way back from the lists to the table: a sync count is itself stored as the type, and 244 and
// 245 become 254 and 255. Mode 3 marks the three choices with "COS" in their name. The event count
// includes every case except the two plain "Sync" ones.
TEST(CanPdoMapping, TransmitBlocksFromTypeAndSyncCount) {
  struct Case {
    const char* name;
    PdoChoice choice;
    std::uint8_t type;
    std::uint32_t mode;
    int events;
  } cases[] = {
      {"Sync 17", pdo("Sync", 1, 17), 17, 2, 0},    {"Sync 0", pdo("Sync", 1, 0), 0, 2, 0},
      {"Sync-COS", pdo("Sync-COS", 0, 1), 0, 3, 1}, {"Sync-RTR", pdo("Sync-RTR", 252, 1), 252, 2, 1},
      {"COS", pdo("COS", 244), 254, 3, 1},          {"COS-Prof", pdo("COS-Prof", 245), 255, 3, 1},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    BusTabelle t;
    // Just the first choice is filled; the others may stay empty because one block is asked for.
    std::array<PdoChoice, kPdoCount> choices{c.choice};
    ASSERT_TRUE(WriteCanTransmit(t, 1, choices)) << c.name;
    EXPECT_EQ(t.txBlocks[0].transmissionType, c.type) << c.name;
    EXPECT_EQ(t.txBlocks[0].blockMode, c.mode) << c.name;
    EXPECT_EQ(t.txBlocksInUse, 1) << c.name;
    EXPECT_EQ(t.canEventTxBlocks, c.events) << c.name;
  }
}

// Checking goes on after the first problem, so one OK brings three messages. The sync count 3 is
// set back to 1 in the choices even though the table stays untouched.
TEST(CanPdoMapping, ARefusedOkWritesNothing) {
  RecordingSink sink;
  const BusTabelle before = testing::MakeTable(kBusCanOpen, {}, {{{0x3001, 0, -1, 4, 0}}});
  BusTabelle t = before;
  std::array<PdoChoice, kPdoCount> choices{pdo("Sync-RTR", 252, 3), PdoChoice{}, pdo("COS", 244)};
  choices[2].hasType = false;
  EXPECT_FALSE(WriteCanTransmit(t, 3, choices));
  EXPECT_EQ(sink.ids, (std::vector<std::vector<int>>{{20031}, {20040}, {20034}}));
  EXPECT_EQ(choices[0].syncCount, 1);
  EXPECT_TRUE(SameTable(t, before));

  // Zero blocks would clear the direction, so the user is asked first. Cancel leaves the table as
  // it was, and OK empties it.
  sink.answers = {project::model::kAnswerCancel};
  EXPECT_FALSE(WriteCanTransmit(t, 0, choices));
  EXPECT_TRUE(SameTable(t, before));
  sink.answers = {project::model::kAnswerOk};
  ASSERT_TRUE(WriteCanTransmit(t, 0, choices));
  EXPECT_EQ(t.txBlocksInUse, 0);
  EXPECT_EQ(t.txBlocks[0].blockMode, 0u);
}

// A receive type is stored unchanged, so 254 stays 254. The event count belongs to the transmit
// side and must survive, and a block beyond the two in use gets mode 0.
TEST(CanPdoMapping, ReceiveBlocksCarryTheirMarkerAndMode) {
  RecordingSink sink;
  BusTabelle t;
  t.canEventTxBlocks = 2;
  std::array<PdoChoice, kPdoCount> choices{pdo("Sync", 1), pdo("COS", 254)};
  ASSERT_TRUE(WriteCanReceive(t, 2, choices));
  EXPECT_EQ(t.rxBlocksInUse, 2);
  EXPECT_EQ(t.rxBlocks[1].transmissionType, 254);
  EXPECT_EQ(t.rxBlocks[1].receiveMarker, 4);
  EXPECT_EQ(t.rxBlocks[1].blockMode, 1u);
  EXPECT_EQ(t.rxBlocks[2].blockMode, 0u);
  EXPECT_EQ(t.canEventTxBlocks, 2);
  // A block that is in use but has no objects refuses the whole write.
  choices[1].hasObjects = false;
  EXPECT_FALSE(WriteCanReceive(t, 2, choices));
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20019}));
}

// --- byte groups ---------------------------------------------------------------------

BusParamDesc entry(std::uint8_t length, const char* name = "Objekt") {
  BusParamDesc d;
  d.length = length;
  d.displayName = name;
  return d;
}

// Replaces a group's content as a closed picker would. References and descriptions must grow
// together, since both describe the same entry. The model learns of the change only through
// Recount.
void put(std::vector<BlockLists>& lists, int group, std::initializer_list<BusParamDesc> descs) {
  BlockLists& l = lists[static_cast<std::size_t>(group)];
  l.clear();
  for (const BusParamDesc& d : descs) {
    l.refs.push_back({0x2003, 0, -1});
    l.descs.push_back(d);
  }
}

// The total fills the groups from the front with 8 bytes at most. A picker opens once the group
// before it is full: 13 gives 8 and 5, so the second is open and the third is not, because 5 is
// less than 8.
TEST(ByteGroups, TheStoredTotalSplitsIntoGroups) {
  struct Case {
    ByteGroupRules rules;
    int total;
    std::vector<int> counts;
    std::vector<bool> enabled;
  } cases[] = {
      {kProfibusGroups, 13, {8, 5, 0, 0}, {true, true, false, false}},
      {kProfibusGroups, 32, {8, 8, 8, 8}, {true, true, true, true}},
      {kInterbusGroups, 20, {8, 8, 4}, {true, true, true}},
      {kInterbusGroups, 12, {8, 4, 0}, {true, true, false}},
  };
  for (const Case& c : cases) {
    // Passed in empty; the model gives it one element per group, so it must be built before a test
    // fills any group.
    std::vector<BlockLists> lists;
    ByteGroupModel model(c.rules, lists, c.total);
    for (int g = 0; g < c.rules.groups; ++g) {
      EXPECT_EQ(model.Count(g), c.counts[static_cast<std::size_t>(g)]) << c.total << " group " << g;
      EXPECT_EQ(model.PickerEnabled(g), c.enabled[static_cast<std::size_t>(g)]) << c.total << " group " << g;
    }
  }
}

// The protocol object is known by its name, in English or in German, and is allowed in the first
// group alone. In the second it costs the whole group, including the valid 2-byte entry, so the
// total falls back to 8.
TEST(ByteGroups, RecountRefusesTheStandardProtocolAfterTheFirstGroup) {
  RecordingSink sink;
  std::vector<BlockLists> lists;
  ByteGroupModel model(kProfibusGroups, lists, 0);
  put(lists, 0, {entry(8, "8 Byte: Standard protocol")});
  model.Recount(0);
  EXPECT_TRUE(model.PickerEnabled(1));
  put(lists, 1, {entry(2), entry(8, "8 Byte: Standardprotokoll")});
  model.Recount(1);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20050}));
  EXPECT_TRUE(lists[1].refs.empty());
  EXPECT_EQ(model.Total(), 8);
}

// Lowering the first group from 8 to 6 bytes does not lock the second one, since its objects could
// then no longer be edited. The gap is caught later, when the table is written.
TEST(ByteGroups, TheButtonsFollowFullGroupsAndOkChecksTheOrder) {
  RecordingSink sink;
  std::vector<BlockLists> lists;
  ByteGroupModel model(kProfibusGroups, lists, 0);
  put(lists, 0, {entry(2), entry(2), entry(4)});
  model.Recount(0);
  ASSERT_TRUE(model.PickerEnabled(1));
  put(lists, 1, {entry(4)});
  model.Recount(1);
  put(lists, 0, {entry(2), entry(4)});
  model.Recount(0);
  EXPECT_TRUE(model.PickerEnabled(1));  // group 2 still holds objects
  const BusTabelle before = testing::MakeTable(kBusProfibus, {}, {});
  BusTabelle t = before;
  EXPECT_FALSE(model.Write(t, kTransmit));
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20051, 20047}));
  EXPECT_NE(sink.shown.back().find("<20051>"), std::string::npos);
  EXPECT_TRUE(SameTable(t, before));

  // With the first group full again the same write succeeds: 8 + 4 = 12 bytes in two blocks, and
  // the third block gets mode 0.
  put(lists, 0, {entry(8)});
  model.Recount(0);
  ASSERT_TRUE(model.Write(t, kTransmit));
  EXPECT_EQ(t.txBlocksInUse, 2);
  EXPECT_EQ(t.txDataLength, 12);
  EXPECT_EQ(t.txBlocks[1].blockMode, 2u);
  EXPECT_EQ(t.txBlocks[2].blockMode, 0u);
}

// A stored total of 16 starts the first two groups at 8 and the last at 0. Adding 2 and 4 passes
// its limit of 4, so the last entry is dropped and 2 bytes remain.
TEST(ByteGroups, TheLastInterbusGroupHoldsFourBytesAndTheTotalTwenty) {
  RecordingSink sink;
  std::vector<BlockLists> lists;
  ByteGroupModel model(kInterbusGroups, lists, 16);
  put(lists, 2, {entry(2), entry(4)});
  model.Recount(2);
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20048}));
  EXPECT_EQ(model.Count(2), 2);
  // Four entries of 2 bytes lose one and still hold 6, so the total is 8 + 8 + 6 = 22. Recount
  // lets that stand, and Write has to refuse it against the limit of 20.
  put(lists, 2, {entry(2), entry(2), entry(2), entry(2)});
  model.Recount(2);
  // Only the last entry goes, whatever is left.
  EXPECT_EQ(model.Count(2), 6);
  EXPECT_EQ(model.Total(), 22);
  // The first two counts came from the stored total while their lists were empty. Filling them
  // makes lists and counts agree, so the refusal below is about the total.
  put(lists, 0, {entry(8)});
  put(lists, 1, {entry(8)});
  BusTabelle t = testing::MakeTable(kBusInterbus, {}, {});
  const BusTabelle before = t;
  EXPECT_FALSE(model.Write(t, kReceive));
  EXPECT_EQ(sink.ids.back(), (std::vector<int>{20130}));
  EXPECT_TRUE(SameTable(t, before));
}

// Removing the last object must clear what the table held before: block count, data length and
// block mode all go to 0. An empty direction is a valid result, so the write succeeds.
TEST(ByteGroups, AnEmptyDirectionWritesZeros) {
  RecordingSink sink;
  std::vector<BlockLists> lists;
  BusTabelle t = testing::MakeTable(kBusProfibus, {{{0x2003, 0, -1, 2, -1}}}, {});
  t.rxDataLength = 2;
  ByteGroupModel model(kProfibusGroups, lists, 2);
  lists[0].clear();
  model.Recount(0);
  ASSERT_TRUE(model.Write(t, kReceive));
  EXPECT_EQ(t.rxBlocksInUse, 0);
  EXPECT_EQ(t.rxDataLength, 0);
  EXPECT_EQ(t.rxBlocks[0].blockMode, 0u);
}

}  // namespace
}  // namespace fieldbus
