/*
 * Converts a bus table to and from the fixed byte image exchanged with the controller. A writer
 * and a reader each move one position through the image, so the order and width of the calls are
 * the layout itself. Both directions must therefore name the same fields in the same order, and a
 * change to one needs the same change in the other. The CANopen block total is derived again in
 * both directions.
 */
#include "records/BusTabelle.h"

#include <cstring>

namespace fieldbus {

namespace {

// These offsets do not steer the conversion; they only feed the static asserts at the end.
constexpr std::size_t kRxBlocksAt = kBlockImageAt;
constexpr std::size_t kTxBlocksAt = 420;
constexpr std::size_t kBlockBytes = kBlockImageBytes;
constexpr std::size_t kEntriesAt = kEntryImageAt;
constexpr std::size_t kEntryBytes = kEntryImageBytes;

// Writes and reads the image sequentially, multi-byte numbers big-endian.
class ImageWriter {
 public:
  explicit ImageWriter(BusImage& image) : image_(image) {}
  void u8(std::uint8_t v) { image_[pos_++] = v; }
  void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
  void u16(std::uint16_t v) {
    // High byte first: 0x1234 goes out as 0x12, then 0x34.
    u8(static_cast<std::uint8_t>(v >> 8));
    u8(static_cast<std::uint8_t>(v));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v >> 16));
    u16(static_cast<std::uint16_t>(v));
  }
  void bytes(const void* src, std::size_t n) {
    std::memcpy(image_.data() + pos_, src, n);
    pos_ += n;
  }
  std::size_t pos() const { return pos_; }

 private:
  BusImage& image_;
  std::size_t pos_ = 0;
};

class ImageReader {
 public:
  explicit ImageReader(std::span<const std::uint8_t> image) : image_(image) {}
  // Does not check the end of the span, so FromControllerImage compares the size before it creates
  // a reader.
  std::uint8_t u8() { return image_[pos_++]; }
  std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
  std::uint16_t u16() {
    // Read in a statement of its own, because the operands of | have no fixed order of evaluation
    // and the two bytes could otherwise be swapped.
    const std::uint16_t hi = u8();
    return static_cast<std::uint16_t>((hi << 8) | u8());
  }
  std::uint32_t u32() {
    const std::uint32_t hi = u16();
    return (hi << 16) | u16();
  }
  void bytes(void* dst, std::size_t n) {
    std::memcpy(dst, image_.data() + pos_, n);
    pos_ += n;
  }

 private:
  std::span<const std::uint8_t> image_;
  std::size_t pos_ = 0;
};

void writeBlock(ImageWriter& w, const BusBlock& b) {
  w.u8(b.transmissionType);
  w.u8(b.receiveMarker);
  w.u8(b.dataLength);
  w.u8(b.entryCount);
  w.bytes(b.reserved, sizeof b.reserved);
  w.u16(b.blockWord);
  w.u32(b.blockMode);
  // Writes the whole entry array whatever entryCount says, so a block keeps its size and what
  // follows keeps its place.
  for (const BusEintrag& e : b.entries) {
    w.u16(e.objectNumber);
    w.i8(e.optionValue);
    w.u8(e.length);
    w.u32(e.objectValue);
    w.i8(e.axis);
    w.bytes(e.reserved, sizeof e.reserved);
  }
}

// Mirrors writeBlock call for call; one differing width would shift every later field.
void readBlock(ImageReader& r, BusBlock& b) {
  b.transmissionType = r.u8();
  b.receiveMarker = r.u8();
  b.dataLength = r.u8();
  b.entryCount = r.u8();
  r.bytes(b.reserved, sizeof b.reserved);
  b.blockWord = r.u16();
  b.blockMode = r.u32();
  for (BusEintrag& e : b.entries) {
    e.objectNumber = r.u16();
    e.optionValue = r.i8();
    e.length = r.u8();
    e.objectValue = r.u32();
    e.axis = r.i8();
    r.bytes(e.reserved, sizeof e.reserved);
  }
}

// For CANopen the total follows from the two counts in use, so 2 receive and 3 transmit blocks
// give 5. Other bus types keep the stored value.
std::uint8_t canBlockTotal(const BusTabelle& t) {
  if (t.busType != kBusCanOpen) return t.canBlockTotal;
  return static_cast<std::uint8_t>(t.rxBlocksInUse + t.txBlocksInUse);
}

}  // namespace

BusImage ToControllerImage(const BusTabelle& t) {
  BusImage image{};
  ImageWriter w(image);
  w.u32(t.headerLength);
  w.u16(t.formatCode);
  w.u8(t.busType);
  w.u8(t.interbusVariant);
  w.u8(t.rxBlocksInUse);
  w.u8(t.txBlocksInUse);
  w.u8(canBlockTotal(t));
  w.u8(t.canEventTxBlocks);
  w.u8(t.rxDataLength);
  w.u8(t.txDataLength);
  w.u8(t.profibusIdCount);
  w.bytes(t.profibusIds, sizeof t.profibusIds);
  for (const BusBlock& b : t.rxBlocks) writeBlock(w, b);
  for (const BusBlock& b : t.txBlocks) writeBlock(w, b);
  w.bytes(t.busName, sizeof t.busName);
  w.bytes(t.texts, sizeof t.texts);
  w.bytes(t.rxLists, sizeof t.rxLists);
  w.bytes(t.txLists, sizeof t.txLists);
  return image;
}

BusTabelle FromControllerImage(std::span<const std::uint8_t> image, bool* complete) {
  BusTabelle t;
  // The size is tested first, so a short image is never indexed. Four leading 0xFF bytes, a header
  // length of 0xFFFFFFFF, count as no table. Bytes beyond the table size are ignored.
  const bool whole = image.size() >= kBusTableBytes &&
                     !(image[0] == 0xFF && image[1] == 0xFF && image[2] == 0xFF && image[3] == 0xFF);
  // Lets the caller tell a default table from one that was read; null is allowed if that does not
  // matter.
  if (complete != nullptr) *complete = whole;
  if (!whole) return t;
  ImageReader r(image);
  t.headerLength = r.u32();
  t.formatCode = r.u16();
  t.busType = r.u8();
  t.interbusVariant = r.u8();
  t.rxBlocksInUse = r.u8();
  t.txBlocksInUse = r.u8();
  t.canBlockTotal = r.u8();
  t.canEventTxBlocks = r.u8();
  t.rxDataLength = r.u8();
  t.txDataLength = r.u8();
  t.profibusIdCount = r.u8();
  r.bytes(t.profibusIds, sizeof t.profibusIds);
  for (BusBlock& b : t.rxBlocks) readBlock(r, b);
  for (BusBlock& b : t.txBlocks) readBlock(r, b);
  r.bytes(t.busName, sizeof t.busName);
  r.bytes(t.texts, sizeof t.texts);
  r.bytes(t.rxLists, sizeof t.rxLists);
  r.bytes(t.txLists, sizeof t.txLists);
  // Replaces the total just read, and has to wait until the bus type and both counts are filled
  // in.
  t.canBlockTotal = canBlockTotal(t);
  return t;
}

// The receive blocks must end exactly where the transmit blocks begin, and those where the header
// ends. Changing one size or offset alone stops the build instead of shifting fields unnoticed.
static_assert(kRxBlocksAt + kBusBlocks * kBlockBytes == kTxBlocksAt);
static_assert(kTxBlocksAt + kBusBlocks * kBlockBytes == kBusHeaderBytes);
static_assert(kEntriesAt + kBusEntries * kEntryBytes == kBlockBytes);
static_assert(6 * kBusTextChars + 2 * kBusBlocks * kBusListChars == kBusTextBytes);

}  // namespace fieldbus
