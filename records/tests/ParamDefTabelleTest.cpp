/*
 * Drives the parameter table through files and direct edits. Load reads either of two layouts and
 * fills the records, key list, group index and text list; Find gives a record whose fields the
 * tests change in place; Save writes the new layout. Keys are 16-bit numbers, each held once. A
 * filter set before Load limits the records held, and Save then updates just those in the existing
 * file. Known and damaged files come from fixtures, while written files go to temporary folders.
 */
#include "records/CParamDefTabelle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"

using paramdef::CopyField;
using suite::testing::dataFile;
using suite::testing::readBytes;
using suite::testing::TempFolder;
using suite::testing::writeBytes;

namespace {

// Every field of a record as one comparable line.
std::string Describe(const ParamDefEintrag& r) {
  // The buffer capacity stands beside the value text, so two records compare equal only if their
  // string buffers also have the same size. A record without a buffer shows -1.
  return std::string(r.idText) + "|" + std::to_string(r.number) + "|" + r.text + "|" + r.shortText + "|" +
         std::to_string(r.paramNumber) + "|" + r.controllerText + "|" + r.group + "|" + r.access + "|" +
         r.type + "|" + std::to_string(r.format) + "|" + r.decimals + "|" + r.minText + "|" + r.maxText +
         "|" + r.value + "|" + GetParamDefValueText(&r) + "|" + std::to_string(r.stringValue.GetCapacity()) +
         "|" + std::to_string(r.changed) + "|" + r.transferMark + "|" + r.extraMark;
}

std::vector<std::string> DescribeAll(CParamDefTabelle& table) {
  std::vector<std::string> out;
  for (const ParamDefEintrag* r : table.GetInFileOrder()) out.push_back(Describe(*r));
  return out;
}

// A file of parameters 1..count, FL, values "<n>.0".
void WriteNumbered(const std::string& path, int count) {
  // ASSERT_EQ returns from the function it stands in, so this helper has to be void, and a failed
  // save ends the helper but not the calling test.
  CParamDefTabelle table;
  for (int n = 1; n <= count; ++n) {
    table.Add(nullptr, n, nullptr);
    CopyField(table.Find(n)->value, std::to_string(n) + ".0", 16);
  }
  ASSERT_EQ(table.Save(path), 0);
}

}  // namespace

TEST(ParamDefTabelle, OldAndNewLayoutLoadEqualAndOldSavesAsNew) {
  CParamDefTabelle fromNew;
  CParamDefTabelle fromOld;
  ASSERT_EQ(fromNew.Load(dataFile("new_layout_five_records.md")), 0);
  ASSERT_EQ(fromOld.Load(dataFile("old_layout_five_records.md")), 0);
  EXPECT_EQ(fromNew.GetLastIndex(), 4);
  EXPECT_EQ(fromOld.GetVersion(), "V3");
  EXPECT_EQ(DescribeAll(fromOld), DescribeAll(fromNew));
  EXPECT_EQ(fromOld.GetKeyList(), (std::vector<std::uint16_t>{31, 120, 205, 206, 7}));  // file order

  const ParamDefEintrag* name = fromOld.Find(120);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->format, 0x1F);                                       // "1f" read as hexadecimal
  EXPECT_STREQ(name->stringValue.GetText(), "Hubachse links");         // blanks and tab removed
  EXPECT_STREQ(fromOld.Find(7)->stringValue.GetText(), "Werkzeug N");  // cut to length "a" = 10
  EXPECT_STREQ(fromOld.Find(31)->minText, "-12.50");                   // blanks behind the minus skipped
  EXPECT_EQ(fromOld.Find(31)->transferMark, '1');
  EXPECT_EQ(fromOld.Find(31)->extraMark, '0');
  EXPECT_EQ(fromOld.GetGroupList(), (std::vector<std::uint16_t>{1, 2, 10}));
  // Groups map to positions in file order, not to parameter numbers: 1 and 4 are parameters 120
  // and 7 in the key list above. The text list is indexed the same way, so 3 is parameter 206.
  EXPECT_EQ(fromOld.GetGroupMap().at(2), (std::vector<std::uint16_t>{1, 4}));
  EXPECT_EQ(fromOld.GetTextList().at(3), fromOld.Find(206)->text);

  TempFolder dir;
  ASSERT_EQ(fromOld.Save(dir / "saved.md"), 0);
  EXPECT_EQ(readBytes(dir / "saved.md"), readBytes(dataFile("new_layout_five_records.md")));
}

TEST(ParamDefTabelle, HeaderVersionAndCount) {
  struct Case {
    const char* header;
    const char* version;
    int lastIndex;
  };
  // The number behind -3 is the last index, so -1 means no records. A lone number without the -3
  // is accepted too, and a missing version reads as V3.
  const Case cases[] = {
      {"-3 -1 V3", "V3", -1}, {"-3 -1", "V3", -1}, {"-3 -1 ", "V3", -1},
      {"-3 -1 V7", "V7", -1}, {"-1", "V3", -1},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    writeBytes(dir / "h.md", std::string(c.header) + "\r\n");
    CParamDefTabelle table;
    EXPECT_EQ(table.Load(dir / "h.md"), 0) << c.header;
    EXPECT_EQ(table.GetVersion(), c.version) << c.header;
    EXPECT_EQ(table.GetLastIndex(), c.lastIndex) << c.header;
  }
  EXPECT_EQ(CParamDefTabelle::CountDefinitionLines(dataFile("new_layout_five_records.md")), 5);
  EXPECT_EQ(CParamDefTabelle::CountDefinitionLines(dataFile("old_layout_five_records.md")), 5);
  EXPECT_EQ(CParamDefTabelle::CountDefinitionLines(dir / "missing.md"), 0);
}

TEST(ParamDefTabelle, FieldReadingRules) {
  struct LengthCase {
    const char* line;
    int length;
  };
  // The length is read as hexadecimal and taken from 1 to 255. Zero, negative, empty and larger
  // input such as 1FF = 511 give 255.
  for (const LengthCase& c : {LengthCase{"0", 255},
                              {"-5", 255},
                              {"1FF", 255},
                              {"", 255},
                              {"a", 10},
                              {"A", 10},
                              {"1f", 31},
                              {"FF", 255},
                              {"1", 1}}) {
    EXPECT_EQ(paramdef::StringLength(c.line), c.length) << c.line;
  }
  struct SignedCase {
    const char* line;
    const char* text;
  };
  // At most 16 characters remain, sign included: of 20 digits, 16 are kept without a minus and 15
  // behind one. Blanks in front and between sign and digits are dropped.
  for (const SignedCase& c : {SignedCase{"-  12.5", "-12.5"},
                              {"  7", "7"},
                              {"12345678901234567890", "1234567890123456"},
                              {"-12345678901234567890", "-123456789012345"},
                              {"", ""}}) {
    char field[17];
    paramdef::SignedText(field, c.line);
    EXPECT_STREQ(field, c.text) << c.line;
  }
}

TEST(ParamDefTabelle, DamagedFilesStopWithDistinctCodes) {
  struct Case {
    const char* fixture;
    int code;
  };
  const Case cases[] = {
      {"header_two_billion_records.md", paramdef::kLoadMissingRecords},
      {"header_count_beyond_long.md", paramdef::kLoadMissingRecords},
      {"cut_inside_record.md", paramdef::kLoadTruncatedRecord},
      {"repeated_parameter_number.md", paramdef::kLoadRepeatedNumber},
      {"no_such_file.md", paramdef::kLoadCannotOpen},
  };
  for (const Case& c : cases) {
    CParamDefTabelle table;
    EXPECT_EQ(table.Load(dataFile(c.fixture)), c.code) << c.fixture;
    // Records read before the damage stay and the table stays consistent.
    EXPECT_EQ(table.GetLastIndex() + 1, static_cast<int>(table.GetKeyList().size())) << c.fixture;
    EXPECT_EQ(table.GetInFileOrder().size(), table.GetKeyList().size()) << c.fixture;
  }
}

TEST(ParamDefTabelle, SaveKeepsOnlyFirstIdentifierCharacterAndEmptyTableRoundTrips) {
  TempFolder dir;
  CParamDefTabelle empty;
  ASSERT_EQ(empty.Save(dir / "empty.md"), 0);
  EXPECT_EQ(readBytes(dir / "empty.md"), "-3 -1 V3\r\n");
  CParamDefTabelle reloaded;
  EXPECT_EQ(reloaded.Load(dir / "empty.md"), 0);
  EXPECT_EQ(reloaded.GetLastIndex(), -1);

  CParamDefTabelle table;
  // The key comes from the digits of the identifier, 45 for M045; the 0 passed as number is not
  // used.
  EXPECT_EQ(table.Add(nullptr, 0, "M045"), 0);
  table.Add(nullptr, 12, nullptr);  // no identifier: written as a zero byte
  ASSERT_EQ(table.Save(dir / "ids.md"), 0);
  CParamDefTabelle back;
  ASSERT_EQ(back.Load(dir / "ids.md"), 0);
  // Save writes a single identifier character, so M045 comes back as M. The whole identifier
  // survives in text, where Add had put it.
  EXPECT_STREQ(back.Find(45)->idText, "M");
  EXPECT_STREQ(back.Find(45)->text, "M045");
  EXPECT_STREQ(back.Find(12)->idText, "");
  // Without an identifier Add fills the text with the number and the controller text with 16 dots.
  EXPECT_STREQ(back.Find(12)->text, "12");
  EXPECT_STREQ(back.Find(12)->controllerText, "................");
  EXPECT_EQ(CParamDefTabelle().Save(dir / "no_folder/x.md"), paramdef::kSaveCannotCreate);
}

TEST(ParamDefTabelle, FilteredLoadAndSaveRewriteWholeFile) {
  TempFolder dir;
  const std::string path = dir / "ten.md";
  WriteNumbered(path, 10);
  const ParamNumberSet keep = {3, 7};
  CParamDefTabelle part;
  part.SetFilter(&keep);
  ASSERT_EQ(part.Load(path), 0);
  EXPECT_EQ(part.GetKeyList(), (std::vector<std::uint16_t>{3, 7}));
  CopyField(part.Find(3)->value, "33.0", 16);
  CopyField(part.Find(7)->value, "77.0", 16);
  // The table holds 2 of the file's 10 records. Save merges them into the existing file and keeps
  // the other eight, which the unfiltered load below shows.
  ASSERT_EQ(part.Save(path), 0);

  CParamDefTabelle all;
  ASSERT_EQ(all.Load(path), 0);
  EXPECT_EQ(all.GetLastIndex(), 9);
  EXPECT_STREQ(all.Find(3)->value, "33.0");
  EXPECT_STREQ(all.Find(7)->value, "77.0");
  EXPECT_STREQ(all.Find(8)->value, "8.0");

  // A loaded parameter that the file no longer holds: nothing is written.
  WriteNumbered(path, 5);
  const std::string before = readBytes(path);
  // Parameter 7 is gone from the file but 3 is still there. The save has to fail as a whole, so
  // not even 3 may change.
  EXPECT_EQ(part.Save(path), paramdef::kSaveRecordMissing);
  EXPECT_EQ(readBytes(path), before);
}

TEST(ParamDefTabelle, AddRemoveAndIndexes) {
  CParamDefTabelle table;
  EXPECT_EQ(table.Add(nullptr, 20, nullptr), 0);
  EXPECT_EQ(table.Add(nullptr, 40, nullptr), 1);
  // Add inserts in ascending key order and returns the position: 30 lands between 20 and 40 at 1,
  // then 10 takes 0 and moves the others up.
  EXPECT_EQ(table.Add(nullptr, 30, nullptr), 1);
  EXPECT_EQ(table.Add(nullptr, 10, nullptr), 0);  // smaller than every key
  EXPECT_EQ(table.Add(nullptr, 30, nullptr), 2);  // existing: its position, no change
  EXPECT_EQ(table.GetLastIndex(), 3);
  EXPECT_EQ(table.Add(nullptr, 65536 + 30, nullptr), 2);  // the key is the low 16 bits

  // A loaded table is in file order: an existing key is found wherever it is.
  CParamDefTabelle loaded;
  ASSERT_EQ(loaded.Load(dataFile("new_layout_five_records.md")), 0);
  EXPECT_EQ(loaded.Add(nullptr, 31, nullptr), 0);
  EXPECT_EQ(loaded.GetLastIndex(), 4);

  // Adding a string record copies its buffer instead of sharing it.
  const ParamDefEintrag* source = loaded.Find(120);
  // The key is taken from the source record, not from the 0 passed here. 120 goes behind 10, 20,
  // 30 and 40, at position 4.
  EXPECT_EQ(table.Add(source, 0, nullptr), 4);
  ParamDefEintrag* copy = table.Find(120);
  EXPECT_NE(copy->stringValue.GetText(), source->stringValue.GetText());
  // If both records shared one buffer, removing the original would take the copy's text with it.
  loaded.Remove(120, nullptr);
  EXPECT_STREQ(copy->stringValue.GetText(), "Hubachse links");

  table.Remove(0, "R30");  // key from the identifier's digits
  EXPECT_EQ(table.Find(30), nullptr);
  EXPECT_EQ(table.GetKeyList(), (std::vector<std::uint16_t>{10, 20, 40, 120}));
  table.Remove(999, nullptr);
  EXPECT_EQ(table.GetLastIndex(), 3);
  CopyField(table.Find(40)->group, "05", 2);
  // The group was changed through the record pointer, so the index is built again before it is
  // read. Parameters 10 and 20 have the default group 0, 120 brought group 2 along and 40 now has
  // 5.
  EXPECT_EQ(table.BuildGroupIndex(), 0);
  EXPECT_EQ(table.GetGroupList(), (std::vector<std::uint16_t>{0, 2, 5}));
  EXPECT_EQ(table.GetGroupMap().at(0), (std::vector<std::uint16_t>{0, 1}));
}

TEST(ParamDefTabelle, KeyFromIdentifierAndRecordHelpers) {
  EXPECT_EQ(ParamDefKeyFromId(7, "M045"), 45);
  // The first run of digits counts and 34 is ignored. An identifier without digits gives 0, not
  // the number passed; a null identifier gives that number.
  EXPECT_EQ(ParamDefKeyFromId(7, "AB12C34"), 12);
  EXPECT_EQ(ParamDefKeyFromId(7, "MAX"), 0);
  EXPECT_EQ(ParamDefKeyFromId(7, nullptr), 7);

  ParamDefEintrag text;
  CopyField(text.type, "ST", 2);
  text.stringValue.Allocate(4);
  text.stringValue.SetText("abcd");
  ParamDefEintrag number;
  CopyField(number.value, "1.5", 16);
  EXPECT_EQ(GetParamDefValueText(&text), "abcd");
  EXPECT_EQ(GetParamDefValueText(&number), "1.5");
  EXPECT_EQ(GetParamDefValueText(nullptr), "");

  CParamDefTabelle::CopyRecord(number, text);  // number becomes a string record with its own buffer
  EXPECT_NE(number.stringValue.GetText(), text.stringValue.GetText());
  EXPECT_EQ(GetParamDefValueText(&number), "abcd");
  auto fresh = NewParamDefEintrag();
  // Copying a record that has no string buffer also releases the target's buffer, and capacity -1
  // marks that state.
  CParamDefTabelle::CopyRecord(number, *fresh);  // back to "FL": the buffer goes
  EXPECT_EQ(number.stringValue.GetCapacity(), -1);
  EXPECT_STREQ(number.type, "FL");
}
