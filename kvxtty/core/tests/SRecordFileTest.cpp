// S-record files to binary images, checked against srec_cat, with the
// report file and the file checksum.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"
#include "kvxtty/core/SRecordFile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"
#include "platform/testing/TestData.h"

namespace kvxtty {
namespace {

// A valid record of the type ('1', '2' or '3') with its checksum.
std::string recordOf(char type, std::uint32_t address, const std::string& bytes) {
  // Type '1' has 2 address bytes, '2' has 3 and '3' has 4.
  const int addressBytes = type - '0' + 1;
  // The count covers address, data and the checksum byte, but not itself: an S2 record of 200 data
  // bytes counts 3 + 200 + 1 = 204. It has to fit one byte, so S1 ends at 252 data bytes and S3 at
  // 250.
  std::vector<unsigned> fields{static_cast<unsigned>(addressBytes + bytes.size() + 1)};
  for (int i = addressBytes - 1; i >= 0; --i) fields.push_back((address >> (8 * i)) & 0xFF);
  // Without the cast, a byte from 0x80 up would turn into a huge number where char is signed, and
  // would print as more than two digits.
  for (const char b : bytes) fields.push_back(static_cast<unsigned char>(b));
  unsigned sum = 0;
  std::string text = std::string("S") + type;
  for (const unsigned f : fields) {
    sum += f;
    text += platform::text::format("%02X", f);
  }
  // The checksum is the complement of the sum's low byte. For 08 01 00 00 01 02 03 0A the sum is
  // 0x19, so the record ends in E6.
  return text + platform::text::format("%02X", ~sum & 0xFF);
}

// Builds the same image with an independent tool. The end of srec_cat's fill range is exclusive,
// hence hi + 1, and the negative offset moves address lo to the start of the output file. If the
// tool fails, the returned text differs from the image and the caller's comparison fails.
std::string srecCatImage(const std::string& file, std::uint32_t lo, std::uint32_t hi,
                         const std::string& out) {
  const std::string cmd =
      platform::text::format("srec_cat '%s' -fill 0xFF 0x%x 0x%x -offset -0x%x -o '%s' -binary", file.c_str(),
                             lo, hi + 1, lo, out.c_str());
  if (std::system(cmd.c_str()) != 0) return "srec_cat failed";
  return suite::testing::readBytes(out);
}

TEST(SRecordFileTest, ImagesEqualSrecCatsAndTheReportNamesItself) {
  suite::testing::TempFolder dir("kvxtty-srec");
  for (const char* name : {"s2_with_gaps.abs", "s1_lowercase_lf.abs", "s3_with_s7_end.abs"}) {
    const std::string image = dir / (std::string(name) + ".bin");
    std::string info;
    ASSERT_EQ(ConvertSRecordFile(suite::testing::dataFile(name), image, info), FileResult::kOk) << name;
    unsigned long sum = 0, lo = 0, hi = 0;
    // info starts with checksum, lowest and highest address, all in hex. These values feed the
    // checks below, so all three must be read before going on.
    ASSERT_EQ(std::sscanf(info.c_str(), "%08lx %lx %lx", &sum, &lo, &hi), 3) << name;
    const std::string bytes = suite::testing::readBytes(image);
    EXPECT_EQ(bytes, srecCatImage(suite::testing::dataFile(name), lo, hi, dir / "oracle.bin")) << name;
    EXPECT_EQ(sum, Checksum32(bytes)) << name;

    const std::string report = ReportPathOf(image);
    // Just the last extension is exchanged: s2_with_gaps.abs.bin gets the report
    // s2_with_gaps.abs.txt.
    EXPECT_EQ(report, dir / (std::string(name) + ".txt"));
    // The "File:" line carries the path of the report itself, not that of the image.
    EXPECT_EQ(
        suite::testing::readBytes(report),
        platform::text::format("File: %s\r\nCrc: %08lX\r\nAddress: %lX %lX\r\n", report.c_str(), sum, lo, hi))
        << name;
  }
}

// The report lies in the image's folder under the image's own name; it
// never replaces the image, nor lands in the folder above.
TEST(SRecordFileTest, TheReportTakesTheImagesNameInTheImagesFolder) {
  struct Case {
    const char* image;
    const char* report;
  };
  // A dot counts as the start of an extension only inside the file name and not at its front: the
  // one in "v1.2" belongs to a folder, and ".bin" is a whole name. "fw.TXT" keeps its ending and
  // gets ".txt" behind it, so the two names differ by more than letter case.
  const Case cases[] = {
      {"rp/sub/fw", "rp/sub/fw.txt"},         {"rp/sub/fw.bin", "rp/sub/fw.txt"},
      {"rp/v1.2/fw", "rp/v1.2/fw.txt"},       {"rp/sub/fw.img.bin", "rp/sub/fw.img.txt"},
      {"rp/sub/fw.TXT", "rp/sub/fw.TXT.txt"}, {"rp/sub/.bin", "rp/sub/.bin.txt"},
  };
  for (const Case& c : cases) {
    suite::testing::TempFolder dir("kvxtty-report");
    // The empty files are there for their folders, into which image and report are written.
    dir.put("rp/sub/.keep", "");
    dir.put("rp/v1.2/.keep", "");
    const std::string image = dir / c.image;
    EXPECT_EQ(ReportPathOf(image), dir / c.report) << c.image;
    std::string info;
    ASSERT_EQ(ConvertSRecordFile(suite::testing::dataFile("s2_with_gaps.abs"), image, info), FileResult::kOk)
        << c.image;
    const std::string report = suite::testing::readBytes(dir / c.report);
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix.
    EXPECT_EQ(report.rfind("File: " + (dir / c.report) + "\r\n", 0), 0u) << c.image << ": " << report;
    EXPECT_EQ(Checksum32(suite::testing::readBytes(image)), std::stoul(info.substr(0, 8), nullptr, 16))
        << c.image << ": the image is whole beside its report";
    // Cutting four characters off "rp/sub/fw" without looking for a dot would leave "rp/su", and
    // the report would land one folder up.
    EXPECT_FALSE(std::filesystem::exists(dir / "rp/su.txt")) << c.image;
  }
}

// A record carries at most 200 data bytes; a longer one, of any data type,
// is refused with its code and no image is made from it.
TEST(SRecordFileTest, RecordsOfMoreThan200DataBytesAreRefused) {
  struct Case {
    char type;
    std::size_t bytes;
    int scan;
  };
  // 200 and 201 lie on both sides of the limit. 252 and 250 are the most that the one-byte count
  // allows for S1 and S3, so these records are well formed and fail by their length alone.
  const Case cases[] = {
      {'2', 200, SRecordResult::kOk},          {'1', 200, SRecordResult::kOk},
      {'3', 200, SRecordResult::kOk},          {'2', 201, SRecordResult::kTooMuchData},
      {'1', 252, SRecordResult::kTooMuchData}, {'3', 250, SRecordResult::kTooMuchData},
  };
  for (const Case& c : cases) {
    const std::string text = recordOf(c.type, 0x8000, std::string(c.bytes, '\x5A')) + "\r\n";
    const std::string name = std::string("S") + c.type + " " + std::to_string(c.bytes);
    std::uint32_t lo = 0, hi = 0;
    EXPECT_EQ(ScanSRecords(text, lo, hi), c.scan) << name;
    // The image is exactly as large as the record's data, so the range check cannot be the cause
    // of a refusal.
    std::vector<std::uint8_t> image(c.bytes, 0xFF);
    EXPECT_EQ(FillImage(text, image, 0x8000, 0x8000 + c.bytes - 1), c.scan) << name;

    suite::testing::TempFolder dir("kvxtty-long");
    const std::string file = dir.put("long.abs", text);
    std::string info;
    const int converted = ConvertSRecordFile(file, dir / "long.bin", info);
    // The conversion does not pass the scan's code on: a refused record comes out as
    // kConvertNotFilled.
    EXPECT_EQ(converted, c.scan == 0 ? FileResult::kOk : FileResult::kConvertNotFilled) << name;
    EXPECT_EQ(std::filesystem::exists(dir / "long.bin"), c.scan == 0) << name;
  }
}

TEST(SRecordFileTest, FailuresLeaveNoImage) {
  suite::testing::TempFolder dir("kvxtty-srec");
  std::string info;
  EXPECT_EQ(ConvertSRecordFile(dir / "missing.abs", dir / "a.bin", info), FileResult::kNotOpened);
  EXPECT_EQ(ConvertSRecordFile(suite::testing::dataFile("checksum_off_by_one.abs"), dir / "b.bin", info),
            FileResult::kConvertNotFilled);
  // Two records 16 MB apart would need an image beyond any controller's memory.
  const std::string huge = dir.put("huge.abs", "S30800000000010203F1\r\nS30801000000010203F0\r\n");
  // Both records are valid by themselves. They reach from 0 to 0x01000002, which would take
  // 16777219 bytes of image for six bytes of data.
  EXPECT_EQ(ConvertSRecordFile(huge, dir / "e.bin", info), FileResult::kNoMemoryForImage);
  EXPECT_FALSE(std::filesystem::exists(dir / "e.bin"));
  // An end record alone is valid but gives no address range, and that is an error rather than an
  // empty image.
  const std::string noData = dir.put("empty.abs", "S804000000FB\r\n");
  EXPECT_EQ(ConvertSRecordFile(noData, dir / "f.bin", info), FileResult::kConvertNotFilled);
}

TEST(SRecordFileTest, FileChecksumOfTheImageOrOfTheRawBytes) {
  suite::testing::TempFolder dir("kvxtty-srec");
  // Four bytes at 0x10000 and two at 0x10010 leave a gap of 12 bytes. It enters the checksum as
  // FF, so 18 bytes are summed and hi is 0x10011.
  const std::string file = dir.put("two.abs", "S2080100000102030AE6\r\nS2060100100506DD\r\n");
  std::string text;
  std::uint32_t lo = 0, hi = 0;
  ASSERT_EQ(FileChecksum(file, ChecksumKind::SRecordImage, text, lo, hi), FileResult::kOk);
  std::string image("\x01\x02\x03\x0A", 4);
  image += std::string(12, '\xFF') + "\x05\x06";
  EXPECT_EQ(text, platform::text::format("%08x", Checksum32(image)));
  EXPECT_EQ(lo, 0x10000u);
  EXPECT_EQ(hi, 0x10011u);

  const std::string raw = dir.put("abc.bin", "abc");
  ASSERT_EQ(FileChecksum(raw, ChecksumKind::RawBytes, text, lo, hi), FileResult::kOk);
  EXPECT_EQ(text, "9738065f");
  // For raw bytes hi is the last offset in the file: three bytes end at 2.
  EXPECT_EQ(hi, 2u);
  EXPECT_EQ(FileChecksum(dir / "none", ChecksumKind::RawBytes, text, lo, hi), FileResult::kNotOpened);
}

}  // namespace
}  // namespace kvxtty
