// Macintosh PICT version 2: a 512-byte file header, the 2-byte picture size,
// the frame (top, left, bottom, right as big-endian 16-bit values), then
// 2-byte opcodes whose data is padded to an even length. The raster opcodes
// PackBitsRect/Rgn (0x98/0x99, indexed pixels with a colour table, or a
// 1-bit bitmap) and DirectBitsRect/Rgn (0x9A/0x9B, 16- or 32-bit pixels) are
// drawn; state opcodes of known length are skipped; any other opcode, and
// version 1 pictures, fail the decode.

#include <array>

#include "platform/picture/ByteView.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureType.h"

namespace platform::picture {

namespace {
// Behind the 512-byte header and the 2-byte size.
constexpr std::size_t kFrameAt = 514;
// Bytes of the pixel map that remain once its row bytes and bounds have been passed.
constexpr std::size_t kPixMapFields = 36;

// Right and bottom lie just outside the rectangle. Corners in the wrong order give a negative
// width or height, which ends the pixel loops at once and which decodePict refuses for the frame.
struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

Rect readRect(const ByteView& v, std::size_t at) {
  // The cast through 16 bits keeps the sign: 0xFFFF is -1, not 65535.
  auto s = [&](std::size_t o) { return static_cast<int>(static_cast<std::int16_t>(v.be16(at + o))); };
  return Rect{s(0), s(2), s(4), s(6)};
}

// Data length of the state opcodes we skip; -1 for any other.
int fixedLength(std::uint16_t op) {
  static constexpr std::array<std::pair<std::uint16_t, int>, 24> kLengths{{
      {0x0000, 0}, {0x0002, 8}, {0x0003, 2}, {0x0004, 1}, {0x0005, 2}, {0x0006, 4}, {0x0007, 4}, {0x0008, 2},
      {0x0009, 8}, {0x000A, 8}, {0x000B, 4}, {0x000C, 4}, {0x000D, 2}, {0x000E, 4}, {0x000F, 4}, {0x0010, 8},
      {0x0011, 2}, {0x001A, 6}, {0x001B, 6}, {0x001C, 0}, {0x001D, 6}, {0x001E, 0}, {0x001F, 6}, {0x00A0, 2},
  }};
  for (const auto& [code, length] : kLengths)
    if (code == op) return length;
  if (op == 0x0C00) return 24;
  return -1;
}

// Walks the opcodes and draws the rasters into out_. The helpers take pos by reference and leave
// it behind the data they consumed, which is how run finds the next opcode. Errors travel up as
// text, with an empty string for success. The view and the image are only referenced and must
// outlive the reader.
class PictReader {
 public:
  PictReader(const ByteView& v, RgbImage& out, const Rect& frame) : v_(v), out_(out), frame_(frame) {}
  // Runs the opcodes from pos; empty on success, else what failed.
  std::string run(std::size_t pos);

 private:
  bool unpack(std::size_t& pos, std::size_t rowBytes, std::size_t unit, std::vector<std::uint8_t>& row);
  std::string indexed(std::size_t& pos, bool region);
  std::string direct(std::size_t& pos, bool region);
  bool skipRegion(std::size_t& pos);
  void place(const Rect& bounds, const Rect& src, const Rect& dst, int x, int y, std::uint8_t r,
             std::uint8_t g, std::uint8_t b);

  const ByteView& v_;
  RgbImage& out_;
  Rect frame_;
};

// Steps over a region by its length word, which counts its own two bytes, so a value under 2
// cannot be right.
bool PictReader::skipRegion(std::size_t& pos) {
  const std::size_t size = v_.be16(pos);
  if (size < 2 || !v_.has(pos, size)) return false;
  pos += size;
  return true;
}

// One row: raw when rowBytes < 8, else a byte count and PackBits runs of
// unit-byte items.
bool PictReader::unpack(std::size_t& pos, std::size_t rowBytes, std::size_t unit,
                        std::vector<std::uint8_t>& row) {
  // Zeroed first, so a row whose runs end early is filled up with zeros.
  row.assign(rowBytes, 0);
  if (rowBytes < 8) {
    if (!v_.has(pos, rowBytes)) return false;
    for (std::size_t i = 0; i < rowBytes; ++i) row[i] = v_.u8(pos + i);
    pos += rowBytes;
    return true;
  }
  // Longer rows carry a two-byte count, shorter ones a single byte.
  const std::size_t count = rowBytes > 250 ? v_.be16(pos) : v_.u8(pos);
  pos += rowBytes > 250 ? 2 : 1;
  if (!v_.has(pos, count)) return false;
  const std::size_t end = pos + count;
  std::size_t out = 0;
  while (pos < end) {
    const std::uint8_t flag = v_.u8(pos++);
    if (flag < 128) {
      // A flag below 128 copies flag + 1 items: with 2-byte units, flag 2 copies 6 bytes. Bytes
      // that do not fit the row are read past but not stored.
      for (std::size_t i = 0; i < (flag + 1u) * unit && pos < end; ++i, ++pos)
        if (out < rowBytes) row[out++] = v_.u8(pos);
    } else if (flag > 128) {
      // A flag above 128 repeats the next item 257 - flag times, so 254 gives three copies. The
      // flag 128 itself matches neither branch and does nothing.
      for (int n = 0; n < 257 - flag; ++n)
        for (std::size_t i = 0; i < unit; ++i)
          if (out < rowBytes) row[out++] = v_.u8(pos + i);
      pos += unit;
    }
  }
  // A repeat run at the very end can step beyond the counted bytes; the next row starts after the
  // count in any case.
  pos = end;
  return true;
}

void PictReader::place(const Rect& bounds, const Rect& src, const Rect& dst, int x, int y, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b) {
  const int bx = bounds.left + x;
  const int by = bounds.top + y;
  if (bx < src.left || bx >= src.right || by < src.top || by >= src.bottom) return;
  out_.set(dst.left + bx - src.left - frame_.left, dst.top + by - src.top - frame_.top, r, g, b);
}

std::string PictReader::indexed(std::size_t& pos, bool region) {
  const std::uint16_t rb = v_.be16(pos);
  // The top bit tells a pixel map from a 1-bit bitmap; the mask below takes the two flag bits off
  // the row length.
  const bool pixmap = rb & 0x8000;
  const std::size_t rowBytes = rb & 0x3FFF;
  const Rect bounds = readRect(v_, pos + 2);
  pos += 10;
  int bits = 1;
  // A bitmap has no table of its own: 0 is white and 1 is black.
  std::vector<std::array<std::uint8_t, 3>> table = {{255, 255, 255}, {0, 0, 0}};
  if (pixmap) {
    bits = v_.be16(pos + 18);
    pos += kPixMapFields;
    const std::uint16_t flags = v_.be16(pos + 4);
    // The file stores the last index, not the count, hence the + 1.
    const std::size_t entries = v_.be16(pos + 6) + 1u;
    pos += 8;
    if (!v_.has(pos, entries * 8)) return "colour table beyond the picture";
    // Indices that the table does not mention stay black.
    table.assign(256, {0, 0, 0});
    for (std::size_t i = 0; i < entries; ++i) {
      const std::size_t e = pos + 8 * i;
      // With the top flag set, entries count by their position and their own index field is
      // ignored.
      const std::size_t index = (flags & 0x8000) ? i : v_.be16(e);
      // Components are 16-bit big-endian, so the byte at the even offset is the high one.
      if (index < table.size()) table[index] = {v_.u8(e + 2), v_.u8(e + 4), v_.u8(e + 6)};
    }
    pos += entries * 8;
  }
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return "unsupported pixel size";
  const Rect src = readRect(v_, pos), dst = readRect(v_, pos + 8);
  // Two 8-byte rectangles and the 2-byte transfer mode.
  pos += 18;
  if (region && !skipRegion(pos)) return "bad mask region";
  std::vector<std::uint8_t> row;
  for (int y = 0; y < bounds.height(); ++y) {
    if (!unpack(pos, rowBytes, 1, row)) return "pixel data beyond the picture";
    // The second condition stops at the row's bytes when bounds claims more pixels than they hold.
    for (int x = 0; x < bounds.width() && static_cast<std::size_t>(x * bits / 8) < rowBytes; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      // The leftmost pixel is in the high bits: at 2 bits, x = 5 starts at bit 10, so byte 1 is
      // shifted right by 8 - 2 - 2 = 4.
      const unsigned p = row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
      if (p < table.size()) place(bounds, src, dst, x, y, table[p][0], table[p][1], table[p][2]);
    }
  }
  return {};
}

std::string PictReader::direct(std::size_t& pos, bool region) {
  // Only the direct opcodes have this field; indexed starts at the row bytes.
  pos += 4;  // base address
  const std::size_t rowBytes = v_.be16(pos) & 0x3FFF;
  const Rect bounds = readRect(v_, pos + 2);
  pos += 10;
  const int packType = v_.be16(pos + 2);
  const int bits = v_.be16(pos + 18);
  const int components = v_.be16(pos + 20);
  pos += kPixMapFields;
  const Rect src = readRect(v_, pos), dst = readRect(v_, pos + 8);
  pos += 18;
  if (region && !skipRegion(pos)) return "bad mask region";
  if (bits != 16 && bits != 32) return "unsupported pixel size";
  const int w = bounds.width();
  std::vector<std::uint8_t> row;
  for (int y = 0; y < bounds.height(); ++y) {
    if (bits == 16) {
      if (!unpack(pos, rowBytes, packType == 3 || packType == 0 ? 2 : 1, row))
        return "pixel data beyond the picture";
      for (int x = 0; x < w && static_cast<std::size_t>(2 * x + 1) < row.size(); ++x) {
        const unsigned p = row[2 * x] << 8 | row[2 * x + 1];
        // Five bits a channel, red highest, scaled so that 31 becomes 255. The top bit is not
        // used.
        place(bounds, src, dst, x, y, static_cast<std::uint8_t>((p >> 10 & 31) * 255 / 31),
              static_cast<std::uint8_t>((p >> 5 & 31) * 255 / 31),
              static_cast<std::uint8_t>((p & 31) * 255 / 31));
      }
      continue;
    }
    if (packType == 1 || rowBytes < 8) {
      if (!unpack(pos, rowBytes, 1, row)) return "pixel data beyond the picture";
      for (int x = 0; x < w && static_cast<std::size_t>(4 * x + 3) < row.size(); ++x)
        place(bounds, src, dst, x, y, row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
      continue;
    }
    const std::size_t planes = packType == 2 ? 3 : static_cast<std::size_t>(components);
    if (planes != 3 && planes != 4) return "unsupported component count";
    if (packType == 2) {
      if (!v_.has(pos, 3u * w)) return "pixel data beyond the picture";
      for (int x = 0; x < w; ++x)
        place(bounds, src, dst, x, y, v_.u8(pos + 3 * x), v_.u8(pos + 3 * x + 1), v_.u8(pos + 3 * x + 2));
      pos += 3u * w;
      continue;
    }
    if (!unpack(pos, planes * w, 1, row)) return "pixel data beyond the picture";
    const std::size_t first = planes == 4 ? w : 0;  // alpha plane first
    for (int x = 0; x < w; ++x)
      place(bounds, src, dst, x, y, row[first + x], row[first + w + x], row[first + 2 * w + x]);
  }
  return {};
}

// Succeeds only at the end opcode 0x00FF. A skip that leads past the last byte ends the loop
// instead, so a damaged length turns into the error at the bottom.
std::string PictReader::run(std::size_t pos) {
  while (v_.has(pos, 2)) {
    const std::uint16_t op = v_.be16(pos);
    pos += 2;
    std::string error;
    if (op == 0x00FF) return {};
    if (op == 0x0098 || op == 0x0099) {
      error = indexed(pos, op == 0x0099);
    } else if (op == 0x009A || op == 0x009B) {
      error = direct(pos, op == 0x009B);
    } else if (op == 0x0001) {
      if (!skipRegion(pos)) error = "bad clip region";
    } else if (op == 0x00A1) {
      // A comment with data: a 2-byte kind, a 2-byte length, then that many bytes.
      pos += 4u + v_.be16(pos + 2);
    } else if (const int length = fixedLength(op); length >= 0) {
      pos += static_cast<std::size_t>(length);
    } else {
      return "unsupported opcode " + std::to_string(op);
    }
    if (!error.empty()) return error;
    // Opcodes start at even offsets. The first is at 526, so the parity of pos itself tells
    // whether a pad byte follows: one byte of data at 528 ends at 529, and the next opcode is at
    // 530.
    pos += pos & 1;
  }
  return "picture ends without its end opcode";
}
}  // namespace

DecodeResult decodePict(const std::string& bytes, RgbImage& out) {
  const ByteView v(bytes);
  if (v.size() < kPictMinBytes) return decodeFailure(DecodeCode::kMalformed, "PICT too short");
  // detectPictureType accepts version 1 as PICT too, so such files get here and are refused with
  // their own message.
  if (v.be16(kPictOpcodeOffset) != 0x0011 || v.be16(kPictOpcodeOffset + 2) != 0x02FF)
    return decodeFailure(DecodeCode::kUnsupported, "PICT version 1");
  const Rect frame = readRect(v, kFrameAt);
  if (frame.width() <= 0 || frame.height() <= 0)
    return decodeFailure(DecodeCode::kMalformed, "empty PICT frame");
  // Widened first: sides of up to 65535 multiply beyond the range of int.
  if (static_cast<std::int64_t>(frame.width()) * frame.height() > kMaxPixels)
    return decodeFailure(DecodeCode::kTooLarge, "PICT too large");
  out.resize(frame.width(), frame.height());
  // The page is white where no raster draws, while resize leaves it black.
  std::fill(out.rgb.begin(), out.rgb.end(), 255);
  PictReader reader(v, out, frame);
  const std::string error = reader.run(kPictOpcodeOffset + 4);
  // Everything run reports becomes kMalformed, an unsupported opcode included. Rows drawn before
  // the error stay in out.
  if (!error.empty()) return decodeFailure(DecodeCode::kMalformed, error);
  return DecodeResult{true, 0, {}};
}

}  // namespace platform::picture
