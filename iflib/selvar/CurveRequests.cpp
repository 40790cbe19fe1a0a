/*
 * Builds the telegrams that read and send curve tables and decodes the read replies into the
 * host's curve array. Every public function hands over to buildRead or sendCurves together with a
 * dialect, which settles count masks, rounding and timeouts. For reads, curveParser binds a
 * decoder and a dialect into a reply parser; replies name curves by a number starting at 1, which
 * curveOf turns into an array element. A definition read expects the point vectors to have the
 * right length already, and the counts read supplies that length in controllerPointCount. Sends
 * choose curves with selectCurves and write them with putCurve.
 */
#include "iflib/selvar/CurveRequests.h"

#include <cmath>
#include <string>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

// Number (1), count (2), then for x and y each a type, an exponent, a byte scaling and a 32-bit
// scaling (7): 3 + 2 * 7 = 17.
constexpr std::size_t kCurveHeaderBytes = 17;
constexpr std::uint32_t kEepromBit = 0x8000;
constexpr std::int32_t kSentExponent = 3;  // values travel x 1000
constexpr double kScaleFactor = 1000.0;
constexpr std::uint32_t kCurveSendTimeoutMs = 30000;
constexpr int kMaxXTyp = 4;
constexpr int kMaxYTyp = 3;

// Scaling field rules: a byte value, a 32-bit value x 1000, or nothing.
enum class Scaling { None, Byte, Milli };

// Other x types carry no factor, so both scaling fields are sent as 0 and xUmrech is read back as
// 0.0.
Scaling xScaling(std::int32_t xTyp) {
  if (xTyp == 3) return Scaling::Byte;
  if (xTyp == 4) return Scaling::Milli;
  return Scaling::None;
}

// Unlike x, y has a factor for every type, which is why readDefinition handles two cases for it.
Scaling yScaling(std::int32_t yTyp) { return (yTyp == 1 || yTyp == 2) ? Scaling::Byte : Scaling::Milli; }

// Writes five bytes in each case and zeroes the field not in use, so the header keeps its fixed
// size. A Milli value of 1.5 goes out as 1500.
void putScaling(PayloadWriter& w, Scaling s, double value) {
  const std::uint32_t raw = s == Scaling::Milli
                                ? static_cast<std::uint32_t>(static_cast<std::int32_t>(value * kScaleFactor))
                                : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  w.u8(s == Scaling::Byte ? raw : 0);
  w.u32(s == Scaling::Milli ? raw : 0);
}

// 1.0006 scales to about 1000.6, which the older dialect cuts to 1000 and the current one rounds
// to 1001.
std::int32_t coordinate(double v, CurveDialect d) {
  const double scaled = v * kScaleFactor;
  if (d == CurveDialect::Older) return static_cast<std::int32_t>(std::trunc(scaled));
  return static_cast<std::int32_t>(codec::roundHalfAway(scaled));
}

void putCurve(PayloadWriter& w, const KurvenDaten& c, std::uint32_t number, CurveDialect d) {
  std::uint32_t count = static_cast<std::uint32_t>(c.points.size()) & 0x7FFF;
  // The top bit shares the word with the count: 100 points with the EEPROM flag give 0x8064.
  if (d == CurveDialect::Current && c.eeprom == 1) count |= kEepromBit;
  w.u8(number);
  w.u16(count);
  w.u8(static_cast<std::uint32_t>(c.xTyp));
  w.u8(kSentExponent);
  putScaling(w, xScaling(c.xTyp), c.xUmrech);
  w.u8(static_cast<std::uint32_t>(c.yTyp));
  w.u8(kSentExponent);
  putScaling(w, yScaling(c.yTyp), c.yUmrech);
  for (const KurvenPunkt& p : c.points) {
    w.u32(static_cast<std::uint32_t>(coordinate(p.x, d)));
    w.u32(static_cast<std::uint32_t>(coordinate(p.y, d)));
  }
}

// The curves a send mode selects: every record numbered by position, or
// the first record numbered `count`.
std::vector<std::pair<const KurvenDaten*, std::uint32_t>> selectCurves(int mode, const KurvenDaten* curves,
                                                                       int count) {
  std::vector<std::pair<const KurvenDaten*, std::uint32_t>> out;
  if (curves == nullptr || count <= 0) return out;
  const bool single = mode == CurveSendMode::kOne || mode == CurveSendMode::kOnePoints;
  // In the single modes `count` is the curve number and not an array length, so only the first
  // record may be touched.
  const int n = single ? 1 : count;
  for (int i = 0; i < n; ++i) {
    if (curves[i].points.size() < 2) continue;  // fewer than 2 points are never sent
    // Numbers follow the array position, so a skipped curve leaves a gap: if the second of three
    // is too short, curves 1 and 3 are sent.
    out.emplace_back(&curves[i],
                     single ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(i + 1));
  }
  return out;
}

int sendCurves(int mode, KurvenDaten* curves, int count, ProtoRequest* request, int build, CurveDialect d) {
  if (mode < CurveSendMode::kAll || mode > CurveSendMode::kLast) return ProtoResult::kNoCurveToSend;
  const auto selected = selectCurves(mode, curves, count);
  std::size_t points = 0;
  for (const auto& [curve, number] : selected) points += curve->points.size();
  // One curve with 10 points needs 17 + 80 + 1 = 98 bytes, and the size returned is 98 / 7 * 8 +
  // 15 = 127.
  const std::size_t payloadBytes = kCurveHeaderBytes * selected.size() + 8 * points + 1;
  if (build == 0) return static_cast<int>(payloadBytes / 7 * 8 + 15);
  // Tested after the size query, which therefore returns 15 even when nothing can be sent.
  if (selected.empty()) return ProtoResult::kNoCurveToSend;
  std::vector<std::uint8_t> payload;
  payload.reserve(payloadBytes);
  PayloadWriter w(payload);
  w.u8(static_cast<std::uint32_t>(selected.size()));
  for (const auto& [curve, number] : selected) putCurve(w, *curve, number, d);
  // The payload is the same for both heads; the mode changes just the head, the flags and the
  // result.
  const bool definitions = mode != CurveSendMode::kAllPoints && mode != CurveSendMode::kOnePoints;
  const std::uint8_t flags = (mode == CurveSendMode::kAll || mode == CurveSendMode::kOne)
                                 ? (ProtoFlag::kWaitAfterFinalAck | ProtoFlag::kWaitAfterNakReason)
                                 : 0;
  const std::uint32_t timeout = d == CurveDialect::Older ? kDefaultTimeoutMs : kCurveSendTimeoutMs;
  placeTelegram(request, 0, armouredText(definitions ? "kd3" : "kp3", payload), {flags, timeout});
  // A definition send reports a warning code although its telegram has been placed.
  return definitions ? ProtoResult::kWarnCurveSend : ProtoResult::kOk;
}

// The curve array of the result and the curve a reply entry names; 0 and
// numbers above the array are outside it.
KurvenDaten* curveOf(const HostLink& h, std::uint32_t number) {
  std::uint32_t size = 0;
  auto* curves = static_cast<KurvenDaten*>(h.resultBuffer(size));
  if (curves == nullptr || number == 0 || number > size) return nullptr;
  return &curves[number - 1];
}

// For the field 0x8064 the current dialect yields 100 and the older one 32868.
std::uint32_t pointCount(std::uint32_t field, CurveDialect d) {
  return d == CurveDialect::Older ? field : field & 0x7FFF;
}

int readCounts(std::string_view text, const HostLink& h, CurveDialect d) {
  std::vector<std::uint8_t> payload;
  if (!decodeArmouredReply(text, payload) || payload.size() < 2) return ProtoResult::kCurveReplyNotArmoured;
  std::uint32_t size = 0;
  // Called for the capacity alone; curveOf fetches the array again for each entry.
  h.resultBuffer(size);
  const std::uint32_t curves = payload[1];
  if (curves > size) return ProtoResult::kTooManyCurves;
  PayloadReader r(payload, 2);
  for (std::uint32_t i = 0; i < curves; ++i) {
    if (!r.has(kCurveHeaderBytes)) return ProtoResult::kCurveReplyNotArmoured;
    const std::uint32_t number = r.u8();
    const std::uint32_t count = r.u16();
    // Steps over the other 14 bytes so the reader stands at the next entry.
    r.skip(kCurveHeaderBytes - 3);
    KurvenDaten* c = curveOf(h, number);
    // Counts stored for earlier entries remain when a later one fails.
    if (c == nullptr) return ProtoResult::kCurveNumberOutside;
    c->controllerPointCount = static_cast<std::int32_t>(pointCount(count, d));
  }
  return ProtoResult::kOk;
}

// Signed exponents of zero or below mean no scaling; 3 gives a divisor of 1000.
double factorOf(std::int32_t exponent) { return exponent <= 0 ? 1.0 : std::pow(10.0, exponent); }

// One definition entry with its points into the caller's curve.
int readDefinition(PayloadReader& r, const HostLink& h, CurveDialect d) {
  if (!r.has(kCurveHeaderBytes)) return ProtoResult::kCurveReplyNotArmoured;
  const std::uint32_t number = r.u8();
  const std::uint32_t field = r.u16();
  const auto xTyp = static_cast<std::int32_t>(r.u8());
  const auto xExp = static_cast<std::int8_t>(r.u8());
  const std::uint32_t xByte = r.u8();
  const auto xMilli = static_cast<std::int32_t>(r.u32());
  const auto yTyp = static_cast<std::int32_t>(r.u8());
  const auto yExp = static_cast<std::int8_t>(r.u8());
  const std::uint32_t yByte = r.u8();
  const auto yMilli = static_cast<std::int32_t>(r.u32());
  KurvenDaten* c = curveOf(h, number);
  if (c == nullptr) return ProtoResult::kCurveNumberOutside;
  const std::uint32_t count = pointCount(field, d);
  if (d == CurveDialect::Current) c->eeprom = (field & kEepromBit) ? 1 : 0;
  // Stored before the checks below, so after a count mismatch the caller can see how many points
  // the controller reported.
  c->controllerPointCount = static_cast<std::int32_t>(count);
  if (xTyp > kMaxXTyp) return ProtoResult::kBadXTyp;
  if (yTyp > kMaxYTyp) return ProtoResult::kBadYTyp;
  c->xTyp = xTyp;
  c->yTyp = yTyp;
  const Scaling xs = xScaling(xTyp), ys = yScaling(yTyp);
  // The factor is fixed at 0.001 here, while the exponents apply to the point coordinates.
  c->xUmrech = xs == Scaling::Byte ? xByte : xs == Scaling::Milli ? xMilli * 0.001 : 0.0;
  c->yUmrech = ys == Scaling::Byte ? yByte : yMilli * 0.001;
  // The vector is never resized here; the caller has to size it beforehand.
  if (c->points.size() != count) return ProtoResult::kPointCountMismatch;
  // Testing for all points at once means a short reply changes none of them.
  if (!r.has(8 * static_cast<std::size_t>(count))) return ProtoResult::kCurveReplyNotArmoured;
  const double xf = factorOf(xExp), yf = factorOf(yExp);
  // Starting from 0 keeps zero inside the range: y values from 5 to 9 give yMin 0 and yMax 9.
  c->yMin = 0.0;
  c->yMax = 0.0;
  for (KurvenPunkt& p : c->points) {
    p.x = static_cast<std::int32_t>(r.u32()) / xf;
    p.y = static_cast<std::int32_t>(r.u32()) / yf;
    c->yMax = std::max(c->yMax, p.y);
    c->yMin = std::min(c->yMin, p.y);
  }
  if (!c->points.empty()) {
    // Taken from the two end points without a search, so these are the extremes when the points
    // are in ascending x order.
    c->xMin = c->points.front().x;
    c->xMax = c->points.back().x;
  }
  return ProtoResult::kOk;
}

int readDefinitions(std::string_view text, const HostLink& h, CurveDialect d) {
  std::vector<std::uint8_t> payload;
  if (!decodeArmouredReply(text, payload) || payload.size() < 2) return ProtoResult::kCurveReplyNotArmoured;
  std::uint32_t size = 0;
  h.resultBuffer(size);
  const std::uint32_t curves = payload[1];
  if (curves > size) return ProtoResult::kTooManyCurves;
  PayloadReader r(payload, 2);
  for (std::uint32_t i = 0; i < curves; ++i) {
    const int code = readDefinition(r, h, d);
    // An entry that fails may leave its points unread, so the start of the next one is unknown and
    // the loop has to stop.
    if (code != ProtoResult::kOk) return code;
  }
  return ProtoResult::kOk;
}

// Reader and dialect are template arguments, which gives a plain function that fits
// ProtoReplyParser and needs no stored state.
template <int (*Read)(std::string_view, const HostLink&, CurveDialect), CurveDialect D>
int curveParser(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  *code = Read(text, HostLink(host, s), D);
  return 1;
}

int buildRead(ProtoRequest* request, int build, const char* text, ProtoReplyParser parser,
              std::uint32_t timeout) {
  if (build == 0) return static_cast<int>(framedSize(text));
  placeTelegram(request, 0, text, {ProtoFlag::kReplyExpected, timeout, parser});
  return ProtoResult::kOk;
}

}  // namespace

int KurvenDefHolenS(ProtoRequest* request, int build) {
  return buildRead(request, build, "KD0", &curveParser<readCounts, CurveDialect::Current>, kDefaultTimeoutMs);
}

// The caller's point vectors must match the controller's counts before the reply is parsed,
// usually by running KurvenDefHolenS first.
int KurvenDefPunkteHolenS(ProtoRequest* request, int build) {
  return buildRead(request, build, "KD1", &curveParser<readDefinitions, CurveDialect::Current>,
                   kCurveSendTimeoutMs);
}

int KurvenSendenS(int mode, KurvenDaten* curves, int count, ProtoRequest* request, int build) {
  return sendCurves(mode, curves, count, request, build, CurveDialect::Current);
}

// Same telegram as KurvenDefHolenS; the difference lies in the parser, which takes all 16 bits as
// the count.
int KurvenDefHolenOld(ProtoRequest* request, int build) {
  return buildRead(request, build, "KD0", &curveParser<readCounts, CurveDialect::Older>, kDefaultTimeoutMs);
}

int KurvenDefPunkteHolenOld(ProtoRequest* request, int build) {
  return buildRead(request, build, "KD1", &curveParser<readDefinitions, CurveDialect::Older>,
                   kDefaultTimeoutMs);
}

// Shares the selection rules and result codes of KurvenSendenS, but drops the EEPROM flag and
// truncates coordinates.
int KurvenSendenOld(int mode, KurvenDaten* curves, int count, ProtoRequest* request, int build) {
  return sendCurves(mode, curves, count, request, build, CurveDialect::Older);
}

}  // namespace iflib::selvar
