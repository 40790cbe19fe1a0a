#include "viewer/core/ParadoxWriter.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "viewer/core/Kurven.h"
#include "viewer/core/TableExport.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

void putLe(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void appendNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out.append(kParadoxNumberSize, '\0');
    return;
  }
  std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Header layout (little-endian): record size at 0x00, header size 0x02,
// file type 0x04 (2: table without key), block size in KiB 0x05, records
// 0x06, blocks in use 0x0A, blocks of the file 0x0C, first block 0x0E, last
// block 0x10, field count 0x21, file version 0x39 (3: 3.0), the field list
// (type, size) from 0x58, then the pointer slots, the table name (79
// bytes), the field names (each ended by 0) and the sort order's name.
std::string header(const std::vector<std::string>& names, int records, int blocks) {
  const auto fields = static_cast<std::uint32_t>(names.size());
  std::string h(kParadoxHeaderSize, '\0');
  putLe(h, 0x00, fields * kParadoxNumberSize, 2);
  putLe(h, 0x02, kParadoxHeaderSize, 2);
  h[0x04] = 2;
  h[0x05] = static_cast<char>(kParadoxBlockSize / 1024);
  putLe(h, 0x06, static_cast<std::uint32_t>(records), 4);
  putLe(h, 0x0A, static_cast<std::uint32_t>(blocks), 2);
  putLe(h, 0x0C, static_cast<std::uint32_t>(blocks), 2);
  putLe(h, 0x0E, blocks > 0 ? 1 : 0, 2);
  putLe(h, 0x10, static_cast<std::uint32_t>(blocks), 2);
  putLe(h, 0x21, fields, 2);
  h[0x39] = 3;
  std::size_t at = kParadoxFieldListOffset;
  for (std::size_t i = 0; i < names.size(); ++i, at += 2) {
    h[at] = kParadoxNumberType;
    h[at + 1] = static_cast<char>(kParadoxNumberSize);
  }
  at += 4 + 4 * names.size() + kParadoxTableNameSize;  // pointer slots, table name
  std::string tail;
  for (const auto& name : names) tail += name + '\0';
  tail += "ascii";
  tail += '\0';
  if (at + tail.size() > h.size()) return {};
  h.replace(at, tail.size(), tail);
  return h;
}

}  // namespace

int WriteParadoxTable(TKurven& kurven, const std::vector<std::string>& fieldNames,
                      const platform::fs::ByteSink& sink) {
  const auto names = ShortFieldNames(fieldNames, kParadoxFieldNameChars);
  const std::size_t recordSize = names.size() * kParadoxNumberSize;
  const std::size_t perBlock = (kParadoxBlockSize - kParadoxBlockHeaderSize) / recordSize;
  if (perBlock == 0) return 1;  // more fields than a block holds
  const int records = kurven.Werteanzahl();
  const int blocks = static_cast<int>((static_cast<std::size_t>(records) + perBlock - 1) / perBlock);
  const std::string head = header(names, records, blocks);
  if (head.empty() || blocks > 0xFFFF) return 1;
  if (const int err = sink(head)) return err;
  std::string block;
  for (int b = 0; b < blocks; ++b) {
    const int first = b * static_cast<int>(perBlock);
    const int count = std::min(static_cast<int>(perBlock), records - first);
    block.assign(kParadoxBlockHeaderSize, '\0');
    putLe(block, 0, b + 1 < blocks ? static_cast<std::uint32_t>(b + 2) : 0, 2);
    putLe(block, 2, static_cast<std::uint32_t>(b), 2);
    putLe(block, 4, static_cast<std::uint32_t>((count - 1) * static_cast<int>(recordSize)), 2);
    for (int j = first; j < first + count; ++j) {
      appendNumber(block, j * kurven.Zeitabstand());
      for (int c = 0; c < kurven.Anzahl(); ++c) appendNumber(block, kurven.Kurve(c)->Anzeigewert(j));
    }
    block.resize(kParadoxBlockSize, '\0');
    if (const int err = sink(block)) return err;
  }
  return 0;
}

}  // namespace viewer
