/*
 * Turns a block's descriptions into display text and a table's blocks into Profibus identifier
 * bytes. ObjectListItems makes the items that BlockObjectList joins for the table's text field.
 * BuildProfibusIdentifiers passes one write position through the transmit and then the receive
 * blocks, so the order of its calls fixes the order of the bytes.
 */
#include "fieldbus/core/BusParamLists.h"

#include <cstring>

#include "platform/text/Text.h"

namespace fieldbus {

namespace {

// Identifier of an entry by its length: consistent, word-structured data of
// one to four words; other lengths keep their position at 0.
std::uint8_t identifierOf(std::uint8_t length, std::uint8_t base) {
  // With base 0xD0 a length of 6 gives 0xD2; a length of 3 gives 0 but still takes up a byte.
  switch (length) {
    case 2:
      return base;
    case 4:
      return static_cast<std::uint8_t>(base + 1);
    case 6:
      return static_cast<std::uint8_t>(base + 2);
    case 8:
      return static_cast<std::uint8_t>(base + 3);
    default:
      return 0;
  }
}

constexpr std::uint8_t kTransmitIdBase = 0xD0;
constexpr std::uint8_t kReceiveIdBase = 0xE0;
constexpr std::size_t kIdBytes = sizeof(BusTabelle::profibusIds);

void appendIdentifiers(const BusBlock* blocks, std::uint8_t inUse, std::uint8_t base, std::size_t& n,
                       std::uint8_t* ids) {
  // Both counts are bytes of the table, so each loop is also held to the size of its array.
  for (std::size_t i = 0; i < inUse && i < kBusBlocks; ++i) {
    const BusBlock& b = blocks[i];
    for (std::size_t k = 0; k < b.entryCount && k < kBusEntries; ++k) {
      // Two bytes after the identifiers take the data lengths.
      if (n + 2 >= kIdBytes) return;
      ids[n++] = identifierOf(b.entries[k].length, base);
    }
  }
}

}  // namespace

BusParamRefList CopyBusParamRefList(const BusParamRefList& refs) { return refs; }
BusParamDescList CopyBusParamDescList(const BusParamDescList& descs) { return descs; }

std::string AxisSuffix(std::int8_t axis) {
  if (axis < 0) return {};
  return platform::text::format("  (.%1.1d)", static_cast<int>(axis));
}

std::vector<std::string> ObjectListItems(const BusParamDescList& descs) {
  std::vector<std::string> items;
  items.reserve(descs.size());
  for (const BusParamDesc& d : descs) items.push_back(d.displayName.value_or("") + AxisSuffix(d.axis));
  return items;
}

std::string BlockObjectList(const BusParamDescList& descs) {
  std::string list;
  for (const std::string& item : ObjectListItems(descs)) {
    // The list keeps whole items: one that would not fit with its ';' ends it.
    if (list.size() + item.size() + 1 > kListTextRoom) break;
    // Two items "A" and "B" on axis 1 end as "A,B  (.1);". The last comma is overwritten, so the
    // one extra byte in the room check covers either sign.
    list += item;
    list += ',';
  }
  if (!list.empty()) list.back() = ';';
  return list;
}

void BuildProfibusIdentifiers(BusTabelle& t) {
  t.profibusIdCount = 0;
  std::memset(t.profibusIds, 0, sizeof t.profibusIds);
  std::size_t n = 0;
  appendIdentifiers(t.txBlocks, t.txBlocksInUse, kTransmitIdBase, n, t.profibusIds);
  appendIdentifiers(t.rxBlocks, t.rxBlocksInUse, kReceiveIdBase, n, t.profibusIds);
  t.profibusIdCount = static_cast<std::uint8_t>(n);
  // appendIdentifiers stops while two bytes are left, so n + 1 is at most the last index.
  t.profibusIds[n] = t.txDataLength;
  t.profibusIds[n + 1] = t.rxDataLength;
}

}  // namespace fieldbus
