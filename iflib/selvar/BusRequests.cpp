/*
 * Builds the telegrams that send or fetch a named data block and decodes fetched replies into the
 * host's buffer. The four public functions share one scheme: a call with build 0 returns a size
 * and leaves the request alone, another value places the telegram. Outgoing data goes through
 * namedBlockText, which puts a 14-byte header before it. A fetch registers parseBusTable or
 * parseSyncRun as its reply parser, and both check the header with takeNamedBlock before writing a
 * result. The synchronous-run settings are also converted by syncBlock on the way out and
 * readSyncBlock on the way in, which must agree on the kSync offsets.
 */
#include "iflib/selvar/BusRequests.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

constexpr std::string_view kBusTableName = "BUS_TAB_";
constexpr std::string_view kSyncRunName = "GLF_EIN_";
// A zero byte, eight name characters, another zero byte and a four-byte data length: 1 + 8 + 1 +
// 4. Both names above have to stay eight characters long, because the length is read back at the
// fixed offset 10.
constexpr std::size_t kNamedHeaderBytes = 14;
// The size formula of BustabelleSendenS with no data: 14 / 7 * 8 + 15 = 31.
constexpr std::uint32_t kFetchBuildSize = 31;
// The same formula for the 764-byte block: (764 + 14) / 7 gives 111 in whole numbers, and 111 * 8
// + 15 = 903. It has to change together with kSyncBlockBytes.
constexpr std::uint32_t kSyncSendBuildSize = 903;
constexpr std::uint32_t kBusSendTimeoutMs = 20000;

// The synchronous-run block.
constexpr std::size_t kSyncBlockBytes = 764;
constexpr std::uint32_t kSyncVersion = 256;
constexpr std::size_t kSyncRateAt = 6;
constexpr std::size_t kSyncRoleAt = 37;
constexpr std::size_t kSyncMasterAt = 40;
constexpr std::size_t kSyncCountAt = 43;
constexpr std::size_t kSyncModeAt = 44;
constexpr std::size_t kSyncAddressesAt = 52;
constexpr std::size_t kSyncNamesAt = 56;
// Four slots from offset 56 end at 56 + 4 * 32 = 184, exactly where the master name begins.
constexpr std::size_t kSyncNameStride = 32;
constexpr std::size_t kSyncMasterNameAt = 184;
constexpr std::size_t kSyncMaskAt = 236;
constexpr std::size_t kSyncPairAt = 263;
constexpr std::size_t kSyncPairModeAt = 270;
constexpr std::size_t kSyncNameChars = 30;
constexpr std::size_t kSyncSlots = 4;
constexpr int kSecondAxisOffset = 32;  // a second axis answers on its controller's address + 32
constexpr int kSyncAddressLimit = 64;
// The position in this list is the code that goes into the block, so the order must not change.
constexpr int kSyncBitRates[] = {10, 20, 50, 125, 250, 500, 800, 1000};  // kbit/s by code

std::string namedBlockText(std::string_view head, std::string_view name, std::string_view data) {
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8(0);
  w.bytes(name);
  w.u8(0);
  w.u32(static_cast<std::uint32_t>(data.size()));
  w.bytes(data);
  return armouredText(head, std::move(payload));
}

// The data of a fetched named block; `code` unless it is the named block.
int takeNamedBlock(std::string_view text, std::string_view name, int notArmoured, int notBlock,
                   std::vector<std::uint8_t>& payload, std::uint32_t& length) {
  if (!decodeArmouredReply(text, payload)) return notArmoured;
  // The size test comes first, which keeps the name comparison and the length read below inside
  // the payload.
  if (payload.size() < kNamedHeaderBytes || payload[0] != 0 ||
      std::string_view(reinterpret_cast<const char*>(payload.data()) + 1, name.size()) != name)
    return notBlock;
  // This is the length the header states; parseBusTable compares it with the bytes received before
  // it copies.
  length = codec::getBigEndian(payload.data() + 10, 4);
  return ProtoResult::kOk;
}

// Returns 1 on every path; the outcome itself goes to the host through `code`.
int parseBusTable(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::vector<std::uint8_t> payload;
  std::uint32_t length = 0;
  *code = takeNamedBlock(text, kBusTableName, ProtoResult::kBusTableNotArmoured,
                         ProtoResult::kNotBusTableBlock, payload, length);
  if (*code != ProtoResult::kOk) return 1;
  std::uint32_t size = 0;
  void* out = h.resultBuffer(size);
  // The subtraction in the second test cannot wrap, because takeNamedBlock has already refused
  // payloads shorter than the header.
  if (length > size || out == nullptr)
    *code = ProtoResult::kBusTableTooLarge;
  else if (length > payload.size() - kNamedHeaderBytes)
    *code = ProtoResult::kBusTableNotArmoured;
  else
    std::memcpy(out, payload.data() + kNamedHeaderBytes, length);
  return 1;
}

// strnlen stops at the end of the slot, so a name that fills it without a terminator is still read
// within bounds.
std::string nameOf(const char* slot, std::size_t bytes) { return std::string(slot, strnlen(slot, bytes)); }

void putName(std::vector<std::uint8_t>& block, std::size_t at, const char* name, std::size_t bytes) {
  const std::string n = nameOf(name, bytes).substr(0, kSyncNameChars);
  std::memcpy(block.data() + at, n.data(), n.size());
}

// Clearing the slot and copying at most bytes - 1 characters keeps the host's string terminated.
void takeName(const std::uint8_t* from, char* slot, std::size_t bytes) {
  const std::size_t n = strnlen(reinterpret_cast<const char*>(from), kSyncNameChars);
  std::memset(slot, 0, bytes);
  std::memcpy(slot, from, std::min(n, bytes - 1));
}

// Builds the controller block; the last failing check in the order 167,
// 168, 170, 169, 171 decides the result.
int syncBlock(const GleichlaufDaten& g, int own, std::vector<std::uint8_t>& block) {
  // The zero fill matters: putName copies no terminator, and fields skipped below stay 0.
  block.assign(kSyncBlockBytes, 0);
  int code = ProtoResult::kOk;
  std::uint32_t mask[2] = {0, 0};
  const int count = std::clamp(g.anzahlAdresse, 0, static_cast<int>(kSyncSlots));
  bool masterListed = false;
  for (int i = 0; i < count; ++i) {
    const int n = g.adressen[i];
    block[kSyncAddressesAt + i] = static_cast<std::uint8_t>(n);
    // The master is entered as bit 0 whatever its address, and it skips the range check. The
    // others use their own number: address 5 sets bit 5 of the first word, 35 sets bit 3 of the
    // second.
    if (n == g.masterAdresse) {
      mask[0] |= 1;
      masterListed = true;
      continue;
    }
    // Without this test a negative or large address would index past the two mask words.
    if (n < 0 || n >= kSyncAddressLimit) {
      code = ProtoResult::kSyncAddressTooHigh;
      continue;
    }
    mask[n / 32] |= 1u << (n % 32);
  }
  if (!masterListed) code = ProtoResult::kSyncMasterMissing;
  const bool modeOk = g.modus == 1 || g.modus == 2;
  if (!modeOk) code = ProtoResult::kSyncBadMode;
  const std::uint8_t mode = modeOk ? static_cast<std::uint8_t>(g.modus) : 0;
  const int* own_it = std::find(g.adressen, g.adressen + count, own);
  if (own_it == g.adressen + count) {
    code = ProtoResult::kSyncOwnAddressMissing;
  } else {
    block[kSyncRoleAt] = own == g.masterAdresse ? 1 : 2;
    block[kSyncModeAt] = mode;
    // Looks just at the entry directly after the own address: with own address 5 the pair is
    // recognised if 37 follows at once, not if it stands elsewhere in the list.
    if (own_it + 1 < g.adressen + count && *(own_it + 1) == own + kSecondAxisOffset) {
      block[kSyncPairAt] = 2;
      block[kSyncPairModeAt] = mode;
    }
  }
  const int participants = std::clamp(g.anzahlTeilnehmer, 0, static_cast<int>(kSyncSlots));
  for (int j = 0; j < participants; ++j)
    putName(block, kSyncNamesAt + kSyncNameStride * j, g.teilnehmer[j], sizeof g.teilnehmer[j]);
  putName(block, kSyncMasterNameAt, g.master, sizeof g.master);
  codec::putBigEndian(static_cast<std::uint32_t>(g.masterAdresse), 2, block.data() + kSyncMasterAt);
  block[kSyncCountAt] = static_cast<std::uint8_t>(count);
  codec::putBigEndian(static_cast<std::uint32_t>(g.version), 2, block.data() + 4);
  codec::putBigEndian(kSyncBlockBytes, 4, block.data());
  codec::putBigEndian(mask[0], 4, block.data() + kSyncMaskAt);
  codec::putBigEndian(mask[1], 4, block.data() + kSyncMaskAt + 4);
  // The index found is the code, for example 500 kbit/s becomes 5.
  const int* rate = std::find(std::begin(kSyncBitRates), std::end(kSyncBitRates), g.baudrate);
  if (rate == std::end(kSyncBitRates))
    code = ProtoResult::kSyncBadBaudRate;
  else
    block[kSyncRateAt] = static_cast<std::uint8_t>(rate - std::begin(kSyncBitRates));
  return code;
}

// Needs at least 764 readable bytes at `d` and a freshly initialised record; parseSyncRun ensures
// both.
void readSyncBlock(const std::uint8_t* d, GleichlaufDaten& g) {
  g.maxAnzahlAchsen = static_cast<std::int32_t>(kSyncSlots);
  g.version = static_cast<std::int32_t>(kSyncVersion);
  // The record holds four addresses; a longer list is cut.
  g.anzahlAdresse = std::min<std::int32_t>(d[kSyncCountAt], static_cast<std::int32_t>(kSyncSlots));
  for (int i = 0; i < g.anzahlAdresse; ++i) g.adressen[i] = d[kSyncAddressesAt + i];
  g.masterAdresse = static_cast<std::int32_t>(codec::getBigEndian(d + kSyncMasterAt, 2));
  takeName(d + kSyncMasterNameAt, g.master, sizeof g.master);
  g.anzahlTeilnehmer = 0;
  // The participant count is not taken from a field; the first empty name ends the list, and later
  // slots are ignored.
  for (std::size_t j = 0; j < kSyncSlots && d[kSyncNamesAt + kSyncNameStride * j] != 0; ++j) {
    takeName(d + kSyncNamesAt + kSyncNameStride * j, g.teilnehmer[j], sizeof g.teilnehmer[j]);
    ++g.anzahlTeilnehmer;
  }
  // An unknown mode or rate code leaves the record's initial value in place instead of failing the
  // fetch.
  if (d[kSyncModeAt] == 1 || d[kSyncModeAt] == 2) g.modus = d[kSyncModeAt];
  if (d[kSyncRateAt] < std::size(kSyncBitRates)) g.baudrate = kSyncBitRates[d[kSyncRateAt]];
}

int parseSyncRun(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::vector<std::uint8_t> payload;
  std::uint32_t length = 0;
  *code = takeNamedBlock(text, kSyncRunName, ProtoResult::kSyncReplyNotArmoured, ProtoResult::kNotSyncBlock,
                         payload, length);
  if (*code != ProtoResult::kOk) return 1;
  std::uint32_t size = 0;
  auto* out = static_cast<GleichlaufDaten*>(h.resultBuffer(size));
  const std::uint8_t* d = payload.data() + kNamedHeaderBytes;
  const std::size_t have = payload.size() - kNamedHeaderBytes;
  // Six bytes are the minimum for the block's own length and version, which are read next.
  if (out == nullptr || size < sizeof(GleichlaufDaten) || have < 6) {
    *code = ProtoResult::kSyncBlockUnsupported;
    return 1;
  }
  const std::uint32_t ownLength = codec::getBigEndian(d, 4);
  const std::uint32_t version = codec::getBigEndian(d + 4, 2);
  // The block is converted only if its own length, its version and the bytes received all fit; the
  // fixed offsets hold for this layout alone.
  if (ownLength == kSyncBlockBytes && version == kSyncVersion && have >= kSyncBlockBytes) {
    *out = GleichlaufDaten{};
    readSyncBlock(d, *out);
  } else if (ownLength == 0 && version == 0) {
    *out = GleichlaufDaten{};  // no synchronous run configured
  } else {
    *code = ProtoResult::kSyncBlockUnsupported;
  }
  return 1;
}

int buildNamedFetch(ProtoRequest* request, int build, std::string_view name, ProtoReplyParser parser) {
  if (build == 0) return static_cast<int>(kFetchBuildSize);
  placeTelegram(request, 0, namedBlockText("DA3", name, {}),
                {ProtoFlag::kReplyExpected, kDefaultTimeoutMs, parser});
  return ProtoResult::kOk;
}

}  // namespace

int BustabelleSendenS(const std::uint8_t* table, int length, int waitOption, ProtoRequest* request,
                      int build) {
  // A null table or a negative length counts as no data, so the telegram then carries the header
  // alone.
  const std::size_t n = table == nullptr ? 0 : static_cast<std::size_t>(std::max(length, 0));
  // For 100 data bytes this is 114 / 7 = 16, then 16 * 8 + 15 = 143.
  if (build == 0) return static_cast<int>((n + kNamedHeaderBytes) / 7 * 8 + 15);
  const std::string_view data(reinterpret_cast<const char*>(table), n);
  const std::uint8_t flags =
      waitOption == 1 ? (ProtoFlag::kWaitAfterFinalAck | ProtoFlag::kWaitAfterNakReason) : 0;
  placeTelegram(request, 0, namedBlockText("da3", kBusTableName, data), {flags, kBusSendTimeoutMs});
  // The telegram has been placed although the result is not kOk; callers must not take this code
  // for a failed build.
  return ProtoResult::kWarnBusTableSend;
}

int BustabelleHolenS(ProtoRequest* request, int build) {
  return buildNamedFetch(request, build, kBusTableName, &parseBusTable);
}

int GleichlaufEinstellungenSendenS(const GleichlaufDaten& group, int ownAddress, ProtoRequest* request,
                                   int build) {
  if (build == 0) return static_cast<int>(kSyncSendBuildSize);
  std::vector<std::uint8_t> block;
  const int code = syncBlock(group, ownAddress, block);
  // Settings are checked in this pass, not in the size query, and a failing check leaves the
  // request untouched.
  if (code != ProtoResult::kOk) return code;
  const std::string_view data(reinterpret_cast<const char*>(block.data()), block.size());
  placeTelegram(request, 0, namedBlockText("da3", kSyncRunName, data), {0, kDefaultTimeoutMs});
  return ProtoResult::kOk;
}

int GleichlaufEinstellungenHolenS(ProtoRequest* request, int build) {
  return buildNamedFetch(request, build, kSyncRunName, &parseSyncRun);
}

}  // namespace iflib::selvar
