/*
 * Builds the telegrams that read and write controller parameters and I/O flags, and stores what
 * the replies bring. Called with build 0, a builder only returns a buffer size; otherwise it fills
 * the request. A list read puts two telegrams into one buffer: the full list, sent first, and a
 * short one for a list the controller already holds. parseValues moves the request to the short
 * telegram after a registering reply, and parseRegistered moves it back when the controller
 * reports no values. Both moves rely on the two lengths that placeListRead stored in the buffer,
 * so these parsers work only on a request it has built.
 */
#include "iflib/selvar/ParameterRequests.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

// Buffer of the list reads: the registration telegram first, the value
// telegram behind it; the request starts on the value telegram.
constexpr std::uint32_t kRegLengthAt = 0;
// The registration telegram has bytes 4 to 10, seven in all, before the value length begins at 11.
constexpr std::uint32_t kRegTelegramAt = 4;
constexpr std::uint32_t kValueLengthAt = 11;
constexpr std::uint32_t kValueTelegramAt = 15;
// Fits both single writes, since each has a payload of 14 bytes: 1 + 2 + 7 + 4 for a parameter,
// and the same total for a flag.
constexpr std::uint32_t kWriteBuildSize = 31;
constexpr std::uint32_t kFlagReadMinSize = 406;
constexpr std::uint32_t kOutputSwitchNumber = 62;  // flag word of the output switch state

// What differs between the two list reads; the parse functions and placeListRead are shared and
// take one of these.
struct ListVariant {
  char registration;  // '1' parameters, '2' I/O flags
  // Result code for a reply that cannot be decoded, and also for one whose values cannot be
  // stored.
  int notArmoured;
  ProtoReplyParser valueParser;
  ProtoReplyParser registeredParser;
};

// Seven bytes per entry: identifier 2, axis 1, number 4. Only the low 16 bits of the identifier
// are sent, and an axis of -1 goes out as 0xFF.
void putEntry(PayloadWriter& w, const AufzeichnungsKanalDef& e) {
  w.u16(e.identifier & 0xFFFF);
  w.u8(static_cast<std::uint8_t>(e.axis));
  w.u32(e.number);
}

// Flags are numbered from 1, with 32 to a word: 1 to 32 lie in word 0, 33 in word 1. Number 0 is
// taken as word 0 as well, so the subtraction cannot go below zero.
std::uint32_t flagWord(const AufzeichnungsKanalDef& e) { return e.number == 0 ? 0 : (e.number - 1) / 32; }

// Switches the request to the registration telegram or back to the value telegram.
void useTelegram(const HostLink& h, bool registration, ProtoReplyParser parser) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  h.services()->GetTelegram(h.host(), &buffer, &offset);
  if (registration)
    h.services()->SetTelegram(h.host(), loadWord(buffer, kRegLengthAt), kRegTelegramAt);
  else
    h.services()->SetTelegram(h.host(), loadWord(buffer, kValueLengthAt), kValueTelegramAt);
  // Parser and telegram have to change together, because a count of zero is handled only by the
  // parser for registered lists.
  h.services()->SetReplyParser(h.host(), parser);
}

// Stores the n values of a reply (bytes 1-2 the count, values from byte 3).
bool storeParameterValues(const HostLink& h, const std::vector<std::uint8_t>& payload) {
  std::uint32_t size = 0;
  auto* list = static_cast<KanalDefListe*>(h.resultBuffer(size));
  PayloadReader r(payload, 1);
  const std::size_t n = r.u16();
  // A count that differs from the list's length is no error: surplus values are ignored, and
  // elements without a value keep their old one.
  const std::size_t take = list == nullptr ? 0 : std::min(n, list->size());
  if (!r.ok() || !r.has(4 * take)) return false;
  for (std::size_t i = 0; i < take; ++i) {
    // Read before the null check, so that a null element still uses up its four bytes and the
    // later values stay with their own elements.
    const std::uint32_t raw = r.u32();
    if ((*list)[i] != nullptr) (*list)[i]->value = codec::controllerToFloat(raw);
  }
  return true;
}

// Copies the n flag words as received, at most as many as the result holds.
bool storeFlagWords(const HostLink& h, const std::vector<std::uint8_t>& payload) {
  std::uint32_t words = 0;
  auto* out = static_cast<std::uint8_t*>(h.resultBuffer(words));
  PayloadReader r(payload, 1);
  const std::size_t n = r.u16();
  // The result size counts 32-bit words here, not bytes, so it can be compared with n directly.
  const std::size_t take = out == nullptr ? 0 : std::min<std::size_t>(n, words);
  if (!r.ok() || !r.has(4 * take)) return false;
  std::memcpy(out, payload.data() + 3, 4 * take);
  return true;
}

// Handles the reply to the full list. Returning 1 ends the exchange with the result in code; the
// request may by then already be set to the short telegram for the next fetch.
int parseValues(const ListVariant& v, bool (*store)(const HostLink&, const std::vector<std::uint8_t>&),
                std::string_view text, const HostLink& h, int* code) {
  std::vector<std::uint8_t> payload;
  if (!decodeArmouredReply(text, payload) || payload.empty() || !store(h, payload)) {
    *code = v.notArmoured;
    return 1;
  }
  // The reply's first byte is compared with the registration digit. A list read without
  // registering was sent with '0' and stored a registration length of 0, so it has no short
  // telegram to switch to.
  if (payload[0] == static_cast<std::uint8_t>(v.registration))
    useTelegram(h, true, v.registeredParser);  // the controller holds the list now
  *code = ProtoResult::kOk;
  return 1;
}

// Handles the reply to the short telegram. It returns 0 to let the request go on with the full
// list, and 1 when it is finished.
int parseRegistered(const ListVariant& v, bool (*store)(const HostLink&, const std::vector<std::uint8_t>&),
                    std::string_view text, const HostLink& h, int* code) {
  std::vector<std::uint8_t> payload;
  // Three bytes are the least that hold the count in bytes 1-2, which is read directly below.
  if (!decodeArmouredReply(text, payload) || payload.size() < 3) {
    *code = v.notArmoured;
    return 1;
  }
  if (codec::getBigEndian(payload.data() + 1, 2) == 0) {
    // The controller forgot the list: send it in full at once, which registers it anew.
    useTelegram(h, false, v.valueParser);
    return 0;
  }
  *code = store(h, payload) ? ProtoResult::kOk : v.notArmoured;
  return 1;
}

// Declared ahead because the two variants hold pointers to these parsers, while the parsers
// themselves refer to the variants.
int parseParamValues(std::string_view, void*, const ProtoHostServices*, int*);
int parseParamRegistered(std::string_view, void*, const ProtoHostServices*, int*);
int parseFlagValues(std::string_view, void*, const ProtoHostServices*, int*);
int parseFlagRegistered(std::string_view, void*, const ProtoHostServices*, int*);

const ListVariant kParams{'1', ProtoResult::kParameterReplyNotArmoured, &parseParamValues,
                          &parseParamRegistered};
const ListVariant kFlags{'2', ProtoResult::kFlagReplyNotArmoured, &parseFlagValues, &parseFlagRegistered};

int parseParamValues(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseValues(kParams, &storeParameterValues, t, HostLink(host, s), code);
}
int parseParamRegistered(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseRegistered(kParams, &storeParameterValues, t, HostLink(host, s), code);
}
int parseFlagValues(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseValues(kFlags, &storeFlagWords, t, HostLink(host, s), code);
}
int parseFlagRegistered(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseRegistered(kFlags, &storeFlagWords, t, HostLink(host, s), code);
}

// Writes both telegrams of a list read into the buffer and fills the request.
void placeListRead(ProtoRequest* request, const ListVariant& v, bool registering,
                   const std::vector<std::uint8_t>& payload) {
  std::uint8_t* buffer = request->buffer;
  const char reg[3] = {'V', 'L', v.registration};
  // A length of 0 marks a read that does not register its list.
  storeWord(buffer, kRegLengthAt, registering ? frameAt(buffer, kRegTelegramAt, {reg, 3}) : 0);
  const std::string text = armouredText("VA3", payload);
  placeTelegram(request, kValueTelegramAt, text,
                {ProtoFlag::kReplyExpected, kDefaultTimeoutMs, v.valueParser});
  // Must follow placeTelegram, which sets telegramLength; useTelegram needs this copy to return to
  // the full list.
  storeWord(buffer, kValueLengthAt, request->telegramLength);
}

// Payload of a flag read: one entry per flag word of the list.
std::vector<std::uint8_t> flagReadPayload(const KanalDefListe& list, char mode) {
  // Several flags of one word need only one entry. Flags 1, 5 and 40 of the same identifier and
  // axis lie in words 0, 0 and 1 and give two entries.
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8(static_cast<std::uint8_t>(mode));
  w.u16(0);  // count, written last
  w.u16(kOutputSwitchNumber);
  w.u8(0);
  w.u32(0);
  // Starts at 1 for the output switch entry just written, which leads the payload whatever the
  // list holds.
  std::uint32_t count = 1;
  const AufzeichnungsKanalDef* previous = nullptr;
  std::int64_t lastWord = -1;
  for (const AufzeichnungsKanalDef* e : list) {
    if (e == nullptr) continue;
    if (previous == nullptr || (e->identifier & 0xFFFF) != (previous->identifier & 0xFFFF) ||
        e->axis != previous->axis)
      lastWord = -1;  // a new run
    previous = e;
    // Within a run only a higher word adds an entry, so the flags of a run must come in ascending
    // order: flag 3 after flag 40 adds nothing.
    if (static_cast<std::int64_t>(flagWord(*e)) <= lastWord) continue;
    lastWord = flagWord(*e);
    w.u16(e->identifier & 0xFFFF);
    w.u8(static_cast<std::uint8_t>(e->axis));
    w.u32(flagWord(*e));
    ++count;
  }
  // The address is taken only now, since the vector may have moved its storage while it grew.
  codec::putBigEndian(count, 2, payload.data() + 1);
  return payload;
}

// Writes are sent without the reply flag and without a parser, so kOk here only says that the
// telegram was built.
int buildWrite(ProtoRequest* request, int build, const std::vector<std::uint8_t>& payload,
               std::uint32_t size) {
  if (build == 0) return static_cast<int>(size);
  placeTelegram(request, 0, armouredText("va3", payload), {0, kDefaultTimeoutMs});
  return ProtoResult::kOk;
}

// A single-entry write of 14 bytes. The four-byte number field is split up here: three zero bytes,
// then the flag word in the last one, followed by the mask.
std::vector<std::uint8_t> switchPayload(char sr, std::uint32_t number, std::uint8_t type, std::uint8_t word,
                                        std::uint32_t mask) {
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8(static_cast<std::uint8_t>(sr));
  w.u16(1);
  w.u16(number);
  w.u8(type);
  w.u8(0);
  w.u8(0);
  w.u8(0);
  w.u8(word);
  // A mask of 0x00000100 goes out as the bytes 00 01 00 00.
  for (int i = 0; i < 4; ++i) w.u8(mask >> (8 * i));  // the one little-endian number
  return payload;
}

}  // namespace

int ParameterLesenS(const KanalDefListe& list, ProtoRequest* request, int build, int registerFlag) {
  // The size is given before the empty check, so a size query never returns an error code. Two
  // entries ask for 46 bytes.
  if (build == 0) return static_cast<int>(8 * list.size() + 30);
  if (list.empty()) return ProtoResult::kEmptyParameterList;
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8(registerFlag == 1 ? '1' : '0');
  w.u16(static_cast<std::uint32_t>(list.size()));
  // A null element is sent as a default entry instead of being left out, which keeps the reply's
  // values in step with the list.
  for (const AufzeichnungsKanalDef* e : list) putEntry(w, e != nullptr ? *e : AufzeichnungsKanalDef{});
  placeListRead(request, kParams, registerFlag == 1, payload);
  return ProtoResult::kOk;
}

int EAMerkerLesenS(const KanalDefListe& list, ProtoRequest* request, int build, int registerFlag) {
  // Built even for a size query, because the size depends on how many different flag words the
  // list comes down to.
  const std::vector<std::uint8_t> payload = flagReadPayload(list, registerFlag == 1 ? '2' : '0');
  if (build == 0) {
    // Lists of more than 46 flag words get the buffer they need.
    const std::uint32_t needed = kValueTelegramAt + framedSize("VA3") +
                                 static_cast<std::uint32_t>(codec::armouredSize(payload.size()));
    return static_cast<int>(std::max(kFlagReadMinSize, needed));
  }
  if (list.empty()) return ProtoResult::kEmptyFlagList;
  placeListRead(request, kFlags, registerFlag == 1, payload);
  return ProtoResult::kOk;
}

int ParameterSchreibenS(const AufzeichnungsKanalDef& entry, double value, ProtoRequest* request, int build) {
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8('S');
  w.u16(1);
  putEntry(w, entry);
  w.u32(codec::floatToController(static_cast<float>(value)));
  return buildWrite(request, build, payload, kWriteBuildSize);
}

int ParaListeSchreibenS(const KanalDefListe& list, const std::vector<double>& values, ProtoRequest* request,
                        int build) {
  const std::uint32_t count = static_cast<std::uint32_t>(list.size());
  // Each element takes 11 bytes, 7 for the entry and 4 for the value, behind a 3-byte head. One
  // element gives 14 / 7 * 8 + 15 = 31, the same as kWriteBuildSize.
  if (build == 0) return static_cast<int>((11 * count + 3) / 7 * 8 + 15);
  // More values than elements are accepted and the surplus is ignored; too few stop the write
  // before anything is placed.
  if (list.empty() || values.size() < list.size()) return ProtoResult::kEmptyWriteList;
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8('S');
  w.u16(count);
  for (std::size_t i = 0; i < list.size(); ++i) {
    putEntry(w, list[i] != nullptr ? *list[i] : AufzeichnungsKanalDef{});
    w.u32(codec::floatToController(static_cast<float>(values[i])));
  }
  // The size is 0 because build 0 has already returned above.
  return buildWrite(request, build, payload, 0);
}

int EAMerkerSchreibenS(const AufzeichnungsKanalDef& entry, int setFlag, ProtoRequest* request, int build) {
  // The word comes from the entry's number but the bit from its bitMask, so the caller must fill
  // in both to match.
  const auto word = static_cast<std::uint8_t>(flagWord(entry));
  return buildWrite(request, build,
                    switchPayload(setFlag == 1 ? 'S' : 'R', entry.identifier & 0xFFFF,
                                  static_cast<std::uint8_t>(entry.axis), word, entry.bitMask),
                    kWriteBuildSize);
}

int SetzenEinAusSchalten(int onFlag, ProtoRequest* request, int build) {
  // Word and mask stay 0; the direction is carried by the leading 'S' or 'R' alone.
  return buildWrite(request, build, switchPayload(onFlag == 1 ? 'S' : 'R', kOutputSwitchNumber, 0, 0, 0),
                    kWriteBuildSize);
}

}  // namespace iflib::selvar
