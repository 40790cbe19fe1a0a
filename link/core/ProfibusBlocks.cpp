/*
 * Lays out the master's command blocks, each built from a zeroed array and returned by value, so a
 * byte that no line sets goes out as zero. The functions share no state. Start, stop and unit
 * blocks begin with ServiceBlock, which sets the bytes common to them. The slave parameter block
 * chains its lists through PutList, and ParameterTelegram supplies the first of them.
 */
#include "link/core/ProfibusBlocks.h"

#include <algorithm>
#include <iterator>

#include "link/core/ProfibusConstants.h"

namespace ctrllink {

namespace pb = platform::profibus;

namespace {

constexpr std::uint8_t kServiceFlag = 1;  // byte 1 of every service block
constexpr std::uint8_t kBusRecordBlockMark = 0x42;
// The start command's fixed bytes.
constexpr std::uint8_t kStartFunction = 0x27;
constexpr std::uint8_t kStartLength = 16;
constexpr std::uint8_t kStartControl = 0x01;
constexpr std::uint8_t kStartTail[] = {0, 2, 0, 2};
constexpr std::size_t kStartControlAt = 16;
constexpr std::size_t kStartTailAt = 24;
constexpr std::uint8_t kStopControl = 0x21;

ProfibusBlock ServiceBlock(std::uint8_t subCode) {
  ProfibusBlock b{};
  b[pb::DpOffset::kCode] = pb::DpCommand::kService;
  b[1] = kServiceFlag;
  b[pb::DpOffset::kSubCode] = subCode;
  return b;
}

// Appends `bytes` behind their length + 2 (high byte first) at `at`.
void PutList(ProfibusBlock& b, std::size_t& at, const std::vector<std::uint8_t>& bytes) {
  // No room even for the length: nothing is written and `at` stays. Without this test the unsigned
  // b.size() - at - 2 below would wrap to a huge count.
  if (at + 2 > b.size()) return;
  const std::size_t length = std::min(bytes.size(), b.size() - at - 2);
  // The length counts its own two bytes: a 12-byte telegram gets 0, 14 and moves `at` on by 14,
  // and an empty list still gets 0, 2.
  b[at] = static_cast<std::uint8_t>((length + 2) >> 8);
  b[at + 1] = static_cast<std::uint8_t>(length + 2);
  std::copy_n(bytes.begin(), length, b.begin() + static_cast<std::ptrdiff_t>(at + 2));
  at += length + 2;
}

}  // namespace

ProfibusBlock BusParameterBlock(const std::vector<std::uint8_t>& record) {
  ProfibusBlock b{};
  b[pb::DpOffset::kCode] = pb::DpCommand::kBusParameters;
  b[7] = kBusRecordBlockMark;
  std::copy_n(record.begin(), std::min(record.size(), pb::kBusRecordBytes),
              b.begin() + pb::DpOffset::kBusRecord);
  return b;
}

ProfibusBlock ModeBlock(std::uint8_t mode) {
  ProfibusBlock b{};
  b[pb::DpOffset::kCode] = pb::DpCommand::kMode;
  b[pb::DpOffset::kMode] = mode;
  return b;
}

std::vector<std::uint8_t> ParameterTelegram(const ProfiSettings& s) {
  const std::uint32_t head[] = {s.stationStatus,      s.wdFact1,   s.wdFact1, s.minTsdr, s.identNumber >> 8,
                                s.identNumber & 0xFF, s.groupIdent};
  // Built byte by byte: GCC 12 at -O3 warns falsely (-Warray-bounds) about
  // inserting behind a vector made from a list.
  std::vector<std::uint8_t> t;
  t.reserve(std::size(head) + s.userPrmData.size());
  // The cast keeps the low 8 bits: ident number 0x1234 gives 0x12, 0x34, and bits above the 16th
  // are lost.
  for (const std::uint32_t value : head) t.push_back(static_cast<std::uint8_t>(value));
  for (const std::uint8_t value : s.userPrmData) t.push_back(value);
  return t;
}

ProfibusBlock SlaveParameterBlock(const ProfiSettings& s) {
  ProfibusBlock b{};
  b[pb::DpOffset::kCode] = pb::DpCommand::kSlaveParameters;
  b[pb::DpOffset::kStation] = s.SlaveStation();
  b[pb::DpOffset::kS1Flag] = static_cast<std::uint8_t>(s.s1Flag);
  b[pb::DpOffset::kSlaveType] = static_cast<std::uint8_t>(s.slaveType);
  // `at` runs through all four calls, so their order is the order in the block, each list starting
  // right behind the one before.
  std::size_t at = pb::DpOffset::kSlaveLists;
  PutList(b, at, ParameterTelegram(s));
  PutList(b, at, s.cfgData);
  PutList(b, at, s.addTab);
  PutList(b, at, s.slaveUserData);
  return b;
}

ProfibusBlock StartBlock(std::uint8_t station) {
  ProfibusBlock b = ServiceBlock(pb::DpService::kStart);
  b[pb::DpOffset::kStation] = station;
  b[kStartControlAt] = kStartFunction;
  b[kStartControlAt + 1] = kStartLength;
  b[kStartControlAt + 2] = kStartControl;
  std::copy(std::begin(kStartTail), std::end(kStartTail), b.begin() + kStartTailAt);
  return b;
}

ProfibusBlock StopBlock() {
  ProfibusBlock b = ServiceBlock(pb::DpService::kStop);
  b[pb::DpOffset::kServiceError] = kStopControl;
  return b;
}

// `unit` must hold three readable bytes, plus as many data bytes as its third byte names, up to
// 240.
ProfibusBlock UnitBlock(const std::uint8_t* unit) {
  const std::uint8_t length = unit[2];
  ProfibusBlock b = ServiceBlock(length == 0 ? pb::DpService::kRead : pb::DpService::kData);
  b[pb::DpOffset::kAddress] = unit[0];
  b[pb::DpOffset::kAddress + 1] = unit[1];
  if (length == 0) {
    b[pb::DpOffset::kLength] = pb::kReadRequestLength;
    return b;
  }
  // A length byte can name up to 255: with 250, only 240 bytes are copied and the block's length
  // says 240 as well.
  const std::size_t carried = std::min<std::size_t>(length, kProfibusUnitDataBytes);
  b[pb::DpOffset::kLength] = static_cast<std::uint8_t>(carried);
  std::copy_n(unit + kProfibusUnitHeadBytes, carried, b.begin() + pb::DpOffset::kData);
  return b;
}

}  // namespace ctrllink
