// Picture buffers and DIBs: file statuses, archive records, colour tables.

#include <gtest/gtest.h>

#include "masks/core/Archive.h"
#include "masks/core/CDib.h"
#include "masks/core/CImageBuf.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "platform/testing/TempFolder.h"

namespace masks::testing {
namespace {

TEST(ImageBufTest, ReadingAFileSetsItsStatus) {
  suite::testing::TempFolder dir("masks-picture");
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is missing
    bool exists;
    int status;
  } const cases[] = {
      {"missing", "", false, 1},
      {"empty", "", true, 3},
      {"gif", "GIF89a" + std::string(10, '\0'), true, 4},
      {"text", "hello", true, 4},
      {"largest bmp", "BM" + std::string(kMaxPictureBytes - 2, '\0'), true, 0},
      {"one byte too many", "BM" + std::string(kMaxPictureBytes - 1, '\0'), true, 5},
      {"jpeg", "\xFF\xD8\xFF\xE0", true, 0},
  };
  // The largest accepted file has exactly kMaxPictureBytes, with the two signature bytes counted
  // in; one byte more gives status 5.
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    if (c.exists) dir.put(c.name, c.bytes);
    CImageBuf buf;
    EXPECT_EQ(buf.ReadFile(path), c.status == 0) << c.name;
    EXPECT_EQ(buf.GetStatus(), c.status) << c.name;
    // The first read already reset the status, so a caller must take the value once and keep it.
    EXPECT_EQ(buf.GetStatus(), 0) << c.name << ": the status is read once";
    EXPECT_EQ(buf.IsValid(), c.status == 0) << c.name;
    EXPECT_EQ(buf.name(), c.name);
  }
}

TEST(ImageBufTest, RecordsRoundTripAndRefuseWhatTheyCannotHold) {
  CImageBuf a;
  a.setBytes("BM1234", "a.bmp");
  ArchiveWriter out;
  a.Serialize(out);
  // The record is a length byte, the 5-character name, four zero bytes, the size 6 with its low
  // byte first, and the data: 1+5+4+4+6 = 20. The literal is split after the length because the
  // "a" of the name would otherwise be read as a hex digit, and the explicit 20 keeps the zero
  // bytes.
  EXPECT_EQ(out.bytes(), std::string("\x05"
                                     "a.bmp\0\0\0\0\x06\0\0\0BM1234",
                                     20));
  ArchiveReader in(out.bytes());
  CImageBuf b;
  b.Serialize(in);
  EXPECT_EQ(b.bytes(), "BM1234");
  EXPECT_EQ(b.GetStatus(), 0);
  // Three bytes end inside the name. b still holds the earlier picture, so the failed read must
  // also empty it.
  ArchiveReader cut(std::string_view(out.bytes()).substr(0, 3));
  b.Serialize(cut);
  EXPECT_EQ(b.GetStatus(), 2);
  EXPECT_EQ(b.size(), 0u);
}

TEST(ImageBufTest, ErrorTextsByStatus) {
  RecordingSink sink;
  EXPECT_EQ(GetImageErrorText(1), "<16141>");
  EXPECT_EQ(GetImageErrorText(2), "<16142>");
  EXPECT_EQ(GetImageErrorText(3), "<16142>");
  EXPECT_EQ(GetImageErrorText(4), "<16143>");
  EXPECT_EQ(GetImageErrorText(5), "<16144>");
  EXPECT_EQ(GetImageErrorText(6), "");
}

// Makes a DIB with a 40-byte header. Table bytes count up from 0, so a colour read back shows
// which offsets it came from.
std::string infoDib(std::uint16_t bits, std::uint32_t used, std::size_t tableBytes) {
  std::string h(40, '\0');
  h[0] = 40;
  h[14] = static_cast<char>(bits);
  for (int i = 0; i < 4; ++i) h[32 + i] = static_cast<char>(used >> (8 * i));
  std::string table;
  for (std::size_t i = 0; i < tableBytes; ++i) table.push_back(static_cast<char>(i));
  return h + table;
}

TEST(DibTest, ColourCountsStayWithinTheBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  } const cases[] = {
      {"8 bit, full table", infoDib(8, 0, 1024), 256},
      {"4 bit", infoDib(4, 0, 64), 16},
      {"used colours", infoDib(8, 3, 12), 3},
      {"used colours beyond the bytes", infoDib(8, 100000, 8), 2},
      {"24 bit", infoDib(24, 0, 0), 0},
      {"core header", std::string("\x0C\0\0\0\x01\0\x01\0\x01\0\x01\0", 12) + "abcdef", 2},
      {"too short", "ab", 0},
  };
  // Colours claimed beyond the data are cut to whole entries: 100000 used colours with 8 bytes
  // give 8/4 = 2. A core header has 3-byte entries, so 6 bytes give 2.
  for (const Case& c : cases) {
    CDib dib;
    dib.SetBytes(c.bytes);
    EXPECT_EQ(dib.GetColorCount(), c.count) << c.name;
    EXPECT_EQ(dib.CreatePalette(), c.count > 0) << c.name;
  }
  CDib dib;
  dib.SetBytes(infoDib(1, 0, 8));
  ASSERT_TRUE(dib.CreatePalette());
  // Entry 1 starts at table byte 4, so its bytes are 4, 5 and 6.
  EXPECT_EQ(dib.palette()->at(1), (CDib::PaletteEntry{6, 5, 4}));  // blue, green, red in the table
}

TEST(DibTest, RecordsRoundTrip) {
  CDib dib;
  dib.SetBytes(infoDib(1, 0, 8));
  dib.SetPaletteOnLoad(true);
  ArchiveWriter out;
  dib.Serialize(out);
  ArchiveReader in(out.bytes());
  CDib back;
  // Set before Serialize, so that loading makes the palette as well.
  back.SetPaletteOnLoad(true);
  back.Serialize(in);
  EXPECT_EQ(back.bytes(), dib.bytes());
  EXPECT_NE(back.palette(), nullptr);
  // Four zero bytes are a record of size 0, which gives the same status as an empty file.
  const std::string zero(4, '\0');
  ArchiveReader empty(zero);
  back.Serialize(empty);
  EXPECT_EQ(back.GetStatus(), 3);
}

}  // namespace
}  // namespace masks::testing
