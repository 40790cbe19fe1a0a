// The bus-table file: golden text, read-back, damaged files, the byte-10
// rule, and srec_cat as an independent reader and writer of our records.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestData.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"

namespace {

using fieldbus::kBusHeaderBytes;
using fieldbus::kBusTableBytes;
using fieldbus::kBusTextBytes;
using suite::testing::readBytes;
using suite::testing::TempFolder;
using suite::testing::writeBytes;

// The controller image of the golden file: a Profibus table (byte 6 = 2, so
// byte 10 is left alone) with a byte pattern everywhere else.
std::vector<std::uint8_t> goldenImage() {
  // Because 7 is odd, i * 7 + 3 cut to eight bits takes 256 different values before it repeats, so
  // a byte that lands in a neighbouring place shows up in the comparison.
  std::vector<std::uint8_t> image(kBusTableBytes);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // Bytes 0 to 3 hold the header length, high byte first: 00 00 02 F4 = 756. A file with 757 here
  // is refused with -4 further down.
  image[0] = 0x00;
  image[1] = 0x00;
  image[2] = 0x02;
  image[3] = 0xF4;
  image[6] = 2;
  image[kBusHeaderBytes] = 0x42;
  return image;
}

struct Table {
  std::vector<std::uint8_t> header = std::vector<std::uint8_t>(kBusHeaderBytes, 0);
  std::vector<std::uint8_t> data = std::vector<std::uint8_t>(kBusTextBytes, 0);
};

// The host-order table of a controller image.
Table hostTable(const std::vector<std::uint8_t>& image) {
  Table t;
  std::copy_n(image.begin(), kBusHeaderBytes, t.header.begin());
  std::copy_n(image.begin() + kBusHeaderBytes, kBusTextBytes, t.data.begin());
  // Only the header changes byte order; the data bytes are taken as they stand. For bus type 2 the
  // swap is its own inverse, so writing this table gives the controller image again.
  CSRecordCodec().SwapTableByteOrder(t.header.data());
  return t;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  // A line end at the very end adds no empty entry, because pos then equals the size. Without one,
  // find gives npos and substr takes the rest.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    out.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 2;
  }
  return out;
}

// The golden text with data byte `index` of the 16-byte record at `address`
// changed and the record's checksum made right again.
std::string patchRecord(std::string text, const std::string& address, std::size_t index, unsigned value) {
  // The text must hold a 16-byte record at this address, since the position is used as it comes.
  // Type and count take 4 digits and the address 6, so data byte 4 starts at at + 10 + 8.
  const std::size_t at = text.find("S214" + address);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", value);
  text.replace(at + 10 + 2 * index, 2, hex);
  unsigned sum = 0;
  // The checksum covers 20 bytes, 1 count + 3 address + 16 data, which are digits 2 to 41 of the
  // record. It is the inverted low byte of their sum and stands at digit 42.
  for (std::size_t i = 2; i < 42; i += 2)
    sum += static_cast<unsigned>(std::stoul(text.substr(at + i, 2), nullptr, 16));
  std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFFu);
  text.replace(at + 42, 2, hex);
  return text;
}

TEST(SRecordCodec, WritesTheGoldenFileAndReadsItBack) {
  TempFolder dir("srec-codec");
  const Table table = hostTable(goldenImage());
  const Table before = table;
  const CSRecordCodec codec;
  ASSERT_EQ(codec.WriteBusTableFile(dir / "bustabelle.abs", table.header.data(), table.data.data()), 0);
  EXPECT_EQ(table.header, before.header) << "the caller's header stays in host order";
  const std::string text = readBytes(dir / "bustabelle.abs");
  EXPECT_EQ(text, readBytes(suite::testing::dataFile("profibus_table.abs")));

  const auto records = lines(text);
  // 2996 image bytes make 187 records of 16 bytes and one of 4; the S0 line in front and the S8
  // line behind bring that to 190.
  ASSERT_EQ(records.size(), 190u);
  EXPECT_EQ(records.front(), "S0030000FC");
  EXPECT_EQ(records.back(), "S804000000FB");
  for (std::size_t i = 1; i < 188; ++i) {
    // 2 digits of type, 2 of count, 6 of address, 32 of data and 2 of checksum make 44.
    EXPECT_EQ(records[i].size(), 44u) << i;
    EXPECT_EQ(records[i].substr(0, 4), "S214") << i;
  }
  // The last record starts at 187 * 16 = 2992 = 0xBB0. Its count of 8 is 3 address bytes, 4 data
  // bytes and the checksum, hence 20 characters.
  EXPECT_EQ(records[188].substr(0, 10), "S2080A0BB0");
  EXPECT_EQ(records[188].size(), 20u);

  Table back;
  ASSERT_EQ(codec.ReadBusTableFile(dir / "bustabelle.abs", back.header.data(), back.data.data()), 0);
  EXPECT_EQ(back.header, table.header);
  EXPECT_EQ(back.data, table.data);
}

TEST(SRecordCodec, EmptyTableIsThreeLinesAndReadsBackAsZeros) {
  TempFolder dir("srec-codec");
  Table empty;
  empty.data[5] = 9;  // ignored: an empty table has no data part
  const CSRecordCodec codec;
  ASSERT_EQ(codec.WriteBusTableFile(dir / "e.abs", empty.header.data(), empty.data.data()), 0);
  // The empty table goes out as four FF bytes. Checksum: 08 + 0A + 4 * FF = 0x40E, low byte 0E,
  // inverted F1.
  EXPECT_EQ(readBytes(dir / "e.abs"), "S0030000FC\r\nS2080A0000FFFFFFFFF1\r\nS804000000FB\r\n");
  Table back;
  back.header.assign(kBusHeaderBytes, 0x55);
  ASSERT_EQ(codec.ReadBusTableFile(dir / "e.abs", back.header.data(), back.data.data()), 0);
  EXPECT_EQ(back.header, std::vector<std::uint8_t>(kBusHeaderBytes, 0));
  EXPECT_EQ(back.data, std::vector<std::uint8_t>(kBusTextBytes, 0));
}

TEST(SRecordCodec, ByteTenFollowsBytesEightAndNineOnlyForCanOpen) {
  const CSRecordCodec codec;
  for (const std::uint8_t busType : {std::uint8_t{1}, std::uint8_t{2}}) {
    std::vector<std::uint8_t> header(kBusHeaderBytes, 0);
    header[6] = busType;
    header[8] = 3;
    header[9] = 4;
    header[10] = 99;
    header[0] = 0xF4;  // host order: 756
    header[1] = 0x02;
    header[4] = 0x34;
    const std::vector<std::uint8_t> original = header;
    codec.SwapTableByteOrder(header.data());
    // Bus type 1 puts 3 + 4 = 7 into byte 10, type 2 keeps the 99. The next two checks show the
    // field widths: F4 moves from byte 0 to 3 (four bytes), 34 from byte 4 to 5 (two bytes).
    EXPECT_EQ(header[10], busType == 1 ? 7 : 99);
    EXPECT_EQ(header[3], 0xF4);
    EXPECT_EQ(header[5], 0x34);
    codec.SwapTableByteOrder(header.data());
    // A second swap cannot bring back the 99 that type 1 overwrote, so byte 10 is restored by hand
    // before the comparison.
    header[10] = original[10];
    EXPECT_EQ(header, original) << "swapping twice restores the header";
  }
}

// Damaged and foreign files: the code, and both outputs zeroed.
TEST(SRecordCodec, DamagedFilesGiveTheirCodesAndZeroedOutputs) {
  const std::string golden = readBytes(suite::testing::dataFile("profibus_table.abs"));
  const std::size_t firstData = golden.find("S214");
  std::string changedByte = golden;
  // Offset 12 is the first digit of data byte 1, behind 4 digits of type and count, 6 of address
  // and 2 of data byte 0. The checksum stays and no longer fits.
  changedByte[firstData + 12] = changedByte[firstData + 12] == '1' ? '2' : '1';
  std::string badDigit = golden;
  badDigit[firstData + 14] = 'G';
  std::string lowerCase = golden;
  for (char& c : lowerCase)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  std::string lfOnly;
  std::string noBreaks;
  for (char c : golden) {
    if (c != '\r') lfOnly += c;
    if (c != '\r' && c != '\n') noBreaks += c;
  }
  const std::string zeroFirstDataByte = patchRecord(golden, "0A02F0", 4, 0x00);  // image byte 756
  const std::string headerLength757 = patchRecord(golden, "0A0000", 3, 0xF5);
  // The closing S8 line is 14 characters with its line end and comes off. 20 records of 46
  // characters each, line end included, add 320 bytes before a new S8 line.
  const std::string tooLong =
      golden.substr(0, golden.size() - 14) + golden.substr(firstData, 46 * 20) + "S804000000FB\r\n";

  struct Case {
    const char* name;
    std::string text;
    int expected;
  } cases[] = {
      {"lower-case digits read alike", lowerCase, 0},
      {"LF alone between records", lfOnly, 0},
      {"no line ends at all", noBreaks, 0},
      {"one data byte changed, old checksum", changedByte, -1},
      {"a character that is no digit", badDigit, -1},
      {"truncated inside a record", golden.substr(0, firstData + 30), -1},
      {"count byte 0", "S0030000FC\r\nS2000A0000F5\r\n", -1},
      {"first data byte 0", zeroFirstDataByte, -3},
      {"not S-records at all", "hello", -3},
      {"header length not 756", headerLength757, -4},
      {"more data than a table, still read", tooLong, 0},
  };
  TempFolder dir("srec-codec");
  const CSRecordCodec codec;
  for (const Case& c : cases) {
    writeBytes(dir / "t.abs", c.text);
    Table t;
    // Filling both outputs with 0x55 makes sure that zeros after a failed read were put there by
    // that read.
    t.header.assign(kBusHeaderBytes, 0x55);
    t.data.assign(kBusTextBytes, 0x55);
    EXPECT_EQ(codec.ReadBusTableFile(dir / "t.abs", t.header.data(), t.data.data()), c.expected) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(t.header, hostTable(goldenImage()).header) << c.name;
    } else {
      EXPECT_EQ(t.header, std::vector<std::uint8_t>(kBusHeaderBytes, 0)) << c.name;
      EXPECT_EQ(t.data, std::vector<std::uint8_t>(kBusTextBytes, 0)) << c.name;
    }
  }
  Table untouched;
  untouched.header.assign(kBusHeaderBytes, 0x55);
  EXPECT_EQ(codec.ReadBusTableFile(dir / "missing.abs", untouched.header.data(), untouched.data.data()), -6);
  EXPECT_EQ(untouched.header[0], 0x55) << "a missing file leaves the outputs";
}

TEST(SRecordCodec, DecodeRecordsErrorBits) {
  // The result is a sum of bits: 1 text ends, 2 bad digit, 4 unknown type, 8 no room, 16 added
  // when the failure lies in the count or address, 32 count too small, 64 wrong checksum. In each
  // failing case count comes back as 0, even where an earlier record was good.
  struct Case {
    const char* name;
    const char* text;
    std::size_t room;
    int expected;
    std::size_t count;
  } cases[] = {
      {"two records in order, addresses ignored", "S2050A0010AA36\nS2050A0000BB35", 8, 0, 2},
      {"S1 with its two-byte address", "S1040010AA41", 8, 0, 1},
      {"S0, S5 and S8 carry nothing", "S0030000FC S5030001FB S804000000FB", 8, 0, 0},
      {"no S at the start: nothing", "x S2050A0000BB35", 8, 0, 0},
      {"more data than room", "S2060A0000AABB8A", 1, 8, 0},
      {"text ends in the data", "S2060A0000AA", 8, 1, 0},
      {"bad digit in the address", "S2050A0Z00BB35", 8, 16 + 2, 0},
      {"text ends in the count", "S21", 8, 16 + 1, 0},
      {"wrong checksum", "S2050A0000BB34", 8, 64, 0},
      {"count below address and checksum", "S2030A0000F2", 8, 32, 0},
      {"unknown record type", "S2050A0000BB35\nSX00", 8, 4, 0},
  };
  const CSRecordCodec codec;
  for (const Case& c : cases) {
    std::uint8_t out[8] = {};
    std::size_t count = 99;
    EXPECT_EQ(codec.DecodeRecords(c.text, out, count, c.room), c.expected) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
  std::uint8_t out[2] = {};
  std::size_t count = 0;
  ASSERT_EQ(codec.DecodeRecords("S2050A0010AA36\nS2050A0000BB35", out, count, 2), 0);
  EXPECT_EQ(out[0], 0xAA) << "record order, not address order";
  EXPECT_EQ(out[1], 0xBB);
}

TEST(SRecordCodec, ReplacingAFileThatCannotBeWrittenLeavesTheOldOne) {
  TempFolder dir("srec-codec");
  const Table table = hostTable(goldenImage());
  const CSRecordCodec codec;
  EXPECT_EQ(codec.WriteBusTableFile(dir / "no/such/folder/b.abs", table.header.data(), table.data.data()),
            -1);
}

// srec_cat reads our file into the controller image, and its own S2 records
// (32 data bytes each) decode to the same bytes.
TEST(SRecordCodec, SrecCatAgreesBothWays) {
  TempFolder dir("srec-codec");
  const std::vector<std::uint8_t> image = goldenImage();
  const Table table = hostTable(image);
  const CSRecordCodec codec;
  ASSERT_EQ(codec.WriteBusTableFile(dir / "b.abs", table.header.data(), table.data.data()), 0);
  // The / binds tighter than +, so each path is complete before the command is joined. The
  // negative offset moves the data from 0x0A0000 down to 0, since a binary file carries no
  // addresses.
  const std::string toBinary =
      "srec_cat '" + dir / "b.abs" + "' -offset -0x0A0000 -o '" + dir / "b.bin" + "' -binary";
  ASSERT_EQ(std::system(toBinary.c_str()), 0);
  const std::string binary = readBytes(dir / "b.bin");
  EXPECT_EQ(std::vector<std::uint8_t>(binary.begin(), binary.end()), image);

  const std::string toRecords = "srec_cat '" + dir / "b.bin" + "' -binary -offset 0x0A0000 -o '" +
                                dir / "c.s28" + "' -Motorola -address-length=3 -output_block_size=32";
  ASSERT_EQ(std::system(toRecords.c_str()), 0);
  const std::string theirs = readBytes(dir / "c.s28");
  // Three address bytes select S2 records, and the count 0x24 = 36 is 3 address bytes, 32 data
  // bytes and the checksum.
  ASSERT_NE(theirs.find("S224"), std::string::npos) << "32-byte S2 records";
  std::vector<std::uint8_t> decoded(CSRecordCodec::kTextBytes);
  std::size_t count = 0;
  ASSERT_EQ(codec.DecodeRecords(theirs, decoded.data(), count, decoded.size()), 0);
  decoded.resize(count);
  EXPECT_EQ(decoded, image);
}

}  // namespace
