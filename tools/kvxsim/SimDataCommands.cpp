/*
 * Decodes data telegrams, applies them to the SimState and builds the replies. answerDataTelegram
 * picks a handler by the leading characters; handlers with a binary payload strip its armour
 * through payloadOf, check lengths and contents, and then touch the state, while reads send their
 * bytes back through armouredReply. Some telegrams build on earlier ones: a value read can
 * register the list that "VL1" or "VL2" repeats, and a recording set-up fills the channels that
 * "YG" serves once the status has reached '3'. A lenient state skips most content checks, though
 * some length checks stay.
 */
#include "tools/kvxsim/SimDataCommands.h"

#include <algorithm>
#include <map>

#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

// Read as a flag, or written, at address 0, this identifier means outputsOn and needs no entry in
// the flag words.
constexpr std::uint16_t kOutputSwitch = 62;
constexpr std::size_t kMaxRecordingChannels = 4;
constexpr std::size_t kSyncRunBytes = 764;
constexpr std::size_t kSyncRunMaxAddresses = 4;

SimAnswer armouredReply(std::string_view head, const std::string& bytes) {
  return ackWithReply(std::string(head) + armour(bytes));
}

// The armoured payload behind the three-character head; false when the
// controller cannot take its armour.
bool payloadOf(const SimState& s, std::string_view text, std::string& p) {
  // The min keeps substr from throwing on a text shorter than its head; such a text yields an
  // empty payload.
  const std::string_view armoured = text.substr(std::min<std::size_t>(3, text.size()));
  if (!s.lenient && !isWholeArmour(armoured)) return false;
  p = unarmour(armoured);
  return true;
}

// Every entry (7 bytes: number, type, address) names a value the controller has.
bool knowsEntries(const SimState& s, std::string_view entries, bool flags) {
  // Bytes 0 and 1 hold the number, byte 2 the type, which is not compared, and bytes 3 to 6 the
  // address. A rest shorter than seven bytes is not looked at.
  for (std::size_t at = 0; at + 7 <= entries.size(); at += 7) {
    const auto number = static_cast<std::uint16_t>(getBe(entries, at, 2));
    const std::uint32_t address = getBe(entries, at + 3, 4);
    if (number == kOutputSwitch && address == 0) continue;
    if (flags ? s.flagWords.count({number, address}) == 0 : s.parameters.count({number, address}) == 0)
      return false;
  }
  return true;
}

// Values of a list of entries (7 bytes each) from byte `from` of `entries`.
std::string listValues(SimState& s, std::string_view entries, bool flags) {
  std::string out;
  const std::size_t n = entries.size() / 7;
  putBe(out, static_cast<std::uint32_t>(n), 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto number = static_cast<std::uint16_t>(getBe(entries, 7 * i, 2));
    const std::uint32_t address = getBe(entries, 7 * i + 3, 4);
    // operator[] adds a missing value as zero. Strict callers have passed knowsEntries first, so
    // this happens for lenient reads, and the value then counts as known to later telegrams.
    if (!flags)
      putBe(out, toControllerFloat(s.parameters[{number, address}]), 4);
    else if (number == kOutputSwitch && address == 0)
      putBe(out, s.outputsOn ? 1 : 0, 4);
    else
      putBe(out, s.flagWords[{number, address}], 4);
  }
  return out;
}

// What follows the last entry is the armour's padding: fewer than 7 zeros.
bool onlyPadding(std::string_view rest) {
  return rest.size() < 7 && rest.find_first_not_of('\0') == std::string_view::npos;
}

// The identifier names flag words (and no parameters): the telegram says
// which kind a write is, never a guess from the word index.
bool isFlagIdentifier(const SimState& s, std::uint16_t number) {
  // The map is sorted by number and then address, so this finds the lowest address of the number
  // if there is one. With keys {62,3} and {70,1}, 62 finds its own word, while 65 lands on {70,1}
  // and fails the comparison.
  const auto it = s.flagWords.lower_bound({number, 0});
  return it != s.flagWords.end() && it->first.first == number;
}

// Makes successive reads differ. Parameters climb by 0.25 and drop to 0 after reaching 999; flag
// words rotate left by one bit, so 0x80000000 becomes 1. A zero word is seeded with 1, because
// rotation alone would leave it zero for good.
void moveRamp(SimState& s) {
  if (!s.ramp) return;
  for (auto& [key, value] : s.parameters) value = value >= 999.0 ? 0.0 : value + 0.25;
  for (auto& [key, word] : s.flagWords) word = (word << 1) | (word >> 31) | (word == 0 ? 1u : 0u);
}

// The payload is a mode character, a two-byte count and the entries. Modes '1' and '2' also
// register the list for "VL1" and "VL2"; other modes read once and leave the registered lists
// alone.
SimAnswer valueRead(SimState& s, std::string_view text) {
  std::string p;
  if (!payloadOf(s, text, p) || p.size() < 3) return nakBecause(kMalformedReason);
  const char mode = p[0];
  const std::size_t n = getBe(p, 1, 2);
  // A count of 2 needs 3 + 14 = 17 bytes, and up to six zeros may follow.
  if (!s.lenient && (n == 0 || 3 + 7 * n > p.size() || !onlyPadding(std::string_view(p).substr(3 + 7 * n))))
    return nakBecause(kMalformedReason);
  moveRamp(s);
  // Cut to the counted entries, so that armour padding does not end up in a registered list.
  const std::string entries = p.substr(3, std::min(p.size() - 3, 7 * n));
  // The first entry decides for the whole list: identifier 62 makes it a flag read unless mode '1'
  // asks for parameters. Every entry is then looked up in that one map.
  const bool flags = getBe(entries, 0, 2) == kOutputSwitch && mode != '1';
  if (!s.lenient && !knowsEntries(s, entries, flags)) return nakBecause(kMalformedReason);
  if (mode == '1') s.registeredParameters = entries;
  if (mode == '2') s.registeredFlags = entries;
  if (mode == '1' || mode == '2') s.holdsRegistration = true;
  return armouredReply("VA3", std::string(1, mode) + listValues(s, entries, flags));
}

// Repeats a list stored by valueRead with current values. One holdsRegistration covers both lists,
// so after registering parameters alone "VL2" still meets an empty list and is answered with a
// count of 0, not with a NAK.
SimAnswer registeredRead(SimState& s, char which) {
  moveRamp(s);
  const std::string& entries = which == '1' ? s.registeredParameters : s.registeredFlags;
  if (!s.holdsRegistration || entries.empty())
    return armouredReply("VA3", std::string(1, which) + std::string(2, '\0'));
  return armouredReply("VA3", std::string(1, which) + listValues(s, entries, which == '2'));
}

// A flag write: "S" or "R", count 1, the flag word's entry (address 0 0 0 and
// the word index) and the bit mask least significant byte first.
SimAnswer flagWrite(SimState& s, std::string_view p, bool set) {
  const auto number = static_cast<std::uint16_t>(getBe(p, 3, 2));
  const std::uint32_t word = getBe(p, 9, 1);
  if (!s.lenient) {
    // The size test must stand before substr(14), which throws on a shorter payload. The 14 bytes
    // are the letter, count (2), number (2), type, three zeros, word index and mask (4).
    const bool fits =
        getBe(p, 1, 2) == 1 && p.size() >= 14 && getBe(p, 6, 3) == 0 && onlyPadding(p.substr(14));
    if (!fits || s.flagWords.count({number, word}) == 0) return nakBecause(kMalformedReason);
  }
  std::uint32_t mask = 0;
  // Runs from byte 13 down to byte 10, because the mask alone is sent low byte first: 10 00 00 00
  // gives 0x10. Bits outside the mask keep their value in the word.
  for (int i = 3; i >= 0; --i) mask = (mask << 8) | getBe(p, 10 + static_cast<std::size_t>(i), 1);
  std::uint32_t& w = s.flagWords[{number, word}];
  w = set ? (w | mask) : (w & ~mask);
  return {};
}

SimAnswer valueWrite(SimState& s, std::string_view text) {
  std::string p;
  if (!payloadOf(s, text, p) || p.size() < 3) return nakBecause(kMalformedReason);
  const bool set = p[0] == 'S';
  const std::size_t n = getBe(p, 1, 2);
  const auto number = static_cast<std::uint16_t>(getBe(p, 3, 2));
  // Tested before the flag branch, since the switch may have no flag word to be found there. The
  // letter alone decides: 'S' turns the outputs on, and the mask is not read.
  if (n == 1 && number == kOutputSwitch && getBe(p, 6, 4) == 0) {
    s.outputsOn = set;
    return {};
  }
  if (isFlagIdentifier(s, number) || p[0] == 'R') return flagWrite(s, p, set);
  if (!s.lenient && (n == 0 || 3 + 11 * n > p.size() || !onlyPadding(std::string_view(p).substr(3 + 11 * n))))
    return nakBecause(kMalformedReason);
  // A pass of its own ahead of the storing loop, so that one unknown key refuses the whole list
  // before any value has changed.
  for (std::size_t i = 0; i < n && !s.lenient; ++i) {
    const std::pair<std::uint16_t, std::uint32_t> key{static_cast<std::uint16_t>(getBe(p, 3 + 11 * i, 2)),
                                                      getBe(p, 3 + 11 * i + 3, 4)};
    if (s.parameters.count(key) == 0) return nakBecause(kMalformedReason);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = 3 + 11 * i;
    // Strict payloads were measured above, so this concerns lenient ones: a list that ends early
    // keeps the values already stored and is still answered with a NAK.
    if (at + 11 > p.size()) return nakBecause(kMalformedReason);
    s.parameters[{static_cast<std::uint16_t>(getBe(p, at, 2)), getBe(p, at + 3, 4)}] =
        fromControllerFloat(getBe(p, at + 7, 4));
  }
  return {};
}

// Writes the 17-byte definition that curveSend parses: number, count field (2), then type,
// exponent and five scaling bytes for x and the same for y. The count field goes out whole, with
// its top bit.
std::string curveHeader(int number, const SimCurve& c) {
  std::string out(1, static_cast<char>(number));
  putBe(out, c.countField, 2);
  out += static_cast<char>(c.xTyp);
  out += static_cast<char>(c.xExp);
  out += c.xScale;
  out += static_cast<char>(c.yTyp);
  out += static_cast<char>(c.yExp);
  out += c.yScale;
  return out;
}

SimAnswer curveRead(const SimState& s, bool withPoints) {
  // The reply has a zero byte ahead of the curve count, whereas a payload for curveSend starts
  // with the count itself.
  std::string p(1, '\0');
  p += static_cast<char>(s.curves.size());
  for (const auto& [number, c] : s.curves) {
    p += curveHeader(number, c);
    if (!withPoints) continue;
    for (const auto& [x, y] : c.points) {
      putBe(p, static_cast<std::uint32_t>(x), 4);
      putBe(p, static_cast<std::uint32_t>(y), 4);
    }
  }
  return armouredReply("KD3", p);
}

// The scaling field as the curve's type lays it out: the value in the first
// byte, as a 32-bit number in bytes 2 to 5, or no value at all.
bool scalingFits(bool isX, int typ, std::string_view field) {
  // The explicit length is needed: built from the literal alone, the view would end at the first
  // zero and be empty.
  const std::string_view zeros("\0\0\0\0\0", 5);
  // For x, types up to 2 take no value, type 3 uses the first byte and type 4 the last four. For
  // y, types 1 and 2 use the first byte, and types 0 and 3 the last four.
  if (isX && typ <= 2) return field == zeros;
  if (isX ? typ == 3 : (typ == 1 || typ == 2)) return field.substr(1) == zeros.substr(1);
  return field[0] == '\0';
}

bool curveFits(int number, const SimCurve& c) {
  return number >= 1 && number <= kSimCurveTables && c.xTyp <= 4 && c.yTyp <= 3 &&
         (c.countField & 0x7FFF) >= 2 && scalingFits(true, c.xTyp, c.xScale) &&
         scalingFits(false, c.yTyp, c.yScale);
}

// "kp" replaces the points of a stored curve and keeps its definition.
void keepDefinition(const SimState& s, int number, SimCurve& c) {
  const auto stored = s.curves.find(number);
  if (stored == s.curves.end()) return;
  const std::uint16_t count = c.countField & 0x7FFF;
  // Saved before c is overwritten by the stored curve, whose own points are to be replaced. The
  // count then follows the new points and the top bit the stored curve: stored 0x8005 with three
  // points sent gives 0x8003. A number without a stored curve stays as sent.
  std::vector<std::pair<std::int32_t, std::int32_t>> points = std::move(c.points);
  c = stored->second;
  c.countField = static_cast<std::uint16_t>((stored->second.countField & 0x8000) | count);
  c.points = std::move(points);
}

SimAnswer curveSend(SimState& s, std::string_view text) {
  std::string p;
  if (!payloadOf(s, text, p)) return nakBecause(kMalformedReason);
  const std::size_t count = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
  if (!s.lenient && count == 0) return nakBecause(kMalformedReason);
  // Collects the curves until the whole payload is accepted. A number sent twice keeps its last
  // version, and "kp" takes definitions from the stored curves, not from earlier ones in the same
  // payload.
  std::map<int, SimCurve> taken;
  std::size_t at = 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 17 > p.size()) return nakBecause(kMalformedReason);
    SimCurve c;
    const int number = static_cast<unsigned char>(p[at]);
    c.countField = static_cast<std::uint16_t>(getBe(p, at + 1, 2));
    c.xTyp = static_cast<std::uint8_t>(p[at + 3]);
    c.xExp = static_cast<std::uint8_t>(p[at + 4]);
    c.xScale = p.substr(at + 5, 5);
    c.yTyp = static_cast<std::uint8_t>(p[at + 10]);
    c.yExp = static_cast<std::uint8_t>(p[at + 11]);
    c.yScale = p.substr(at + 12, 5);
    at += 17;
    const std::size_t points = c.countField & 0x7FFF;
    // Measured before any point is read: at eight bytes a point, a curve of three points takes 17
    // + 24 = 41 bytes.
    if (at + 8 * points > p.size()) return nakBecause(kMalformedReason);
    if (!s.lenient && !curveFits(number, c)) return nakBecause(kMalformedReason);
    for (std::size_t k = 0; k < points; ++k, at += 8)
      c.points.emplace_back(static_cast<std::int32_t>(getBe(p, at, 4)),
                            static_cast<std::int32_t>(getBe(p, at + 4, 4)));
    if (text.substr(0, 2) == "kp") keepDefinition(s, number, c);
    taken[number] = c;
  }
  if (!s.lenient && !onlyPadding(std::string_view(p).substr(at))) return nakBecause(kMalformedReason);
  // The controller keeps the curves only when it could take the whole payload.
  for (auto& [number, c] : taken) s.curves[number] = std::move(c);
  return {};
}

// A set-up starts a recording. Channel k records value kind "lrm"[k % 3]:
// integers 1000 k + t, controller floats of the same ramp (scale 1, offset
// 0), or a flag (mask 0x10) that changes every ten samples.
// 1 to 4 channels of 7 bytes, a divider of at least 1, the trigger flag 0
// or 1 and, with the flag 1, the 17 trigger bytes; nothing behind them but
// the armour's padding.
bool recordingSetupFits(std::string_view p) {
  const std::size_t count = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
  if (count == 0 || count > kMaxRecordingChannels) return false;
  // Two channels give 1 + 14 + 5 = 20 bytes: the divider in bytes 15 to 18 and the trigger flag in
  // byte 19. With the flag set, 37 bytes are needed.
  const std::size_t fixed = 1 + 7 * count + 5;
  if (fixed > p.size()) return false;
  if (static_cast<std::int32_t>(getBe(p, 1 + 7 * count, 4)) < 1) return false;
  const std::uint32_t flag = getBe(p, fixed - 1, 1);
  if (flag > 1) return false;
  const std::size_t length = fixed + (flag == 1 ? 17 : 0);
  return length <= p.size() && onlyPadding(p.substr(length));
}

constexpr char kRecordingKinds[] = {'l', 'r', 'm'};
constexpr std::uint32_t kRecordingFlagMask = 0x10;

SimRecordingChannel recordedChannel(std::string entry, std::size_t k, int values) {
  SimRecordingChannel c;
  c.entry = std::move(entry);
  c.valueKind = kRecordingKinds[k % 3];
  c.scaleKind = c.valueKind == 'l' ? '0' : c.valueKind;
  // A flag channel carries its bit mask in the scale field instead of a factor.
  c.scale = c.valueKind == 'r' ? toControllerFloat(1.0) : c.valueKind == 'm' ? kRecordingFlagMask : 0;
  c.offset = c.valueKind == 'r' ? toControllerFloat(0.0) : 0;
  for (std::uint32_t t = 0; t < static_cast<std::uint32_t>(std::max(values, 0)); ++t) {
    const std::uint32_t ramp = static_cast<std::uint32_t>(1000 * k) + t;
    // Bit 0x20 is set in every sample and lies outside the mask, so a reader has to apply the
    // mask: samples 0 to 9 are 0x20, samples 10 to 19 are 0x30.
    const std::uint32_t flag = (t / 10) % 2 == 1 ? kRecordingFlagMask | 0x20 : 0x20;
    c.samples.push_back(c.valueKind == 'l' ? ramp : c.valueKind == 'r' ? toControllerFloat(ramp) : flag);
  }
  return c;
}

SimAnswer recordingSetup(SimState& s, std::string_view text) {
  std::string p;
  if (!payloadOf(s, text, p)) return nakBecause(kMalformedReason);
  if (!s.lenient && !recordingSetupFits(p)) return nakBecause(kMalformedReason);
  s.recordingSetup = std::move(p);
  const std::size_t count = s.recordingSetup.empty() ? 0 : static_cast<unsigned char>(s.recordingSetup[0]);
  s.recording.channels.clear();
  for (std::size_t k = 0; k < count; ++k)
    s.recording.channels.push_back(
        recordedChannel(s.recordingSetup.substr(1 + 7 * k, 7), k, s.recordingValues));
  s.recording.divider = static_cast<std::int32_t>(getBe(s.recordingSetup, 1 + 7 * count, 4));
  const bool trigger = getBe(s.recordingSetup, 5 + 7 * count, 1) == 1;
  s.recording.trigger = trigger ? s.recordingSetup.substr(6 + 7 * count, 17) : std::string();
  // A set-up restarts the status from '1' whatever it was before, and the samples made above
  // become readable once it gets to '3'.
  s.recordingStatus = '1';
  s.recordingPolls = 0;
  return {};
}

SimAnswer recordingStatus(SimState& s) {
  // With two polls per step, four polls answer '1', '2', '2', '3', as the step is taken before the
  // reply is built. With zero per step, polling does not move the status and advanceRecording has
  // to be called.
  const bool moving = s.recordingStatus == '1' || s.recordingStatus == '2';
  if (moving && s.recordingPollsPerStep > 0 && ++s.recordingPolls >= s.recordingPollsPerStep)
    advanceRecording(s);
  return ackWithReply(std::string("YS") + s.recordingStatus);
}

// The first channel speaks for all of them; recordingBlock indexes every channel by this count, so
// they must be equally long.
std::size_t sampleCount(const SimRecording& r) {
  return r.channels.empty() ? 0 : r.channels.front().samples.size();
}

// Rounds up: 25 samples at 10 per block end in block 3. samplesPerBlock must not be zero.
std::size_t lastBlock(const SimRecording& r) {
  return (sampleCount(r) + r.samplesPerBlock - 1) / r.samplesPerBlock;
}

std::string blockZero(const SimRecording& r) {
  std::string p = "0";
  // A reportedChannels of 0 or more overrides the true count. Channels named beyond the recorded
  // ones are described by a default SimRecordingChannel, and surplus recorded ones are left out.
  const std::size_t named =
      r.reportedChannels >= 0 ? static_cast<std::size_t>(r.reportedChannels) : r.channels.size();
  p += static_cast<char>(named);
  for (std::size_t k = 0; k < named; ++k) {
    const SimRecordingChannel c = k < r.channels.size() ? r.channels[k] : SimRecordingChannel{};
    p += c.entry;
    p += c.valueKind;
    p += c.scaleKind;
    putBe(p, c.scale, 4);
    putBe(p, c.offset, 4);
  }
  putBe(p, static_cast<std::uint32_t>(r.timeBase), 4);
  putBe(p, static_cast<std::uint32_t>(r.divider), 4);
  p += static_cast<char>(r.trigger.empty() ? 0 : 1);
  p += r.trigger;
  putBe(p, static_cast<std::uint32_t>(sampleCount(r)), 2);
  p += static_cast<char>(lastBlock(r));
  return p;
}

SimAnswer recordingBlock(const SimState& s, char digit) {
  const SimRecording& r = s.recording;
  // A recording is read when it has finished, never before.
  if (s.recordingStatus != '3' && !s.lenient) return nakBecause(kMalformedReason);
  // A character below '0' wraps to a huge number and one above '9' gives more than 9, so neither
  // needs a test of its own: the comparison with the last block refuses what is out of range.
  const std::size_t b = static_cast<unsigned char>(digit) - '0';
  if (b == 0) return armouredReply("YG3", blockZero(r));
  if (b > lastBlock(r)) return nakBecause(kMalformedReason);
  // Block 0 is the description, so samples start with block 1. With 25 samples at 10 per block,
  // block 3 starts at sample 20 and holds 5. Values are ordered by time first: each channel's
  // value at t, then each at t + 1.
  const std::size_t from = (b - 1) * r.samplesPerBlock;
  const std::size_t n = std::min<std::size_t>(r.samplesPerBlock, sampleCount(r) - from);
  std::string p(1, digit);
  p += std::string(2, '\0');
  putBe(p, static_cast<std::uint32_t>(n), 2);
  for (std::size_t t = 0; t < n; ++t)
    for (const SimRecordingChannel& c : r.channels) putBe(p, c.samples[from + t], 4);
  return armouredReply("YG3", p);
}

// The 764-byte synchronous-run block: its own length, a known bit-rate code,
// mode 1 or 2, 1 to 4 addresses below 64.
bool syncRunFits(std::string_view data) {
  // The size test comes first because the offsets below are read without checks of their own.
  if (data.size() != kSyncRunBytes || getBe(data, 0, 4) != kSyncRunBytes) return false;
  const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(data[at]); };
  const std::size_t count = byteAt(43);
  if (byteAt(6) > 7 || (byteAt(44) != 1 && byteAt(44) != 2)) return false;
  if (count == 0 || count > kSyncRunMaxAddresses) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (byteAt(52 + i) >= 64) return false;
  }
  return true;
}

// A bus table the controller can use: the whole table, its header length
// 756 (or 0: no table), bus type CANopen, Profibus-DP or Interbus-S, each
// block with at most four entries and the sum of their lengths as its
// length, and a bus name whose first byte is 1 to 254.
constexpr std::size_t kBusTableBytes = 2996;
constexpr std::size_t kBusHeaderBytes = 756;
bool busTableFits(std::string_view d) {
  if (d.size() != kBusTableBytes) return false;
  const std::uint32_t headerLength = getBe(d, 0, 4);
  if (headerLength == 0) return true;
  if (headerLength != kBusHeaderBytes) return false;
  const auto type = static_cast<unsigned char>(d[6]);
  if (type != 1 && type != 2 && type != 4) return false;
  // Starts at 84 to skip the first 84 header bytes, which leaves eight blocks up to 756. In each,
  // entries of 18 bytes start at offset 12, so four of them fill the block exactly: 12 + 72 = 84.
  for (std::size_t block = 84; block < kBusHeaderBytes; block += 84) {
    const auto count = static_cast<unsigned char>(d[block + 3]);
    if (count > 4) return false;
    // Wider than a byte on purpose: lengths adding up to 256 or more cannot match the one-byte
    // total by wrapping round.
    unsigned sum = 0;
    for (std::size_t k = 0; k < count; ++k) sum += static_cast<unsigned char>(d[block + 12 + 18 * k + 3]);
    if (sum != static_cast<unsigned char>(d[block + 2])) return false;
  }
  const auto first = static_cast<unsigned char>(d[kBusHeaderBytes]);
  return first >= 1 && first <= 254;
}

// A sent block: the frame bytes 0 and 9 zero, the length within the payload
// and a block the controller can use.
bool namedBlockFits(std::string_view p, std::string_view name) {
  // Relies on namedBlock having made sure of 14 bytes: zero, the name in bytes 1 to 8, zero, and
  // the data length in bytes 10 to 13. The data starts at byte 14.
  if (p[0] != '\0' || p[9] != '\0') return false;
  const std::size_t length = getBe(p, 10, 4);
  if (14 + length > p.size() || !onlyPadding(p.substr(14 + length))) return false;
  if (name == "BUS_TAB_") return busTableFits(p.substr(14, length));
  return name != "GLF_EIN_" || syncRunFits(p.substr(14, length));
}

SimAnswer namedBlock(SimState& s, std::string_view text, bool send) {
  std::string p;
  if (!payloadOf(s, text, p) || p.size() < 14) return nakBecause(kMalformedReason);
  const std::string name = p.substr(1, 8);
  // Just these two names have storage; another name is refused even when the state is lenient.
  std::string* block = name == "BUS_TAB_" ? &s.busTable : name == "GLF_EIN_" ? &s.syncRun : nullptr;
  if (block == nullptr) return nakBecause(kMalformedReason);
  if (send) {
    if (!s.lenient && !namedBlockFits(p, name)) return nakBecause(kMalformedReason);
    *block = p.substr(14, getBe(p, 10, 4));
    // A table of header length 0 leaves the controller without one.
    if (name == "BUS_TAB_" && block->size() >= 4 && getBe(*block, 0, 4) == 0) block->clear();
    return {};
  }
  // A copy, so that the filler for an empty block goes into the reply without being stored.
  // Without a bus table the reply holds four 0xFF bytes, and without a synchronous-run block 764
  // zeros.
  std::string data = *block;
  if (data.empty()) data = name == "BUS_TAB_" ? std::string(4, '\xFF') : std::string(764, '\0');
  std::string out(1, '\0');
  out += name;
  out += '\0';
  putBe(out, static_cast<std::uint32_t>(data.size()), 4);
  return armouredReply("DA3", out + data);
}

// The axis count the controller reports with "@A" (one digit, 1 without).
int reportedAxes(const SimState& s) {
  const std::size_t at = s.identification.find("@A");
  if (at == std::string::npos || at + 2 >= s.identification.size()) return 1;
  const char digit = s.identification[at + 2];
  return digit >= '0' && digit <= '9' ? digit - '0' : 1;
}

// "ia@A<d>" starts the initialisation mode for d axes, "ie@A<d>" ends it;
// a controller takes no more axes than it has and no end without a start.
SimAnswer initMode(SimState& s, std::string_view text) {
  const bool start = text[1] == 'a';
  if (!s.lenient) {
    // The length is tested first, so text[4] is read only where it exists. With two axes reported,
    // "ia@A2" passes and "ia@A3" is refused.
    const bool wellFormed = text.size() == 5 && text.substr(2, 2) == "@A" && text[4] >= '0' && text[4] <= '9';
    if (!wellFormed || text[4] - '0' > reportedAxes(s) || (!start && !s.initActive))
      return nakBecause(kMalformedReason);
  }
  s.initActive = start;
  if (start) ++s.initStarts;
  return {};
}

}  // namespace

// Steps the status character from '1' to '2' to '3' and returns false from any other status.
// Clearing the poll count gives the next step its full number of polls.
bool advanceRecording(SimState& s) {
  if (s.recordingStatus != '1' && s.recordingStatus != '2') return false;
  ++s.recordingStatus;
  s.recordingPolls = 0;
  return true;
}

// True means the telegram was recognised, even if the answer in `a` is a NAK. On false neither `a`
// nor the state has been touched, so the caller can try something else.
bool answerDataTelegram(SimState& s, std::string_view text, SimAnswer& a) {
  const std::string_view head = text.substr(0, 3);
  if (head == "VA3")
    a = valueRead(s, text);
  else if (head == "VL1" || head == "VL2")
    a = registeredRead(s, head[2]);
  else if (head == "va3")
    a = valueWrite(s, text);
  else if (head == "KD0" || head == "KD1")
    a = curveRead(s, head[2] == '1');
  else if (head == "kd3" || head == "kp3")
    a = curveSend(s, text);
  else if (head == "yv3")
    a = recordingSetup(s, text);
  else if (text == "YSE") {
    // Ends the recording without clearing its set-up or samples; status '0' makes a strict state
    // refuse to read them.
    s.recordingStatus = '0';
    a = {};
  } else if (text == "YS")
    a = recordingStatus(s);
  else if (head.substr(0, 2) == "YG" && text.size() == 3)
    a = recordingBlock(s, text[2]);
  else if (head == "DA3" || head == "da3")
    a = namedBlock(s, text, head[0] == 'd');
  else if (head.substr(0, 2) == "ia" || head.substr(0, 2) == "ie")
    a = initMode(s, text);
  else if (text.substr(0, 4) == "t0 0") {
    s.faultDialog = std::string(text.substr(4));
    a = {};
  } else if (head.substr(0, 2) == "pk") {
    s.identificationSent = std::string(text.substr(2));
    a = {};
  } else
    return false;
  return true;
}

}  // namespace tools::kvxsim
