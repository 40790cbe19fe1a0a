#pragma once
// The fieldbus process-data table: a header with four receive and four
// transmit blocks of up to four mapped objects each, and a text part. In
// memory its numbers are host numbers; in the file and on the controller it
// is a 2996-byte image whose multi-byte fields are big-endian. The image is
// read and written field by field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fieldbus {

inline constexpr std::size_t kBusTableBytes = 2996;
inline constexpr std::size_t kBusHeaderBytes = 756;
inline constexpr std::size_t kBusTextBytes = 2240;
inline constexpr std::uint32_t kBusHeaderLength = 756;  // header length of a defined table
inline constexpr std::uint16_t kBusFormatCode = 256;
// First four image bytes of a controller (or file) that holds no table.
inline constexpr std::uint32_t kNoBusTable = 0xFFFFFFFF;
inline constexpr std::size_t kBusBlocks = 4;
inline constexpr std::size_t kBusEntries = 4;
inline constexpr std::size_t kBusTextChars = 32;
inline constexpr std::size_t kBusListChars = 256;
// Characters of a block list's text, without its closing zero.
inline constexpr std::size_t kListTextRoom = kBusListChars - 1;

enum BusTyp : std::uint8_t { kBusNone = 0, kBusCanOpen = 1, kBusProfibus = 2, kBusInterbus = 4 };

}  // namespace fieldbus

// One mapped object (18 bytes in the image).
struct BusEintrag {
  std::uint16_t objectNumber = 0;
  std::int8_t optionValue = 0;  // -1: the object has no options
  std::uint8_t length = 0;      // bytes
  std::uint32_t objectValue = 0;
  std::int8_t axis = 0;           // -1: none
  std::uint8_t reserved[9] = {};  // kept as read
};

// One receive or transmit block (84 bytes in the image).
struct BusBlock {
  std::uint8_t transmissionType = 0;
  std::uint8_t receiveMarker = 0;
  std::uint8_t dataLength = 0;
  std::uint8_t entryCount = 0;
  std::uint8_t reserved[2] = {};
  std::uint16_t blockWord = 0;
  std::uint32_t blockMode = 0;
  BusEintrag entries[fieldbus::kBusEntries];
};

struct BusTabelle {
  // Header.
  std::uint32_t headerLength = 0;  // 0: no table defined
  std::uint16_t formatCode = 0;
  std::uint8_t busType = 0;
  std::uint8_t interbusVariant = 0;
  std::uint8_t rxBlocksInUse = 0;
  std::uint8_t txBlocksInUse = 0;
  std::uint8_t canBlockTotal = 0;
  std::uint8_t canEventTxBlocks = 0;
  std::uint8_t rxDataLength = 0;
  std::uint8_t txDataLength = 0;
  std::uint8_t profibusIdCount = 0;
  std::uint8_t profibusIds[69] = {};  // header bytes 15..83
  BusBlock rxBlocks[fieldbus::kBusBlocks];
  BusBlock txBlocks[fieldbus::kBusBlocks];
  // Text part: zero-terminated Windows-1252 texts.
  char busName[fieldbus::kBusTextChars] = {};
  char texts[5][fieldbus::kBusTextChars] = {};  // descriptive texts 2 to 6
  char rxLists[fieldbus::kBusBlocks][fieldbus::kBusListChars] = {};
  char txLists[fieldbus::kBusBlocks][fieldbus::kBusListChars] = {};

  bool IsEmpty() const { return headerLength == 0; }
};

namespace fieldbus {

using BusImage = std::array<std::uint8_t, kBusTableBytes>;

// The header's multi-byte fields, which the image holds big-endian: the
// header length (u32 at 0), the format code (u16 at 4), and in each of the
// eight blocks (84 bytes from 84) the u16 at 6 and the u32 at 8 and in each
// of its four entries (18 bytes from block offset 12) the u16 at 0 and the
// u32 at 4. Every other byte of the table is a single byte.
struct SwappedField {
  std::size_t offset;
  std::size_t width;  // 2 or 4
};
inline constexpr std::size_t kBlockImageAt = 84;
inline constexpr std::size_t kBlockImageBytes = 84;
inline constexpr std::size_t kEntryImageAt = 12;
inline constexpr std::size_t kEntryImageBytes = 18;
inline constexpr std::size_t kSwappedFieldCount = 2 + 2 * kBusBlocks * (2 + 2 * kBusEntries);

constexpr std::array<SwappedField, kSwappedFieldCount> SwappedFields() {
  std::array<SwappedField, kSwappedFieldCount> fields{};
  std::size_t n = 0;
  fields[n++] = {0, 4};
  fields[n++] = {4, 2};
  for (std::size_t j = 0; j < 2 * kBusBlocks; ++j) {
    const std::size_t block = kBlockImageAt + j * kBlockImageBytes;
    fields[n++] = {block + 6, 2};
    fields[n++] = {block + 8, 4};
    for (std::size_t k = 0; k < kBusEntries; ++k) {
      const std::size_t entry = block + kEntryImageAt + k * kEntryImageBytes;
      fields[n++] = {entry + 0, 2};
      fields[n++] = {entry + 4, 4};
    }
  }
  return fields;
}
inline constexpr std::array<SwappedField, kSwappedFieldCount> kSwappedFields = SwappedFields();

// The controller image of a table. A CANopen table gets its block total
// (byte 10) from the blocks in use, as every conversion does.
BusImage ToControllerImage(const BusTabelle& table);

// The table of a controller image. An image starting with kNoBusTable, or
// shorter than a table, gives an empty table (all zero); `complete` tells
// the two cases apart from a real table.
BusTabelle FromControllerImage(std::span<const std::uint8_t> image, bool* complete = nullptr);

}  // namespace fieldbus
