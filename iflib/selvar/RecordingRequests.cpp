/*
 * Sets up a recording on the controller, asks for its status, ends it and reads the recorded
 * samples block by block. The read-out keeps its progress in a ReadState at the start of the
 * request buffer, because the parser is called afresh for each reply. Block 0 brings the channels,
 * their conversions and the number of the last block; the data blocks after it can be converted
 * only with what block 0 left in that state. parseReadOut asks for the next block by rewriting the
 * telegram and returning 0, until the last block has come or an error ends it. A start event
 * resets the state and goes back to block 0.
 */
#include "iflib/selvar/RecordingRequests.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/StepMachine.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

// Identifier 2, axis 1 and number 4, as putChannel writes them.
constexpr std::size_t kChannelEntryBytes = 7;
// The 7 bytes of the channel, two kind characters, then scale and offset with 4 bytes each.
constexpr std::size_t kReadChannelBytes = 17;
// The 7 bytes of the trigger channel, level 4, level flag 1, mode 1 and post-trigger 4.
constexpr std::size_t kTriggerBytes = 17;
constexpr double kNoTriggerPostPercent = 100.0;

// RecordingReadState at the start of the read-out's buffer: four channel
// records, the last and the current block number, and how many values of
// each channel the blocks so far delivered; the telegram follows at 104.
struct ChannelConversion {
  // 'l' signed integer, 'm' bit mask or 'r' controller float; it decides how samples and the
  // offset are read.
  std::uint8_t valueKind;
  // The same letters for the scale, or '0' for samples that are taken over unscaled.
  std::uint8_t scaleKind;
  // Fills up to the 8-byte boundary of the doubles, so a record has 24 bytes and four of them take
  // 96.
  std::uint8_t pad[6];
  double scale;
  double offset;
};
struct ReadState {
  ChannelConversion channels[kMaxRecordingChannels];
  // Zero until block 0 has been read, which brings the real number.
  std::uint8_t lastBlock;
  std::uint8_t currentBlock;
  std::uint8_t pad[2];
  // Counted per channel, not over all channels; it is the index at which the next block's samples
  // begin.
  std::uint32_t filled;
};
static_assert(sizeof(ReadState) <= kRecordingTelegramAt, "the state lies before the telegram");

// Copied out instead of cast, since the byte buffer promises no alignment for the doubles. Changes
// to the copy are lost unless saveState writes them back.
ReadState loadState(const std::uint8_t* buffer) {
  ReadState s;
  std::memcpy(&s, buffer, sizeof s);
  return s;
}

void saveState(std::uint8_t* buffer, const ReadState& s) { std::memcpy(buffer, &s, sizeof s); }

// The telegram's offset is dropped on purpose: the state lies at the start of the buffer, not at
// the telegram.
std::uint8_t* bufferOf(const HostLink& h) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  h.services()->GetTelegram(h.host(), &buffer, &offset);
  return buffer;
}

void putChannel(PayloadWriter& w, const AufzeichnungsKanalDef& c) {
  w.u16(c.identifier & 0xFFFF);
  w.u8(static_cast<std::uint8_t>(c.axis));
  w.u32(c.number);
}

AufzeichnungsKanalDef getChannel(PayloadReader& r) {
  AufzeichnungsKanalDef c;
  c.identifier = r.u16();
  // The cast through a signed byte brings back negative axes: 0xFF becomes -1.
  c.axis = static_cast<std::int8_t>(r.u8());
  c.number = r.u32();
  return c;
}

// A 4-byte field read by its kind: controller float, or 32-bit integer.
double numberByKind(std::uint32_t raw, std::uint8_t kind) {
  if (kind == 'r') return codec::controllerToFloat(raw);
  // Made signed before it becomes a double, so 0xFFFFFFFF gives -1 and not 4294967295.
  return static_cast<std::int32_t>(raw);
}

bool validValueKind(std::uint8_t k) { return k == 'l' || k == 'm' || k == 'r'; }
// The older read-out does not accept '0' as a scale kind.
bool validScaleKind(std::uint8_t k, bool older) { return (k == '0' && !older) || validValueKind(k); }

// Counts on past '9' through the character set, so block 10 is ':'. The request and the check of
// the reply both use this function and therefore agree.
char blockDigit(std::uint32_t block) { return static_cast<char>('0' + block); }

// Overwrites the previous telegram in place. The block number is one character for each block, so
// the length never outgrows what buildReadOut asked for.
void setBlockTelegram(const HostLink& h, std::uint8_t* buffer, std::uint32_t block) {
  const char text[3] = {'Y', 'G', blockDigit(block)};
  h.services()->SetTelegram(h.host(), frameAt(buffer, kRecordingTelegramAt, {text, 3}), kRecordingTelegramAt);
}

// Block 0: the channels and the trigger into the result, the conversions into the state.
int readBlockZero(PayloadReader& r, AufzeichnungsErgebnis& out, ReadState& s, bool older) {
  const std::uint32_t count = r.u8();
  // Checked before the loop, which would otherwise write past the four records of the state.
  if (count > kMaxRecordingChannels) return ProtoResult::kRecordingTooManyChannels;
  out.channelCount = static_cast<std::int32_t>(count);
  // Only ever grows the list; after a shorter recording, entries from channelCount on are left
  // over from before.
  out.channelRefs.resize(std::max<std::size_t>(out.channelRefs.size(), count));
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!r.has(kReadChannelBytes)) return ProtoResult::kRecordingReplyNotArmoured;
    const AufzeichnungsKanalDef ref = getChannel(r);
    // Copied field by field so that whatever else the caller keeps in the entry survives.
    out.channelRefs[k].identifier = ref.identifier;
    out.channelRefs[k].axis = ref.axis;
    out.channelRefs[k].number = ref.number;
    ChannelConversion& c = s.channels[k];
    c.valueKind = static_cast<std::uint8_t>(r.u8());
    c.scaleKind = static_cast<std::uint8_t>(r.u8());
    const std::uint32_t scale = r.u32(), offset = r.u32();
    if (!validValueKind(c.valueKind)) return ProtoResult::kRecordingBadValueKind;
    if (!validScaleKind(c.scaleKind, older)) return ProtoResult::kRecordingBadScaleKind;
    // A mask is kept unsigned: 0x80000000 becomes 2147483648, which convert can turn back into the
    // same bits. Read as a signed number it would be negative.
    c.scale = c.scaleKind == 'm' ? static_cast<double>(scale) : numberByKind(scale, c.scaleKind);
    // The offset follows the value kind, not the scale kind, because it is subtracted from the raw
    // sample before the division.
    c.offset = numberByKind(offset, c.valueKind);
  }
  const auto timeBase = static_cast<std::int32_t>(r.u32());
  // The sign selects the resolution: 5 gives 0.5 and -5 gives 0.05. The older read-out knows only
  // the first rule and turns -5 into -0.5.
  out.timeBase = (timeBase >= 0 || older) ? timeBase * 0.1 : timeBase * -0.01;
  out.divider = static_cast<std::int32_t>(r.u32());
  const bool trigger = r.u8() == 1;
  out.triggerChannelCount = trigger ? 1 : 0;
  out.postTrigger = kNoTriggerPostPercent;
  if (trigger) {
    if (!r.has(kTriggerBytes)) return ProtoResult::kRecordingReplyNotArmoured;
    const AufzeichnungsKanalDef ref = getChannel(r);
    if (out.triggerRefs.empty()) out.triggerRefs.resize(1);
    out.triggerRefs[0].identifier = ref.identifier;
    out.triggerRefs[0].axis = ref.axis;
    out.triggerRefs[0].number = ref.number;
    out.triggerLevel = codec::controllerToFloat(r.u32());
    out.levelTrigger = static_cast<std::int32_t>(r.u8());
    const auto mode = static_cast<std::int32_t>(r.u8());
    // Level triggers are numbered two higher in the result than in the telegram, so mode 1 becomes
    // 3; IniAufzeichnungS takes the 2 off again.
    out.triggerMode = out.levelTrigger == 1 ? mode + 2 : mode;
    out.postTrigger = static_cast<std::int32_t>(r.u32());
  }
  out.valuesPerChannel = static_cast<std::int16_t>(r.u16());
  s.lastBlock = static_cast<std::uint8_t>(r.u8());
  s.filled = 0;
  // Catches a payload that ended early in one of the reads without a length check. The result may
  // be partly filled by then.
  return r.ok() ? ProtoResult::kOk : ProtoResult::kRecordingReplyNotArmoured;
}

// Works only for the four pairs of kinds listed; for others it returns false and the caller's
// value stays as it was. With 'l' and 'r', sample 120, offset 20 and scale 4 give 25. With 'm'
// twice, sample 6 and mask 4 give 1.
bool convert(const ChannelConversion& c, std::uint32_t sample, double& value) {
  const auto asInt = static_cast<double>(static_cast<std::int32_t>(sample));
  if (c.valueKind == 'r' && c.scaleKind == 'r')
    value = (codec::controllerToFloat(sample) - c.offset) / c.scale;
  else if (c.valueKind == 'l' && c.scaleKind == 'r')
    value = (asInt - c.offset) / c.scale;
  else if (c.valueKind == 'm' && c.scaleKind == 'm')
    value = (sample & static_cast<std::uint32_t>(c.scale)) != 0 ? 1.0 : 0.0;
  else if (c.valueKind == 'l' && c.scaleKind == '0')
    value = asInt;
  else
    return false;
  return true;
}

// A data block: samples appended behind what earlier blocks delivered,
// never beyond the values per channel or the caller's arrays.
int readDataBlock(PayloadReader& r, AufzeichnungsErgebnis& out, ReadState& s) {
  // The sample count stands in bytes 3-4, behind two bytes that are not used here.
  r.skip(2);
  const std::uint32_t n = r.u16();
  // Block 0 stored the count in the caller's result, so it is limited again before it indexes the
  // four conversions.
  const auto channels = static_cast<std::size_t>(
      std::clamp(out.channelCount, 0, static_cast<std::int32_t>(kMaxRecordingChannels)));
  if (!r.ok() || !r.has(4 * channels * n)) return ProtoResult::kRecordingReplyNotArmoured;
  const std::size_t capacity = static_cast<std::size_t>(std::max(out.valuesPerChannel, 0));
  // With 90 values stored and room for 100, a block of 20 is refused. The arrays are not enlarged
  // here: the caller must size channels and their values beforehand. All checks come before the
  // first write, so a refused block leaves no samples behind.
  if (s.filled + n > capacity || out.channels.size() < channels) return ProtoResult::kRecordingBlockMismatch;
  for (std::size_t k = 0; k < channels; ++k)
    if (out.channels[k].values.size() < s.filled + n) return ProtoResult::kRecordingBlockMismatch;
  // Samples are ordered by time, then by channel: with two channels the first four are channel 0,
  // channel 1, channel 0, channel 1.
  for (std::uint32_t t = 0; t < n; ++t) {
    for (std::size_t k = 0; k < channels; ++k) {
      double value = 0.0;
      // The sample is read even if its kinds cannot be converted; skipping the read would shift
      // all the following samples to the wrong channel.
      if (convert(s.channels[k], r.u32(), value)) out.channels[k].values[s.filled + t] = value;
    }
  }
  s.filled += n;
  return ProtoResult::kOk;
}

int parseReadOut(std::string_view text, const HostLink& h, int* code, bool older) {
  std::vector<std::uint8_t> payload;
  std::uint32_t size = 0;
  auto* out = static_cast<AufzeichnungsErgebnis*>(h.resultBuffer(size));
  std::uint8_t* buffer = bufferOf(h);
  if (!decodeArmouredReply(text, payload) || payload.empty() || out == nullptr) {
    *code = ProtoResult::kRecordingReplyNotArmoured;
    return 1;
  }
  ReadState s = loadState(buffer);
  // The reply must carry the digit of the block asked for, otherwise a repeated or late reply
  // would be appended as new samples. The stored state is left alone in that case.
  if (payload[0] != static_cast<std::uint8_t>(blockDigit(s.currentBlock))) {
    *code = ProtoResult::kRecordingBlockMismatch;
    return 1;
  }
  PayloadReader r(payload, 1);
  *code = s.currentBlock == 0 ? readBlockZero(r, *out, s, older) : readDataBlock(r, *out, s);
  // With last block 2, replies 0 and 1 lead to another request and reply 2 ends the read-out. If
  // the last block is 0, it ends after the channel data.
  if (*code == ProtoResult::kOk && s.currentBlock != s.lastBlock) {
    ++s.currentBlock;
    saveState(buffer, s);
    setBlockTelegram(h, buffer, s.currentBlock);
    return 0;  // poll for the next block
  }
  saveState(buffer, s);
  return 1;
}

// The parser's signature has no room for the older flag, so each build has its own entry point.
int parseReadOutCurrent(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseReadOut(t, HostLink(host, s), code, false);
}
int parseReadOutOlder(std::string_view t, void* host, const ProtoHostServices* s, int* code) {
  return parseReadOut(t, HostLink(host, s), code, true);
}

// A retry, like the first start, reads from block 0 again.
int readOutStep(void* host, const ProtoHostServices* services, int event) {
  const HostLink h(host, services);
  if (event == ProtoEvent::kStart) {
    std::uint8_t* buffer = bufferOf(h);
    ReadState s = loadState(buffer);
    // Block and fill count are enough to reset, since block 0 overwrites the conversions and the
    // last block. The telegram has to be set as well, because a broken read-out leaves it at a
    // later block.
    s.currentBlock = 0;
    s.filled = 0;
    saveState(buffer, s);
    setBlockTelegram(h, buffer, 0);
    h.setTimeout(kDefaultTimeoutMs);
  }
  // Comes after the reset, so that the step machine starts with the telegram for block 0. Other
  // events pass through unchanged.
  return Protokoll(host, services, event);
}

int buildReadOut(ProtoRequest* request, int build, ProtoReplyParser parser) {
  if (build == 0) return static_cast<int>(kRecordingTelegramAt + framedSize("YG0"));
  // Clears the whole state area, so the block number and the fill count are defined from the
  // beginning.
  std::memset(request->buffer, 0, kRecordingTelegramAt);
  placeTelegram(request, kRecordingTelegramAt, "YG0",
                {ProtoFlag::kReplyExpected, kDefaultTimeoutMs, parser, nullptr, &readOutStep});
  return ProtoResult::kOk;
}

int parseRecordingStatus(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::uint32_t size = 0;
  void* out = h.resultBuffer(size);
  // The status is the digit in the third character: '3' gives 3. A shorter reply counts as status
  // 0 and is not reported as an error.
  const std::int32_t status = text.size() > 2 ? static_cast<unsigned char>(text[2]) - '0' : 0;
  if (out != nullptr && size >= sizeof status) std::memcpy(out, &status, sizeof status);
  *code = ProtoResult::kOk;
  return 1;
}

// Set-up read: channel count, trigger and values per channel only.
int parseSetupRead(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::uint32_t size = 0;
  auto* out = static_cast<AufzeichnungsErgebnis*>(h.resultBuffer(size));
  std::vector<std::uint8_t> payload;
  *code = ProtoResult::kRecordingReplyNotArmoured;
  if (!decodeArmouredReply(text, payload) || payload.size() < 2 || out == nullptr) return 1;
  const std::size_t c = payload[1];
  if (c > kMaxRecordingChannels) {
    *code = ProtoResult::kRecordingTooManyChannels;
    return 1;
  }
  // Block digit 1, channel count 1, the channels, then time base and divider with 4 bytes each:
  // two channels put the trigger flag at 44.
  const std::size_t flagAt = kReadChannelBytes * c + 10;
  if (payload.size() <= flagAt) return 1;
  const bool trigger = payload[flagAt] == 1;
  // The values per channel follow the flag, or the trigger's 17 bytes if there is one: with two
  // channels at 45 or 62.
  PayloadReader r(payload, flagAt + 1 + (trigger ? kTriggerBytes : 0));
  const auto values = static_cast<std::int16_t>(r.u16());
  if (!r.ok()) return 1;
  // The result is written only after all parts have been read, so a failed read leaves it as it
  // was.
  out->channelCount = static_cast<std::int32_t>(c);
  out->triggerChannelCount = trigger ? 1 : 0;
  out->valuesPerChannel = values;
  *code = ProtoResult::kOk;
  return 1;
}

int buildFetch(ProtoRequest* request, int build, std::string_view text, std::uint8_t flags,
               ProtoReplyParser parser) {
  if (build == 0) return static_cast<int>(framedSize(text));
  placeTelegram(request, 0, text, {flags, kDefaultTimeoutMs, parser});
  return ProtoResult::kOk;
}

}  // namespace

int IniAufzeichnungS(const AufzeichnungsVorgabe& setup, ProtoRequest* request, int build) {
  // Takes the smaller of the stated count and the entries present; a negative count becomes 0 and
  // is refused below.
  const std::size_t channels = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(setup.channelCount, 0)), setup.channelRefs.size());
  // The 23 bytes are the payload besides the channels with a trigger included: 1 + 4 + 1 + 17.
  // They are reserved even without a trigger. One channel gives 30 / 7 * 8 + 15 = 47.
  if (build == 0) return static_cast<int>((kChannelEntryBytes * channels + 23) / 7 * 8 + 15);
  if (channels == 0) return ProtoResult::kRecordingNoChannel;
  if (channels > kMaxRecordingChannels) return ProtoResult::kRecordingTooManyChannels;
  std::vector<std::uint8_t> payload;
  PayloadWriter w(payload);
  w.u8(static_cast<std::uint32_t>(channels));
  for (std::size_t k = 0; k < channels; ++k) putChannel(w, setup.channelRefs[k]);
  w.u32(static_cast<std::uint32_t>(setup.divider));
  // A trigger count without an entry is sent as no trigger, and only the first entry is used.
  const bool trigger = setup.triggerChannelCount > 0 && !setup.triggerRefs.empty();
  w.u8(trigger ? 1 : 0);
  if (trigger) {
    putChannel(w, setup.triggerRefs.front());
    w.u32(codec::floatToController(static_cast<float>(setup.triggerLevel)));
    w.u8(static_cast<std::uint32_t>(setup.levelTrigger));
    // Undoes the shift by two that the result uses for level triggers: 3 is sent as 1.
    w.u8(static_cast<std::uint32_t>(setup.levelTrigger == 1 ? setup.triggerMode - 2 : setup.triggerMode));
    // Any fraction is cut off, and the step through a signed integer keeps negative values
    // defined.
    w.u32(static_cast<std::uint32_t>(static_cast<std::int32_t>(setup.postTrigger)));
  }
  placeTelegram(request, 0, armouredText("yv3", payload), {0, kDefaultTimeoutMs});
  return ProtoResult::kOk;
}

int HoleStatusAufS(ProtoRequest* request, int build) {
  return buildFetch(request, build, "YS", ProtoFlag::kReplyExpected, &parseRecordingStatus);
}

// Sent without the reply flag and without a parser, so the caller learns nothing about whether the
// recording ended.
int AufzeichEndeS(ProtoRequest* request, int build) { return buildFetch(request, build, "YSE", 0, nullptr); }

// Sends the same telegram as the first step of the read-out, but its parser always finishes after
// this one block and needs no state in the buffer.
int HoleEinstellAufS(ProtoRequest* request, int build) {
  return buildFetch(request, build, "YG0", ProtoFlag::kReplyExpected, &parseSetupRead);
}

int HoleDatenAufS(ProtoRequest* request, int build) {
  return buildReadOut(request, build, &parseReadOutCurrent);
}

int HoleDatenAufOld(ProtoRequest* request, int build) {
  return buildReadOut(request, build, &parseReadOutOlder);
}

}  // namespace iflib::selvar
