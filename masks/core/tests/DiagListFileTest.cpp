// List files, trigger settings and the automatic-arrangement flags.
#include <gtest/gtest.h>

#include "masks/core/DiagConstants.h"
#include "masks/core/ParamListFile.h"
#include "masks/core/tests/DiagTestSupport.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/profile/Profile.h"

namespace masks::diag {
namespace {

using masks::testing::DiagFolder;
using masks::testing::RecordingSink;
using masks::testing::Ref;
using suite::testing::readBytes;

// Checks the raw bytes as well as the values read back, because a matching writer and reader could
// hide a wrong field width.
TEST(DiagListFile, RoundTripKeepsSignedFieldsAs32BitHex) {
  DiagFolder f;
  ParamListe list;
  ParaBeschreibung d;
  d.at(kNameX) = 4;
  d.at(kUnitX) = -10000;
  d.digits = 6;
  d.decimals = 255;
  d.writable = 1;
  d.colour = 3;
  list.append(Ref(0x12, 0x1005), d);
  list.append(Ref(0x10, 100, 1), ParaBeschreibung{});
  ASSERT_EQ(WriteParamList(list, f.folder.path(), kDgIni, 1), 0);

  const std::string bytes = readBytes(f.folder / kDgIni);
  // The fields start with identifier, number and axis, then the name and unit positions. Axis -1
  // becomes ffffffff, and -10000 becomes ffffd8f0 in 32-bit two's complement.
  EXPECT_NE(bytes.find("Par1=12 1005 ffffffff 4 ffffd8f0"), std::string::npos) << bytes;
  // Decimals of 255 are written as ffffffff, like a signed byte of -1 that was widened, and come
  // back as 255 below.
  EXPECT_NE(bytes.find("6 ffffffff 1 3\r\n"), std::string::npos) << bytes;
  // Sixteen f in a row would mean a negative value had been widened to 64 bits.
  EXPECT_EQ(bytes.find("ffffffffffffffff"), std::string::npos);

  ParamListe back;
  // Controller 7 is an argument of the read, not a field of the file; the reader stamps it on the
  // entries.
  ASSERT_EQ(ReadParamList(back, f.folder.path(), kDgIni, 1, 7), 0);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.refs[0].axis, -1);
  EXPECT_EQ(back.refs[1].axis, 1);
  EXPECT_EQ(back.refs[0].controller, 7);
  EXPECT_EQ(back.descs[0].at(kUnitX), -10000);
  EXPECT_EQ(back.descs[0].decimals, 255);
  EXPECT_EQ(back.descs[0].colour, 3);
  EXPECT_FALSE(back.descs[0].name.has_value());  // texts live in dg.txt
}

TEST(DiagListFile, RewriteReplacesTheWholeListAndKeepsTheOtherOne) {
  DiagFolder f;
  ParamListe three, one, flags;
  for (std::uint32_t n : {1u, 2u, 3u}) three.append(Ref(0x11, n), {});
  one.append(Ref(0x11, 9), {});
  flags.append(Ref(0x40, 5), {});
  ASSERT_EQ(WriteParamList(three, f.folder.path(), kDgIni, 1), 0);
  // List 2 goes into the same file between the two writes of list 1, so the last write must
  // replace one list and leave its neighbour alone.
  ASSERT_EQ(WriteParamList(flags, f.folder.path(), kDgIni, 2), 0);
  ASSERT_EQ(WriteParamList(one, f.folder.path(), kDgIni, 1), 0);
  ParamListe back1, back2;
  ASSERT_EQ(ReadParamList(back1, f.folder.path(), kDgIni, 1, 0), 0);
  ASSERT_EQ(ReadParamList(back2, f.folder.path(), kDgIni, 2, 0), 0);
  ASSERT_EQ(back1.size(), 1u);
  EXPECT_EQ(back1.refs[0].number, 9u);
  EXPECT_EQ(back2.size(), 1u);
  // Both lists now have one entry, so a "Par2=" key could only be a leftover. The equals sign
  // keeps the section name [Par2] from matching.
  EXPECT_EQ(readBytes(f.folder / kDgIni).find("Par2="),
            std::string::npos);  // no leftovers of the longer list
}

TEST(DiagListFile, BadFilesLeaveAnEmptyListAndSay8202WithThePath) {
  struct Case {
    const char* name;
    const char* text;
    // The list number picks both the count key and the section: 1 reads Anz1 and [Par1], 2 reads
    // Anz2 and [Par2].
    int k;
  };
  // A valid entry has seventeen hex fields, here 1 to 11 in hex. Each case breaks one rule, so a
  // failure points to a single check.
  const Case cases[] = {
      {"name of another file",
       "[Allg]\nName=xy.ini\nAnz1=1\n[Par1]\nPar1=1 2 3 4 5 6 7 8 9 a b c d e f 10 11\n", 1},
      {"sixteen fields", "[Allg]\nName=dg.ini\nAnz1=1\n[Par1]\nPar1=1 2 3 4 5 6 7 8 9 a b c d e f 10\n", 1},
      {"not hex", "[Allg]\nName=dg.ini\nAnz1=1\n[Par1]\nPar1=1 2 3 4 5 6 7 8 9 a b c d e f 10 zz\n", 1},
      {"count beyond the entries",
       "[Allg]\nName=dg.ini\nAnz1=2\n[Par1]\nPar1=1 2 3 4 5 6 7 8 9 a b c d e f 10 11\n", 1},
      {"count above 256", "[Allg]\nName=dg.ini\nAnz1=257\n", 1},
      {"flag number 0",
       "[Allg]\nName=dg.ini\nAnz2=1\n[Par2]\nPar1=40 0 ffffffff 4 5 6 7 8 9 a b c d ff ff 0 0\n", 2},
  };
  for (const Case& c : cases) {
    DiagFolder f;
    suite::testing::writeCrLf(f.folder / kDgIni, c.text);
    RecordingSink sink;
    ParamListe list;
    // The list starts with an entry, so finding it empty afterwards proves that a failed read
    // clears it.
    list.append(Ref(1, 1), {});
    EXPECT_EQ(ReadParamList(list, f.folder.path(), kDgIni, c.k, 0), ListFileResult::kFailed) << c.name;
    EXPECT_TRUE(list.empty()) << c.name;
    ASSERT_EQ(sink.ids, std::vector<int>{DiagText::kReadFailed}) << c.name;
    EXPECT_NE(sink.shown[0].find(f.folder / kDgIni), std::string::npos) << c.name;
  }
}

TEST(DiagListFile, MissingFileOrListIsAnEmptyList) {
  DiagFolder f;
  RecordingSink sink;
  ParamListe list;
  // A missing file is a normal state, not a fault: the result is 0 and no message is shown.
  EXPECT_EQ(ReadParamList(list, f.folder.path(), kDgIni, 1, 0), 0);
  EXPECT_TRUE(list.empty());
  // Only list 1 written: list 2 is empty, not broken.
  list.append(Ref(0x11, 1), {});
  ASSERT_EQ(WriteParamList(list, f.folder.path(), kDgIni, 1), 0);
  // The list still holds the entry just written as list 1, so reading the absent list 2 must clear
  // it.
  EXPECT_EQ(ReadParamList(list, f.folder.path(), kDgIni, 2, 0), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(sink.ids.empty());
}

TEST(DiagListFile, FailedWriteSays8201WithThePath) {
  DiagFolder f;
  ParamListe list;
  list.append(Ref(0x11, 1), {});
  RecordingSink sink;
  // The controller folder is gone (the atomic rewrite itself is the fs layer's).
  const std::string gone = f.folder / "gone";
  // The target folder was not created, so the write fails and the message must name the full path
  // of the file.
  EXPECT_EQ(WriteParamList(list, gone, kDgIni, 1), ListFileResult::kFailed);
  ASSERT_EQ(sink.ids, std::vector<int>{DiagText::kWriteFailed});
  EXPECT_NE(sink.shown[0].find(gone + "/dg.ini"), std::string::npos);
}

TEST(DiagListFile, TriggerSettings) {
  DiagFolder f;
  TriggerSettings t{1.5, 2.5, 3, 40};
  // The nines differ from the presets, which shows that a missing file leaves the caller's values
  // as they were.
  TriggerSettings untouched{9, 9, 9, 9};
  EXPECT_EQ(ReadTriggerSettings(untouched, f.folder.path(), "xy.ini"), 0);  // missing file
  EXPECT_EQ(untouched.abst, 9);
  ASSERT_EQ(WriteTriggerSettings(t, f.folder.path(), "xy.ini"), 0);
  TriggerSettings back;
  ASSERT_EQ(ReadTriggerSettings(back, f.folder.path(), "xy.ini"), 0);
  EXPECT_EQ(back.wert, 1.5);
  EXPECT_EQ(back.post, 2.5);
  EXPECT_EQ(back.tart, 3);
  EXPECT_EQ(back.abst, 40);

  // Post is not a number and Abst is absent, while Wert and TArt are good.
  suite::testing::writeCrLf(f.folder / "xy.ini", "[Allg]\nName=xy.ini\nWert=1.25\nPost=x\nTArt=2\n");
  TriggerSettings partial{9, 9, 9, 9};
  // One bad value does not stop the read: good fields are taken, the unreadable Post becomes 0.0,
  // and the missing Abst becomes its preset 1 instead of staying at the caller's 9.
  EXPECT_EQ(ReadTriggerSettings(partial, f.folder.path(), "xy.ini"), 4);
  EXPECT_EQ(partial.wert, 1.25);
  EXPECT_EQ(partial.post, 0.0);
  EXPECT_EQ(partial.tart, 2);
  EXPECT_EQ(partial.abst, 1);  // missing Abst keeps the preset
}

TEST(DiagListFile, AutoArrangeFlags) {
  DiagFolder f;
  const std::string path = f.folder / kDgIni;
  // The first flag goes in as 2 | 1 = 3 and comes back as 2, so bit 0 does not survive the round
  // trip.
  ASSERT_EQ(WriteAutoArrange(path, 2 | 1, 0), 0);
  std::uint8_t p = 0, e = 0;
  ASSERT_EQ(ReadAutoArrange(path, p, e), 0);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(e, 0);
  // A value that is no number makes the read return 4 and show the read message.
  platform::profile::writeString(path, "Allg", "AumE", "on");
  RecordingSink sink;
  EXPECT_EQ(ReadAutoArrange(path, p, e), 4);
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kReadFailed});
}

}  // namespace
}  // namespace masks::diag
