// BMP files: the 14-byte file header, then a 12-byte core header or an
// information header of 40 bytes or more (V4 and V5 headers are information
// headers with more fields), an optional colour table and the rows, bottom
// up unless the height is negative, each padded to 4 bytes. Uncompressed
// pixels of 1, 4, 8, 16, 24 and 32 bits and bit-field masks are read.

#include <algorithm>
#include <array>
#include <bit>

#include "platform/picture/ByteView.h"
#include "platform/picture/Picture.h"

namespace platform::picture {

namespace {
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

// Filled by readHeader, with defaultMasks adding the masks that the file leaves out. Width and
// height are 64-bit so that their product, taken before the kMaxPixels check, cannot overflow
// whatever 32-bit values the file holds.
struct BmpInfo {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colours = 0;
  std::size_t paletteAt = 0;
  std::size_t entrySize = 4;
  std::array<std::uint32_t, 3> masks{};
};

// Moves the masked field down to bit 0 and scales it so that its largest value becomes 255. With
// mask 0x7C00 the shift is 10 and max is 31, so a field of 16 gives 16 * 255 / 31 = 131. A zero
// mask is answered first, as it would lead to a division by zero.
int channel(std::uint32_t v, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return static_cast<int>(((v & mask) >> shift) * 255 / max);
}

bool readHeader(const ByteView& v, BmpInfo& info) {
  const std::uint32_t headerSize = v.le32(kFileHeader);
  // A header size that could not be read comes back as 0 and is refused here with the other sizes
  // below 40.
  if (!v.has(kFileHeader, headerSize) || (headerSize != kCoreHeader && headerSize < kInfoHeader))
    return false;
  info.paletteAt = kFileHeader + headerSize;
  if (headerSize == kCoreHeader) {
    info.width = v.le16(kFileHeader + 4);
    info.height = v.le16(kFileHeader + 6);
    info.bits = v.le16(kFileHeader + 10);
    info.entrySize = 3;
    return true;
  }
  info.width = static_cast<std::int32_t>(v.le32(kFileHeader + 4));
  const auto h = static_cast<std::int32_t>(v.le32(kFileHeader + 8));
  info.topDown = h < 0;
  // Widened before the sign is changed, because the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  info.height = h < 0 ? -static_cast<std::int64_t>(h) : h;
  info.bits = v.le16(kFileHeader + 14);
  info.compression = v.le32(kFileHeader + 16);
  info.colours = v.le32(kFileHeader + 32);
  if (info.compression == kBitFields) {
    // The masks follow a 40-byte header and sit inside larger ones.
    for (std::size_t i = 0; i < 3; ++i) info.masks[i] = v.le32(kFileHeader + kInfoHeader + 4 * i);
    // The three masks push the colour table back, from offset 54 to 66.
    if (headerSize == kInfoHeader) info.paletteAt += 12;
  }
  return true;
}

// Gives 16-bit pixels five bits a channel and 32-bit pixels eight. Masks read from the file stay
// as they are, and the other depths never look at the masks.
void defaultMasks(BmpInfo& info) {
  if (info.compression == kBitFields) return;
  if (info.bits == 16) info.masks = {0x7C00, 0x03E0, 0x001F};
  if (info.bits == 32) info.masks = {0xFF0000, 0x00FF00, 0x0000FF};
}

// Returns the raw pixel: a table index up to 8 bits, else the packed colour. Within a byte the
// leftmost pixel has the highest bits: at 4 bits, x = 3 starts at bit 12, so byte 1 is shifted by
// 4 - 4 = 0 and its low half is taken.
std::uint32_t pixelValue(const ByteView& v, std::size_t row, std::int64_t x, int bits) {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
  switch (bits) {
    case 1:
      return v.u8(row + bit / 8) >> (7 - bit % 8) & 1;
    case 4:
      return v.u8(row + bit / 8) >> (4 - bit % 8) & 0xF;
    case 8:
      return v.u8(row + bit / 8);
    case 16:
      return v.le16(row + bit / 8);
    case 24:
      // Reads one byte more than the pixel has and masks it off. After the last pixel of a file
      // that byte reads as 0.
      return v.le32(row + bit / 8) & 0xFFFFFF;
    default:
      return v.le32(row + bit / 8);
  }
}

// Colour-table entries of an indexed BMP, read only within the bytes before the pixels.
std::uint32_t tableEntries(const BmpInfo& info, std::size_t pixelsAt) {
  if (info.bits > 8) return 0;
  // A count of 0 stands for the full table, 256 entries at 8 bits.
  const std::uint32_t entries = info.colours ? info.colours : 1u << info.bits;
  // A count larger than the table is cut to what fits: with the table at 54, pixels at 66 and
  // 4-byte entries, the room is 3.
  const std::size_t room = pixelsAt > info.paletteAt ? (pixelsAt - info.paletteAt) / info.entrySize : 0;
  return static_cast<std::uint32_t>(std::min<std::size_t>(entries, room));
}

void readPixels(const ByteView& v, const BmpInfo& info, std::size_t pixelsAt, std::size_t stride,
                RgbImage& out) {
  const std::uint32_t entries = tableEntries(info, pixelsAt);
  for (int y = 0; y < out.height; ++y) {
    // In a bottom-up file of 2 rows, picture row 0 is file row 1.
    const std::int64_t fileRow = info.topDown ? y : info.height - 1 - y;
    const std::size_t row = pixelsAt + static_cast<std::size_t>(fileRow) * stride;
    for (int x = 0; x < out.width; ++x) {
      const std::uint32_t p = pixelValue(v, row, x, info.bits);
      if (info.bits <= 8) {
        if (p >= entries) continue;  // outside the table: left black
        const std::size_t e = info.paletteAt + p * info.entrySize;
        // Entries are stored blue, green, red, hence the falling offsets.
        out.set(x, y, v.u8(e + 2), v.u8(e + 1), v.u8(e));
      } else if (info.bits == 24) {
        out.set(x, y, p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
      } else {
        out.set(x, y, static_cast<std::uint8_t>(channel(p, info.masks[0])),
                static_cast<std::uint8_t>(channel(p, info.masks[1])),
                static_cast<std::uint8_t>(channel(p, info.masks[2])));
      }
    }
  }
}
}  // namespace

DecodeResult decodeBmp(const std::string& bytes, RgbImage& out) {
  const ByteView v(bytes);
  BmpInfo info;
  if (!readHeader(v, info)) return decodeFailure(DecodeCode::kMalformed, "bad BMP header");
  if (info.compression != kRgb && info.compression != kBitFields)
    return decodeFailure(DecodeCode::kUnsupported, "compressed BMP");
  if (info.bits != 1 && info.bits != 4 && info.bits != 8 && info.bits != 16 && info.bits != 24 &&
      info.bits != 32)
    return decodeFailure(DecodeCode::kUnsupported, "BMP bit count " + std::to_string(info.bits));
  if (info.width <= 0 || info.height <= 0) return decodeFailure(DecodeCode::kMalformed, "empty BMP");
  // Both sides are known to be positive here, and the limit also keeps the stride and the pixel
  // byte count below small enough to compute.
  if (info.width * info.height > kMaxPixels) return decodeFailure(DecodeCode::kTooLarge, "BMP too large");
  defaultMasks(info);
  // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, 12 bytes.
  const std::size_t stride = static_cast<std::size_t>((info.width * info.bits + 31) / 32 * 4);
  const std::size_t pixelsAt = v.le32(10);
  // Checked before the resize, so a short file fails without pixels being allocated for it, and
  // readPixels can rely on the rows being there.
  if (!v.has(pixelsAt, stride * static_cast<std::size_t>(info.height)))
    return decodeFailure(DecodeCode::kMalformed, "BMP shorter than its pixels");
  out.resize(static_cast<int>(info.width), static_cast<int>(info.height));
  readPixels(v, info, pixelsAt, stride, out);
  return DecodeResult{true, 0, {}};
}

}  // namespace platform::picture
