// Decoding of single records, the image of a record text, the loader's
// checksum with its block header, and telegram frames.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"

namespace kvxtty {
namespace {

// Holds the S-record decoder, the loader's checksum and headers, and the telegram frames to
// results fixed beforehand, with python3 as a second opinion on the CRC. A table covers single
// records. For a whole text, ScanSRecords first finds the lowest and highest address, and
// FillImage then places the data in a buffer of hi - lo + 1 bytes. Both report a bad record by the
// same kind of code that the decoder returns.
struct DecodeCase {
  const char* name;
  const char* record;
  std::size_t capacity;
  // Either the record's address or an error code; a valid record without data gives 0.
  long long result;
  std::string data;
};

TEST(SRecordTest, DecodeTakesDataRecordsAndRefusesBrokenOnes) {
  // The type letter must be a capital S, while hex digits may be in either case. A count of 02 is
  // refused for S2 because three address bytes and the checksum need at least 4. A checksum cut in
  // half is reported like missing data. The S3 row gives its length because the data contains a
  // zero byte, which would end a plain literal.
  const DecodeCase cases[] = {
      {"end_record_no_data", "S804000000FB", 200, 0, ""},
      {"header_no_data", "S0070000676170734D", 200, 0, ""},
      {"s2", "S2080100000102030AE6\r\n", 200, 0x10000, "\x01\x02\x03\x0A"},
      {"s2_lower_case", "s2080100000102030ae6", 200, SRecordResult::kUnknownType, ""},
      {"s2_lower_digits", "S2080100000102030ae6", 200, 0x10000, "\x01\x02\x03\x0A"},
      {"s1", "S1051000ABCD72", 200, 0x1000, "\xAB\xCD"},
      {"s3", "S30700210000FF00D8", 200, 0x210000, std::string("\xFF\x00", 2)},
      {"checksum_one_off", "S2080100000102030AE7", 200, SRecordResult::kChecksumWrong, ""},
      {"count_digit_missing", "S2", 200, SRecordResult::kHeadDigitMissing, ""},
      {"address_digit_invalid", "S2080G00000102030AE6", 200, SRecordResult::kHeadDigitInvalid, ""},
      {"invalid_and_missing", "S2X8010", 200, SRecordResult::kHeadDigitMissingAndInvalid, ""},
      {"data_digit_missing", "S208010000010203\r\n", 200, SRecordResult::kDataDigitMissing, ""},
      {"data_digit_invalid", "S2080100000102Z30AE6", 200, SRecordResult::kDataDigitInvalid, ""},
      {"checksum_digit_missing", "S2080100000102030A", 200, SRecordResult::kDataDigitMissing, ""},
      {"more_than_capacity", "S2080100000102030AE6", 3, SRecordResult::kTooMuchData, ""},
      {"count_below_address", "S2020100FC", 200, SRecordResult::kHeadDigitInvalid, ""},
      {"reserved_type", "S4030000FC", 200, SRecordResult::kUnknownType, ""},
  };
  for (const DecodeCase& c : cases) {
    std::uint8_t out[256];
    // Starts at a value that no row expects, so a decoder that leaves n alone is caught: each
    // refusal must set it to 0.
    std::size_t n = 99;
    EXPECT_EQ(DecodeSRecord(c.record, out, c.capacity, n), c.result) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.data) << c.name;
  }
}

TEST(SRecordTest, ImageCoversLowestToHighestWithGapsOfFF) {
  const std::string text = "junk S2080100000102030AE6\r\nS2060100100506DD\r\nS804000000FB\r\n";
  std::uint32_t lo = 0, hi = 0;
  ASSERT_EQ(ScanSRecords(text, lo, hi), 0);
  EXPECT_EQ(lo, 0x10000u);
  EXPECT_EQ(hi, 0x10011u);
  // The buffer starts out as FF, and bytes 4 to 15, which no record covers, must still be FF after
  // the fill.
  std::vector<std::uint8_t> image(hi - lo + 1, 0xFF);
  ASSERT_EQ(FillImage(text, image, lo, hi), 0);
  ASSERT_EQ(image.size(), 18u);
  EXPECT_EQ(image[3], 0x0A);
  for (std::size_t i = 4; i < 16; ++i) EXPECT_EQ(image[i], 0xFF) << i;
  EXPECT_EQ(image[16], 0x05);

  // A record beyond the image is skipped with -1; the others still land.
  std::vector<std::uint8_t> small(4, 0xFF);
  EXPECT_EQ(FillImage(text, small, 0x10000, 0x10003), SRecordResult::kOutsideImage);
  EXPECT_EQ(small[0], 0x01);
  // The first decoding error is the scan's result.
  EXPECT_EQ(ScanSRecords("S2080100000102030AE7S2080100000102Z30AE6", lo, hi), SRecordResult::kChecksumWrong);
}

TEST(SRecordTest, Checksum32OfKnownBytesAndTheEndHeader) {
  EXPECT_EQ(Checksum32("abc"), 0x9738065Fu);
  EXPECT_EQ(Checksum32(""), 0u);
  const BlockHeader end = MakeEndHeader();
  const BlockHeader expected = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x02, 0x16, 0x48};
  EXPECT_EQ(end, expected);
  // Bytes 2 to 13 hold address, length and checksum, four bytes each with the high byte first:
  // 0x400 becomes 0, 0, 4, 0. The end header above has zeros in all three places.
  const BlockHeader h = MakeBlockHeader(0x10000, 0x400, 0xDEADBEEF);
  EXPECT_EQ(std::vector<std::uint8_t>(h.begin() + 2, h.begin() + 14),
            (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 4, 0, 0xDE, 0xAD, 0xBE, 0xEF}));
}

// The upper half is CRC-16/ARC: checked against python3's own computation.
TEST(SRecordTest, UpperHalfIsCrc16ArcAsPythonComputesIt) {
  std::mt19937 rng(40);
  std::string bytes(3000, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
  std::string hex;
  // Taken as unsigned char so that "%02x" gets values from 0 to 255 and two digits are enough. As
  // hex, the bytes can go on a command line, which could not carry zero bytes or quotes.
  for (unsigned char c : bytes) {
    char h[3];
    std::snprintf(h, sizeof h, "%02x", c);
    hex += h;
  }
  // Works bit by bit, lowest bit first, from a start value of 0; A001 is the CRC-16 polynomial
  // 8005 mirrored.
  const std::string script =
      "python3 -c \"import sys\nd=bytes.fromhex(sys.argv[1])\nc=0\nfor b in d:\n c^=b\n for _ in range(8):\n"
      "  c=(c>>1)^0xA001 if c&1 else c>>1\nprint(c)\" " +
      hex;
  FILE* p = popen(script.c_str(), "r");
  ASSERT_NE(p, nullptr);
  unsigned crc = 0;
  // If python3 is missing or fails, no number can be read and the test stops here instead of
  // comparing with 0.
  ASSERT_EQ(fscanf(p, "%u", &crc), 1);
  pclose(p);
  EXPECT_EQ(Checksum32(bytes) >> 16, crc);
}

TEST(SRecordTest, FrameAddsTheBlockCheckCharacters) {
  // The two characters behind ETX are the XOR of everything from STX to ETX, high half first, each
  // half added to 0x30. For "SX", 02 ^ 53 ^ 58 ^ 03 = 0A, which gives "0" and ":".
  EXPECT_EQ(Frame("SX"),
            "\x02SX\x03"
            "0:");
  EXPECT_EQ(Frame("qzr"),
            "\x02qzr\x03"
            "78");
  // The literal is split because a hex escape takes in every hex digit that follows: "b3" would
  // become part of \x02.
  EXPECT_EQ(Frame("b3"),
            "\x02"
            "b3\x03"
            "50");
  EXPECT_EQ(Frame("DG!"),
            "\x02"
            "DG!\x03"
            "23");
}

}  // namespace
}  // namespace kvxtty
