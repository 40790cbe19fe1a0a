// S-record files to binary images, checked against srec_cat, with the
// report file and the file checksum.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecordFile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/text/Text.h"

namespace kvxtty {
namespace {

std::string data(const std::string& name) { return std::string(SUITE_TEST_DATA_DIR) + "/" + name; }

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
    ASSERT_EQ(ConvertSRecordFile(data(name), image, info), FileResult::kOk) << name;
    unsigned long sum = 0, lo = 0, hi = 0;
    ASSERT_EQ(std::sscanf(info.c_str(), "%08lx %lx %lx", &sum, &lo, &hi), 3) << name;
    const std::string bytes = suite::testing::readBytes(image);
    EXPECT_EQ(bytes, srecCatImage(data(name), lo, hi, dir / "oracle.bin")) << name;
    EXPECT_EQ(sum, Checksum32(bytes)) << name;

    const std::string report = ReportPathOf(image);
    EXPECT_EQ(report, dir / (std::string(name) + ".txt"));
    EXPECT_EQ(
        suite::testing::readBytes(report),
        platform::text::format("File: %s\r\nCrc: %08lX\r\nAddress: %lX %lX\r\n", report.c_str(), sum, lo, hi))
        << name;
  }
}

TEST(SRecordFileTest, FailuresLeaveNoImage) {
  suite::testing::TempFolder dir("kvxtty-srec");
  std::string info;
  EXPECT_EQ(ConvertSRecordFile(dir / "missing.abs", dir / "a.bin", info), FileResult::kNotOpened);
  EXPECT_EQ(ConvertSRecordFile(data("checksum_off_by_one.abs"), dir / "b.bin", info),
            FileResult::kConvertNotFilled);
  // Two records 16 MB apart would need an image beyond any controller's memory.
  const std::string huge = dir.put("huge.abs", "S30800000000010203F1\r\nS30801000000010203F0\r\n");
  EXPECT_EQ(ConvertSRecordFile(huge, dir / "e.bin", info), FileResult::kNoMemoryForImage);
  EXPECT_FALSE(std::filesystem::exists(dir / "e.bin"));
  const std::string noData = dir.put("empty.abs", "S804000000FB\r\n");
  EXPECT_EQ(ConvertSRecordFile(noData, dir / "f.bin", info), FileResult::kConvertNotFilled);
}

TEST(SRecordFileTest, FileChecksumOfTheImageOrOfTheRawBytes) {
  suite::testing::TempFolder dir("kvxtty-srec");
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
  EXPECT_EQ(hi, 2u);
  EXPECT_EQ(FileChecksum(dir / "none", ChecksumKind::RawBytes, text, lo, hi), FileResult::kNotOpened);
}

}  // namespace
}  // namespace kvxtty
