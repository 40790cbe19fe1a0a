// The bus definition file: the refusals of a file or section, the object
// sections, the choice lists, the matching of entries and their names.
#include <gtest/gtest.h>

#include "fieldbus/core/BusDefinition.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"

namespace fieldbus {
namespace {

// Changes the first occurrence only. A search text that is not found fails the test, since the
// case would otherwise run on the unchanged file and prove nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives each test a folder of its own with a definition file derived from the shipped one. Every
// call of write replaces the same file, so a test that needs two variants has to finish reading
// the first before it writes the second.
class BusDefinitionTest : public ::testing::Test {
 protected:
  // The shipped file, changed, written under its own name.
  std::string write(const std::string& from = {}, const std::string& to = {}) {
    // With no arguments the shipped text is written unchanged. The file name must stay as it is,
    // because a Name key that differs from it, even in case, is refused.
    std::string text = testing::ShippedDefinition();
    if (!from.empty()) text = replaced(text, from, to);
    return folder.put("d_KVX-Busmanager.def", text);
  }
  suite::testing::TempFolder folder{"fieldbus-def"};
};

TEST_F(BusDefinitionTest, TheShippedSectionReadsWithItsTextsAndObjects) {
  BusDefinition def;
  ASSERT_EQ(LoadBusDefinition(kCanRx, write(), def), 0);
  EXPECT_EQ(def.texts.caption, "Empfangs-PDO");
  EXPECT_EQ(def.texts.maxBlockLength, 8);
  EXPECT_EQ(def.texts.helpNumber, 100);
  ASSERT_EQ(def.objects.size(), 8u);
  const BusObjektDef& flag = def.objects[4];
  EXPECT_EQ(flag.number, 0x2005u);
  ASSERT_EQ(flag.options.size(), 2u);
  // The option's value is read as hexadecimal: "Ach2=2 20 Ausgang" gives 0x20, not 20.
  EXPECT_EQ(flag.options[1].objectValue, 0x20u);
  EXPECT_EQ(flag.options[1].text, "Ausgang");
  EXPECT_EQ(def.objects[3].secondText, "R");
  EXPECT_EQ(def.objects[3].base, 0x1000u);
}

TEST_F(BusDefinitionTest, RefusedFilesAndSections) {
  // Each case makes a single change to the shipped file, so a refusal can come from that change
  // alone.
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"name differs in case", "Name=d_KVX-Busmanager.def", "Name=d_KVX-BusManager.def"},
      {"no Hilf", "Hilf=100 bm\r\n", ""},
      {"Hilf without a text", "Hilf=100 bm", "Hilf=100"},
      {"PaAn reversed", "PaAn=1 8", "PaAn=8 1"},
      {"a present key without a value", "Tite=Empfangs-PDO", "Tite="},
      {"an object section with nine values", "Wert=0 0 0 4 3 0 0 1 0 0", "Wert=0 0 0 4 3 0 0 1 0"},
      {"a missing option", "Ach2=2 20 Ausgang", "Ach3=2 20 Ausgang"},
  };
  for (const Case& c : cases) {
    // A fresh definition for each case; the object list must be empty even when the fault lies in
    // a later object section.
    BusDefinition def;
    EXPECT_EQ(LoadBusDefinition(kCanRx, write(c.from, c.to), def), DefResult::kFaulty) << c.what;
    EXPECT_TRUE(def.objects.empty()) << c.what;
  }
}

// A key that is absent yields its default text, whereas the same key present without a value is
// refused in the test above. The default is the literal "GetProfileLeer", which callers have to
// recognise as missing.
TEST_F(BusDefinitionTest, AMissingCaptionOrFileIsNoRefusal) {
  BusDefinition def;
  EXPECT_EQ(LoadBusDefinition(kCanRx, write("Tite=Empfangs-PDO\r\n", ""), def), 0);
  EXPECT_EQ(def.texts.caption, "GetProfileLeer");
  // Only the "d_" file was written, so this path does not exist. The definition is reused on
  // purpose of the check below: objects read by the first load must not remain.
  EXPECT_EQ(LoadBusDefinition(kCanRx, folder / "e_KVX-Busmanager.def", def), 0);
  EXPECT_TRUE(def.objects.empty());
}

TEST_F(BusDefinitionTest, UnderscoresAreBlanksAndTheSecondTextIsOptional) {
  // The letter in 4A01 shows that object numbers are read as hexadecimal.
  std::vector<BusObjektDef> objects;
  ASSERT_EQ(ReadBusObjects(kProfiRx, write("Kenn=4001 8_Byte:_Standardprotokoll", "Kenn=4A01 8_Byte:_Std"),
                           objects),
            0);
  EXPECT_EQ(objects[0].number, 0x4A01u);
  EXPECT_EQ(objects[0].name, "8 Byte: Std");
  EXPECT_FALSE(objects[0].secondText);
}

TEST_F(BusDefinitionTest, ChoiceListsAndTheirAbsence) {
  const std::string path = write();
  const auto modes = ReadChoiceList("BetriebsartPdoTX", path);
  ASSERT_TRUE(modes);
  ASSERT_EQ(modes->size(), 5u);
  EXPECT_EQ((*modes)[2].text, "Sync-RTR");
  EXPECT_EQ((*modes)[2].value, 252);
  // Without its "Anzahl" line the list counts as absent, which the empty optional reports; it is
  // not an empty list.
  EXPECT_FALSE(ReadChoiceList("PdoAnzahlTx", write("[PdoAnzahlTx]\r\nAnzahl=5", "[PdoAnzahlTx]")));
}

TEST_F(BusDefinitionTest, FindObjectMatchesNumberOptionValueAndLength) {
  std::vector<BusObjektDef> objects;
  // Option 2 is renumbered to 80, read as 0x80, for the case near the end whose option byte has
  // its top bit set.
  ASSERT_EQ(ReadBusObjects(kCanRx, write("Ach2=2 20 Ausgang", "Ach2=80 20 Ausgang"), objects), 0);
  // A reference holds number, value and option, with -1 for no option; the expected result is the
  // object's index, or -1 for no match. The range object starts at 0x1000 and covers 1000 values,
  // so 0x1000 + 999 still matches and 0x1000 + 1000 does not. Number 0x12001 matches 0x2001
  // because its lower 16 bits are the same.
  struct Case {
    const char* what;
    BusParamRef ref;
    std::uint8_t length;
    int found;
  } cases[] = {
      {"fixed value", {0x2001, 0, -1}, 4, 0},
      {"another length", {0x2001, 0, -1}, 2, -1},
      {"another fixed value", {0x2001, 1, -1}, 4, -1},
      {"an option where the object has none", {0x2001, 0, 1}, 4, -1},
      {"value range, lowest", {0x2004, 0x1000, -1}, 4, 3},
      {"value range, highest", {0x2004, 0x1000 + 999, -1}, 4, 3},
      {"value range, above", {0x2004, 0x1000 + 1000, -1}, 4, -1},
      {"option 1 with its value", {0x2005, 0x10, 1}, 2, 4},
      {"option 1 with option 2's value", {0x2005, 0x20, 1}, 2, -1},
      {"no option where the object has some", {0x2005, 0x10, -1}, 2, -1},
      // The stored option byte reads as -128, never as the option's 0x80.
      {"option 0x80", {0x2005, 0x20, static_cast<std::int8_t>(0x80)}, 2, -1},
      {"16 bits of the number compared", {0x12001, 0, -1}, 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindObject(objects, c.ref, c.length), c.found) << c.what;
}

TEST_F(BusDefinitionTest, DescribeEntriesNamesUntilAnEntryHasNoObject) {
  const std::string path = write();
  BusParamRefList refs = {{0x2005, 0x10, 1}, {0x2004, 0x1000 + 12, -1}, {0x2999, 0, -1}};
  BusParamDescList descs(3);
  // The lengths must be set beforehand, since an entry matches an object only with the right
  // length.
  descs[0].length = 2;
  descs[1].length = 4;
  descs[2].length = 2;
  // The last entry has no object, yet the two before it keep their names and it is named by its
  // number in hexadecimal.
  EXPECT_EQ(DescribeEntries(refs, descs, kCanRx, path), DefResult::kNoObject);
  EXPECT_EQ(descs[0].displayName, "Merker   Eingang");
  // The displayed number is the offset from the object's base: 0x1000 + 12 is shown as 12.
  EXPECT_EQ(descs[1].displayName, "R-Parameter   12");
  EXPECT_EQ(descs[1].secondText, "R");
  EXPECT_EQ(descs[2].displayName, "[2999]");
  // A missing file is faulty here, although LoadBusDefinition accepts one with result 0.
  EXPECT_EQ(DescribeEntries(refs, descs, kCanRx, folder / "missing.def"), DefResult::kFaulty);
}

}  // namespace
}  // namespace fieldbus
