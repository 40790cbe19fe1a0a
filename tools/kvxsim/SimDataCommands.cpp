#include "tools/kvxsim/SimDataCommands.h"

#include <algorithm>

#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

constexpr std::uint16_t kOutputSwitch = 62;
constexpr unsigned kMalformed = 0x0012;

SimAnswer reply(std::string text) { return {true, 0, true, std::move(text)}; }
SimAnswer nakWith(unsigned reason) { return {false, reason, false, {}}; }

SimAnswer armouredReply(std::string_view head, const std::string& bytes) {
  return reply(std::string(head) + armour(bytes));
}

// Values of a list of entries (7 bytes each) from byte `from` of `entries`.
std::string listValues(SimState& s, std::string_view entries, bool flags) {
  std::string out;
  const std::size_t n = entries.size() / 7;
  putBe(out, static_cast<std::uint32_t>(n), 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto number = static_cast<std::uint16_t>(getBe(entries, 7 * i, 2));
    const std::uint32_t address = getBe(entries, 7 * i + 3, 4);
    if (!flags)
      putBe(out, toControllerFloat(s.parameters[{number, address}]), 4);
    else if (number == kOutputSwitch && address == 0)
      putBe(out, s.outputsOn ? 1 : 0, 4);
    else
      putBe(out, s.flagWords[{number, address}], 4);
  }
  return out;
}

SimAnswer valueRead(SimState& s, std::string_view text) {
  const std::string p = unarmour(text.substr(3));
  if (p.size() < 3) return nakWith(kMalformed);
  const char mode = p[0];
  const std::size_t n = getBe(p, 1, 2);
  const std::string entries = p.substr(3, std::min(p.size() - 3, 7 * n));
  const bool flags = getBe(entries, 0, 2) == kOutputSwitch && mode != '1';
  if (mode == '1') s.registeredParameters = entries;
  if (mode == '2') s.registeredFlags = entries;
  if (mode == '1' || mode == '2') s.holdsRegistration = true;
  return armouredReply("VA3", std::string(1, mode) + listValues(s, entries, flags));
}

SimAnswer registeredRead(SimState& s, char which) {
  const std::string& entries = which == '1' ? s.registeredParameters : s.registeredFlags;
  if (!s.holdsRegistration || entries.empty())
    return armouredReply("VA3", std::string(1, which) + std::string(2, '\0'));
  return armouredReply("VA3", std::string(1, which) + listValues(s, entries, which == '2'));
}

SimAnswer valueWrite(SimState& s, std::string_view text) {
  const std::string p = unarmour(text.substr(3));
  if (p.size() < 3) return nakWith(kMalformed);
  const bool set = p[0] == 'S';
  const std::size_t n = getBe(p, 1, 2);
  const auto number = static_cast<std::uint16_t>(getBe(p, 3, 2));
  if (n == 1 && number == kOutputSwitch && getBe(p, 6, 4) == 0) {
    s.outputsOn = set;
    return {};
  }
  const bool flagWrite = n == 1 && s.flagWords.count({number, getBe(p, 9, 1)}) != 0;
  if (flagWrite || p[0] == 'R') {
    const std::uint32_t word = getBe(p, 9, 1);
    std::uint32_t mask = 0;
    for (int i = 3; i >= 0; --i) mask = (mask << 8) | getBe(p, 10 + static_cast<std::size_t>(i), 1);
    std::uint32_t& w = s.flagWords[{number, word}];
    w = set ? (w | mask) : (w & ~mask);
    return {};
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = 3 + 11 * i;
    if (at + 11 > p.size()) return nakWith(kMalformed);
    s.parameters[{static_cast<std::uint16_t>(getBe(p, at, 2)), getBe(p, at + 3, 4)}] =
        fromControllerFloat(getBe(p, at + 7, 4));
  }
  return {};
}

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

SimAnswer curveSend(SimState& s, std::string_view text) {
  const std::string p = unarmour(text.substr(3));
  const std::size_t count = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
  std::size_t at = 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 17 > p.size()) return nakWith(kMalformed);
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
    if (at + 8 * points > p.size()) return nakWith(kMalformed);
    for (std::size_t k = 0; k < points; ++k, at += 8)
      c.points.emplace_back(static_cast<std::int32_t>(getBe(p, at, 4)),
                            static_cast<std::int32_t>(getBe(p, at + 4, 4)));
    s.curves[number] = c;
  }
  return {};
}

// A set-up starts a recording whose samples are a ramp per channel.
SimAnswer recordingSetup(SimState& s, std::string_view text) {
  s.recordingSetup = unarmour(text.substr(3));
  const std::size_t count = s.recordingSetup.empty() ? 0 : static_cast<unsigned char>(s.recordingSetup[0]);
  s.recording.channels.assign(count, {});
  for (std::size_t k = 0; k < count; ++k) {
    SimRecordingChannel& c = s.recording.channels[k];
    c.entry = s.recordingSetup.substr(1 + 7 * k, 7);
    for (std::uint32_t t = 0; t < 120; ++t) c.samples.push_back(static_cast<std::uint32_t>(1000 * k + t));
  }
  s.recording.divider = static_cast<std::int32_t>(getBe(s.recordingSetup, 1 + 7 * count, 4));
  const bool trigger = getBe(s.recordingSetup, 5 + 7 * count, 1) == 1;
  s.recording.trigger = trigger ? s.recordingSetup.substr(6 + 7 * count, 17) : std::string();
  s.recordingStatus = '2';
  return {};
}

std::size_t sampleCount(const SimRecording& r) {
  return r.channels.empty() ? 0 : r.channels.front().samples.size();
}

std::size_t lastBlock(const SimRecording& r) {
  return (sampleCount(r) + r.samplesPerBlock - 1) / r.samplesPerBlock;
}

std::string blockZero(const SimRecording& r) {
  std::string p = "0";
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
  const std::size_t b = static_cast<unsigned char>(digit) - '0';
  if (b == 0) return armouredReply("YG3", blockZero(r));
  if (b > lastBlock(r)) return nakWith(kMalformed);
  const std::size_t from = (b - 1) * r.samplesPerBlock;
  const std::size_t n = std::min<std::size_t>(r.samplesPerBlock, sampleCount(r) - from);
  std::string p(1, digit);
  p += std::string(2, '\0');
  putBe(p, static_cast<std::uint32_t>(n), 2);
  for (std::size_t t = 0; t < n; ++t)
    for (const SimRecordingChannel& c : r.channels) putBe(p, c.samples[from + t], 4);
  return armouredReply("YG3", p);
}

SimAnswer namedBlock(SimState& s, std::string_view text, bool send) {
  const std::string p = unarmour(text.substr(3));
  if (p.size() < 14) return nakWith(kMalformed);
  const std::string name = p.substr(1, 8);
  std::string* block = name == "BUS_TAB_" ? &s.busTable : name == "GLF_EIN_" ? &s.syncRun : nullptr;
  if (block == nullptr) return nakWith(kMalformed);
  if (send) {
    *block = p.substr(14, getBe(p, 10, 4));
    return {};
  }
  std::string data = *block;
  if (data.empty()) data = name == "BUS_TAB_" ? std::string(4, '\xFF') : std::string(764, '\0');
  std::string out(1, '\0');
  out += name;
  out += '\0';
  putBe(out, static_cast<std::uint32_t>(data.size()), 4);
  return armouredReply("DA3", out + data);
}

}  // namespace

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
    s.recordingStatus = '0';
    a = {};
  } else if (text == "YS")
    a = reply(std::string("YS") + s.recordingStatus);
  else if (head.substr(0, 2) == "YG" && text.size() == 3)
    a = recordingBlock(s, text[2]);
  else if (head == "DA3" || head == "da3")
    a = namedBlock(s, text, head[0] == 'd');
  else if (head.substr(0, 2) == "ia" || head.substr(0, 2) == "ie") {
    s.initActive = head[1] == 'a';
    if (s.initActive) ++s.initStarts;
    a = {};
  } else if (text.substr(0, 4) == "t0 0") {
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
