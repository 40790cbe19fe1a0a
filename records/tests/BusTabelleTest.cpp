/*
 * Checks the conversion between the bus table and the controller's byte image in both directions.
 * Fixed offsets and byte values pin the layout, a random image checks that nothing is lost on the
 * way, and the remaining cases cover the computed CANopen total, images without a table and the
 * list of swapped fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "records/BusTabelle.h"

namespace fieldbus {
namespace {

TEST(BusTabelle, MultiByteFieldsAreBigEndianAtTheirOffsets) {
  BusTabelle t;
  t.headerLength = kBusHeaderLength;
  t.formatCode = kBusFormatCode;
  t.busType = kBusProfibus;
  t.rxBlocks[1].blockMode = 0x01020304;
  t.rxBlocks[1].blockWord = 0xA1B2;
  t.txBlocks[3].entries[2].objectNumber = 0x1234;
  t.txBlocks[3].entries[2].objectValue = 0xCAFEBABE;
  t.txBlocks[3].entries[2].axis = -1;
  std::strcpy(t.busName, "Bus A");
  std::strcpy(t.txLists[3], "Drehzahl;");
  const BusImage image = ToControllerImage(t);

  const auto at = [&](std::size_t pos, std::initializer_list<int> bytes) {
    std::size_t i = pos;
    for (int b : bytes) EXPECT_EQ(image[i++], b) << "offset " << i - 1;
  };
  // 0x02F4 is 756, the header length.
  at(0, {0x00, 0x00, 0x02, 0xF4});
  at(4, {0x01, 0x00, 2});
  // Receive block 1 starts at 84 + 84; its word lies 6 bytes in and its mode follows at 8.
  at(84 + 84 + 6, {0xA1, 0xB2, 0x01, 0x02, 0x03, 0x04});
  // The transmit blocks start at 84 + 4 * 84 = 420. Within a block, 12 bytes precede the entries
  // of 18 bytes each, which puts this entry at 720.
  const std::size_t entry = 420 + 3 * 84 + 12 + 2 * 18;
  at(entry, {0x12, 0x34});
  at(entry + 4, {0xCA, 0xFE, 0xBA, 0xBE, 0xFF});
  // Six bytes, so the terminating zero is compared too.
  EXPECT_EQ(std::memcmp(image.data() + 756, "Bus A", 6), 0);
  EXPECT_EQ(std::memcmp(image.data() + 756 + 1216 + 3 * 256, "Drehzahl;", 10), 0);
}

TEST(BusTabelle, AnyImageOfAnotherBusSurvivesTheRoundTrip) {
  // A fixed seed gives the same image on each run.
  std::mt19937 random(7);
  BusImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  image[0] = 0;  // not the "no table" marker
  // With the CANopen type, byte 10 would be recomputed and the images could differ.
  image[6] = kBusProfibus;
  bool complete = false;
  const BusTabelle t = FromControllerImage(image, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(ToControllerImage(t), image);
}

TEST(BusTabelle, CanOpenBlockTotalIsFilledInBothDirections) {
  BusTabelle t;
  t.headerLength = kBusHeaderLength;
  t.busType = kBusCanOpen;
  t.rxBlocksInUse = 2;
  t.txBlocksInUse = 3;
  t.canBlockTotal = 9;
  BusImage image = ToControllerImage(t);
  // 2 + 3 replaces the 9 set above.
  EXPECT_EQ(image[10], 5);
  // A wrong total in the image must be replaced on reading as well.
  image[10] = 1;
  EXPECT_EQ(FromControllerImage(image).canBlockTotal, 5);

  t.busType = kBusProfibus;
  EXPECT_EQ(ToControllerImage(t)[10], 9);  // other buses keep the byte as it was
}

TEST(BusTabelle, NoTableMarkerAndShortImagesGiveAnEmptyTable) {
  BusImage image{};
  image.fill(0x55);
  image[0] = image[1] = image[2] = image[3] = 0xFF;
  bool complete = true;
  EXPECT_TRUE(FromControllerImage(image, &complete).IsEmpty());
  EXPECT_FALSE(complete);
  // These bytes begin with the valid length 756, so only the short size can make the table empty.
  const std::uint8_t shortImage[10] = {0, 0, 2, 0xF4};
  const BusTabelle t = FromControllerImage(shortImage, &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(ToControllerImage(t), BusImage{});
}

// The table of swapped fields is the table's own layout: filling exactly the
// multi-byte fields marks exactly the bytes it lists.
TEST(BusTabelle, SwappedFieldTableCoversExactlyTheMultiByteFields) {
  BusTabelle t;
  // The same byte in every position makes the result independent of byte order; only the places
  // matter.
  t.headerLength = 0xA1A1A1A1;
  t.formatCode = 0xA1A1;
  for (BusBlock* blocks : {t.rxBlocks, t.txBlocks}) {
    for (std::size_t j = 0; j < kBusBlocks; ++j) {
      blocks[j].blockWord = 0xA1A1;
      blocks[j].blockMode = 0xA1A1A1A1;
      for (BusEintrag& e : blocks[j].entries) {
        e.objectNumber = 0xA1A1;
        e.objectValue = 0xA1A1A1A1;
      }
    }
  }
  const BusImage image = ToControllerImage(t);
  BusImage expected{};
  for (const SwappedField& f : kSwappedFields) {
    ASSERT_TRUE(f.width == 2 || f.width == 4);
    for (std::size_t i = 0; i < f.width; ++i) expected[f.offset + i] = 0xA1;
  }
  // A field missing from the list leaves 0xA1 where zero is expected, and a surplus one the
  // reverse, so either fails.
  EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace fieldbus
