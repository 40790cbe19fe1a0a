// Decoding BMP, JPEG and PICT fixtures of 3 x 2 pixels: red, green, blue over
// white, black, grey.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/picture/Picture.h"
#include "platform/picture/PictureType.h"
#include "platform/testing/FileBytes.h"

namespace platform::picture {
namespace {

// The directory of the fixtures, passed in as a macro by the build.
const std::string kData = SUITE_TEST_DATA_DIR;
using Pixel = std::array<int, 3>;
// Row by row from the top, so pixel i is at x = i % 3, y = i / 3.
const Pixel kExpected[6] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                            {255, 255, 255}, {0, 0, 0},   {128, 128, 128}};

// Does not check x and y; the caller must have confirmed the size of the image.
Pixel at(const RgbImage& img, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
  return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

TEST(PictureTest, FixturesDecodeToTheirPixels) {
  struct Case {
    const char* file;
    // Largest difference allowed per channel. JPEG is lossy and needs some; the other formats must
    // match exactly.
    int tolerance;
  } const cases[] = {{"rgb_3x2_24bit.bmp", 0},    {"rgb_3x2_top_down.bmp", 0},
                     {"palette_3x2_8bit.bmp", 0}, {"colour_count_beyond_table.bmp", 0},
                     {"rgb_3x2.jpg", 4},          {"direct_bits_3x2.pict", 0},
                     {"pack_bits_3x2.pict", 0}};
  for (const Case& c : cases) {
    RgbImage img;
    const DecodeResult r = decodePicture(suite::testing::readBytes(kData + "/" + c.file), img);
    // These are ASSERTs because at would index outside rgb if the decode failed or the size were
    // wrong.
    ASSERT_TRUE(r.ok) << c.file << ": " << r.error;
    ASSERT_EQ(img.width, 3) << c.file;
    ASSERT_EQ(img.height, 2) << c.file;
    for (int i = 0; i < 6; ++i) {
      const Pixel p = at(img, i % 3, i / 3);
      for (int k = 0; k < 3; ++k)
        EXPECT_LE(std::abs(p[k] - kExpected[i][k]), c.tolerance) << c.file << " pixel " << i;
    }
  }
}

TEST(PictureTest, BrokenPicturesFailWithoutReadingPastTheirBytes) {
  struct Case {
    std::string name, bytes;
    int code;
  };
  const std::string bmp = suite::testing::readBytes(kData + "/rgb_3x2_24bit.bmp");
  const std::string jpg = suite::testing::readBytes(kData + "/rgb_3x2.jpg");
  // The cut files come from good fixtures, so the missing bytes are what makes them fail. The
  // 20-byte BMP ends inside its information header, while the one short by 5 bytes passes the
  // header and fails the check on its pixels. The GIF is recognised by type but has no decoder,
  // hence kUnknownType.
  const Case cases[] = {
      {"unsupported PICT opcode", suite::testing::readBytes(kData + "/unsupported_opcode.pict"),
       DecodeCode::kMalformed},
      {"PICT pixels past the end", suite::testing::readBytes(kData + "/truncated_pixels.pict"),
       DecodeCode::kMalformed},
      {"BMP cut in its pixels", bmp.substr(0, bmp.size() - 5), DecodeCode::kMalformed},
      {"BMP header only", bmp.substr(0, 20), DecodeCode::kMalformed},
      {"JPEG cut short", jpg.substr(0, 40), DecodeCode::kMalformed},
      {"GIF", "GIF89a" + std::string(20, '\0'), DecodeCode::kUnknownType},
  };
  for (const Case& c : cases) {
    RgbImage img;
    const DecodeResult r = decodePicture(c.bytes, img);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.code, c.code) << c.name;
  }
}

TEST(PictureTest, TypesAreRecognisedByTheirFirstBytes) {
  auto type = [](const std::string& b) {
    return detectPictureType(reinterpret_cast<const unsigned char*>(b.data()), b.size());
  };
  // Exactly kPictMinBytes long, so that one byte less, tested below, is no longer a PICT.
  std::string pict(541, '\0');
  // The length is given because the literal starts with a zero byte, which would otherwise end it
  // at once.
  pict.replace(522, 4, "\x00\x11\x02\xFF", 4);
  EXPECT_EQ(type(pict), PictureType::Pict);
  EXPECT_EQ(type(pict.substr(0, 540)), PictureType::Unknown);
  // The version 1 mark counts as PICT here, although decodePict refuses such a picture.
  pict.replace(522, 4, "\x11\x01\x01\x00", 4);
  EXPECT_EQ(type(pict), PictureType::Pict);
  // The bare signature is enough: only PICT asks for a minimum size beyond it.
  EXPECT_EQ(type("BM"), PictureType::Bmp);
  EXPECT_EQ(type("B"), PictureType::Unknown);
  EXPECT_EQ(type("GIF8"), PictureType::Gif);
  EXPECT_EQ(type("\xFF\xD8\xFF"), PictureType::Jpeg);
  EXPECT_EQ(type("\xFF\xD8"), PictureType::Unknown);
}

}  // namespace
}  // namespace platform::picture
