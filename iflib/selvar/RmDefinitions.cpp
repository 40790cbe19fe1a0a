/*
 * Turns parameter definition records into telegram text and fetched telegram text back into
 * records that end up in a definition file. RMDefHolenS builds the fetch request, stores the
 * target path at the start of the request buffer and names parseDefinitions as the reply parser.
 * That parser walks the reply with a DefinitionReader, gathers the records in a table and saves it
 * under the stored path, so the path must stay in the buffer until the reply has been handled.
 * definitionText is the sending side, and its current layout has to match what the reader expects.
 */
#include "iflib/selvar/RmDefinitions.h"

#include <cstring>
#include <string_view>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/RmRequests.h"
#include "iflib/selvar/RmTexts.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/Telegrams.h"
#include "records/CParamDefTabelle.h"

namespace iflib::selvar {

namespace {

// Length of the reply head before the first entry. It equals the heads that RMDefSendenS writes:
// letter, set, 13-character file field and two digits make 17; letter, set, "MP0", set and "00"
// make 8.
constexpr std::size_t kFSkip = 17;
constexpr std::size_t kDSkip = 8;
constexpr std::size_t kControllerTextMax = 16;
constexpr std::size_t kNumberTextMax = 16;
constexpr std::uint8_t kTransferBit = 0x80;

std::string field(const char* text, std::size_t bytes) { return std::string(text, strnlen(text, bytes)); }

// A number text preceded by a blank when it begins with a digit, so that
// it stays apart from the one before it.
std::string separated(const std::string& t) {
  return (!t.empty() && t[0] >= '0' && t[0] <= '9') ? " " + t : t;
}

// The format digit travels one higher than it is stored, so '3' is sent as "4"; a character that
// is no hexadecimal digit counts as 0 and is sent as "1". The reader refuses a 0 and subtracts the
// one again.
std::string formatDigitPlusOne(unsigned char format) {
  return hex(static_cast<unsigned>(std::max(hexDigitValue(static_cast<char>(format)), 0) + 1), 1);
}

// Reads the fetched definitions one entry at a time.
class DefinitionReader {
 public:
  explicit DefinitionReader(std::string_view text, std::size_t pos) : t_(text), pos_(pos) {}
  bool atEnd() const { return pos_ >= t_.size(); }
  int next(ParamDefEintrag& r);

 private:
  // Hands out the next n characters, or fails without moving. The subtraction is unsigned and
  // needs pos_ to lie within the text, which is why readDefinitions asks atEnd before it calls
  // next.
  bool take(std::size_t n, std::string_view& out) {
    if (t_.size() - pos_ < n) return false;
    out = std::string_view(t_).substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool hexNumber(std::size_t n, int& value) {
    std::string_view s;
    if (!take(n, s)) return false;
    value = 0;
    for (char c : s) {
      const int d = hexDigitValue(c);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    return true;
  }
  int numbers(ParamDefEintrag& r);
  int stringValue(ParamDefEintrag& r);

  std::string t_;
  std::size_t pos_;
};

// Reads the fields strictly in the order definitionText writes them; most have a fixed width or a
// length in front, so one wrong length shifts everything behind it. On failure the record is left
// partly filled and the caller drops it.
int DefinitionReader::next(ParamDefEintrag& r) {
  constexpr int kBad = ProtoResult::kDefinitionsBadKind;
  std::string_view s;
  if (!take(4, s) || (s[0] != 'R' && s[0] != 'M')) return kBad;
  for (char c : s.substr(1))
    if (c < '0' || c > '9') return kBad;
  r.idText[0] = s[0];
  std::memcpy(r.text, s.data(), 4);
  r.paramNumber = std::stoi(std::string(s.substr(1)));
  int length = 0;
  if (!hexNumber(2, length)) return kBad;
  // Checked before the copy, because the two length digits could announce up to 255 characters.
  if (length > static_cast<int>(kControllerTextMax)) return ProtoResult::kDefControllerTextTooLong;
  if (!take(static_cast<std::size_t>(length), s)) return kBad;
  std::memcpy(r.controllerText, s.data(), s.size());
  if (!take(2, s)) return kBad;
  std::memcpy(r.group, s.data(), 2);
  if (!take(1, s)) return kBad;
  r.access = s[0];
  if (!take(2, s)) return kBad;
  std::memcpy(r.type, s.data(), 2);
  // The type decides the width of the next field: four hexadecimal digits of capacity for a
  // string, one format digit for a number. The type must therefore be stored before IsString is
  // asked.
  if (r.IsString()) {
    int capacity = 0;
    if (!hexNumber(4, capacity)) return kBad;
    r.format = static_cast<unsigned char>(capacity);
    r.stringValue.Allocate(capacity);
  } else {
    int digit = 0;
    if (!hexNumber(1, digit) || digit == 0) return kBad;
    r.format = static_cast<unsigned char>(hex(static_cast<unsigned>(digit - 1), 1)[0]);
  }
  if (!take(3, s)) return kBad;
  r.decimals = s[0];
  // One character carries two values: the low seven bits are the number, the top bit is the
  // transfer mark. 0x85 gives number 5 and mark '1'.
  r.number = static_cast<unsigned char>(s[1]) & 0x7F;
  r.transferMark = (static_cast<unsigned char>(s[1]) & kTransferBit) ? '1' : '0';
  r.extraMark = s[2];
  return r.IsString() ? stringValue(r) : numbers(r);
}

int DefinitionReader::numbers(ParamDefEintrag& r) {
  // Decimal commas of the three numbers become points, up to the next entry.
  for (std::size_t p = pos_; p < t_.size() && t_[p] != 'R' && t_[p] != 'M'; ++p)
    if (t_[p] == ',') t_[p] = '.';
  char* targets[] = {r.minText, r.maxText, r.value};
  const int tooLong[] = {ProtoResult::kDefMinTooLong, ProtoResult::kDefMaxTooLong,
                         ProtoResult::kDefValueTooLong};
  // Minimum, maximum and value have no length in front, so a blank or a minus sign is what ends
  // the number before. "0 100-5" is read as 0, 100 and -5. Blanks are skipped only from the second
  // number on.
  for (int i = 0; i < 3; ++i) {
    std::string value;
    while (pos_ < t_.size() && t_[pos_] == ' ' && i > 0) ++pos_;
    if (!scanNumberText(t_, pos_, value)) return ProtoResult::kDefinitionsBadKind;
    if (value.size() > kNumberTextMax) return tooLong[i];
    std::memcpy(targets[i], value.c_str(), value.size() + 1);
  }
  return ProtoResult::kOk;
}

int DefinitionReader::stringValue(ParamDefEintrag& r) {
  int length = 0;
  if (!hexNumber(4, length)) return ProtoResult::kDefinitionsBadKind;
  // The text must fit the capacity read earlier in the same entry, so this check comes before
  // SetText.
  if (length > r.format) return ProtoResult::kDefStringTooLong;
  std::string_view s;
  if (!take(static_cast<std::size_t>(length), s)) return ProtoResult::kDefinitionsBadKind;
  r.stringValue.SetText(std::string(s).c_str());
  // A string entry carries no limits on the wire; both texts become "0", copied together with the
  // terminating zero.
  std::memcpy(r.minText, "0", 2);
  std::memcpy(r.maxText, "0", 2);
  return ProtoResult::kOk;
}

// A fetched record replaces one of the same number in its place.
bool addDefinition(CParamDefTabelle& table, const ParamDefEintrag& r) {
  if (ParamDefEintrag* existing = table.Find(r.paramNumber)) {
    CParamDefTabelle::CopyRecord(*existing, r);
    return true;
  }
  return table.Add(&r, r.paramNumber, nullptr) >= 0;
}

// Saves only after the whole reply has been read, so a bad entry leaves the file unwritten. A
// reply with nothing behind its head still saves an empty table.
int readDefinitions(std::string_view reply, const HostLink& h) {
  if (reply.empty() || (reply[0] != 'F' && reply[0] != 'D')) return ProtoResult::kDefinitionsBadKind;
  DefinitionReader reader(reply, reply[0] == 'F' ? kFSkip : kDSkip);
  CParamDefTabelle table;
  while (!reader.atEnd()) {
    ParamDefEintrag r;
    const int code = reader.next(r);
    if (code != ProtoResult::kOk) return code;
    if (!addDefinition(table, r)) return ProtoResult::kDefCannotAdd;
  }
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  // The buffer begins with the zero-terminated path that RMDefHolenS placed there, so its start
  // can be passed as the file name.
  h.services()->GetTelegram(h.host(), &buffer, &offset);
  if (table.Save(reinterpret_cast<const char*>(buffer)) != 0) return ProtoResult::kDefFileNotWritten;
  std::uint32_t words = 0;
  auto* out = static_cast<std::uint32_t*>(h.resultBuffer(words));
  // The count is optional: without a result buffer the file is still written and the fetch
  // succeeds. It is taken from the table, so an entry that replaced an earlier one is not counted
  // twice.
  if (out != nullptr && words >= 1) out[0] = static_cast<std::uint32_t>(table.GetKeyList().size());
  return ProtoResult::kOk;
}

// The return value is 1 whatever happens; success or failure travels in code.
int parseDefinitions(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  *code = readDefinitions(text, HostLink(host, s));
  return 1;
}

}  // namespace

std::string definitionText(const ParamDefEintrag& r, bool older) {
  const std::string ctl = field(r.controllerText, sizeof r.controllerText);
  std::string t(1, r.idText[0]);
  t += rmNumber(r);
  t += hex(static_cast<unsigned>(ctl.size()), 2) + ctl;
  t += field(r.group, 2);
  t += r.access;
  t += field(r.type, 2);
  const bool asString = r.IsString() && !older;
  t += asString ? hex(r.format, 4) : formatDigitPlusOne(r.format);
  t += r.decimals;
  if (older) {
    t += r.transferMark;
  } else {
    // The reverse of the split in DefinitionReader::next: number 5 with transfer mark '1' becomes
    // the single character 0x85. The older layout sends the mark itself in this place and leaves
    // the number out.
    const auto mark =
        static_cast<unsigned char>((r.number & 0xFF) | (r.transferMark == '1' ? kTransferBit : 0));
    t += static_cast<char>(mark);
  }
  t += r.extraMark;
  if (asString) {
    const std::string value = r.stringValue.GetText();
    return t + hex(static_cast<unsigned>(value.size()), 4) + value;
  }
  const std::string value = r.IsString() ? std::string(r.stringValue.GetText()).substr(0, kNumberTextMax)
                                         : field(r.value, sizeof r.value);
  // The minimum needs no blank because a single fixed character, extraMark, stands before it. The
  // other two do, or 0 and 100 would run together as "0100".
  return t + field(r.minText, sizeof r.minText) + separated(field(r.maxText, sizeof r.maxText)) +
         separated(value);
}

int RMDefHolenS(const char* kindText, int set, const std::string& path, ProtoRequest* request, int build) {
  const char kind = rmKind(kindText), setChar = rmSetChar(set);
  // With build 0 nothing is written and the result is the buffer size needed. An unknown kind
  // yields 1 here, so its error code comes from the building call.
  if (build == 0) return kind == 0 ? 1 : static_cast<int>(path.size() + 7);
  if (kind == 0) return ProtoResult::kDefinitionsBadKind;
  if (setChar == 0) return ProtoResult::kBadDefinitionSet;
  std::memcpy(request->buffer, path.c_str(), path.size() + 1);
  // The reply must begin with the same letter, 'F' or 'D'. The array has no terminating zero,
  // hence the explicit length below.
  const char head[2] = {kind == 'R' ? 'F' : 'D', setChar};
  placeTelegram(request, static_cast<std::uint32_t>(path.size() + 1), {head, 2},
                {ProtoFlag::kReplyExpected, kDefinitionTimeoutMs, &parseDefinitions});
  return ProtoResult::kOk;
}

}  // namespace iflib::selvar
