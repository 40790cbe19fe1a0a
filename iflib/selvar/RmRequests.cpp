/*
 * Builds the value and definition telegrams and reads fetched values back into the caller's
 * records. The public functions are called with build 0 to learn the buffer size and with another
 * build value to write the telegram; both passes assemble the same text, and buildText decides
 * what becomes of it. A value fetch also names a parser, which later walks the record list in the
 * order of the request. The list must therefore stay unchanged between request and reply.
 */
#include "iflib/selvar/RmRequests.h"

#include <algorithm>
#include <cstring>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/RmDefinitions.h"
#include "iflib/selvar/RmTexts.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

constexpr std::size_t kRSkip = 17;  // reply characters before the first R entry
constexpr std::size_t kMSkip = 8;
constexpr std::size_t kValueChars = 16;
constexpr char kSeparator = ' ';

enum class RmDialect { Current, Older };

// Used both when a fetch is built and when its reply is read. The two must agree on which records
// are skipped, or the entries would be matched with the wrong records.
bool takesPart(const ParamDefEintrag* r, RmDialect d) {
  return r != nullptr && (d == RmDialect::Older || !leftOut(*r));
}

// The value text a record sends; the older build sends a string record's
// text in the number's place, never more than a number's width.
std::string valueText(const ParamDefEintrag& r, RmDialect d) {
  if (d == RmDialect::Older && r.IsString())
    return std::string(r.stringValue.GetText()).substr(0, kValueChars);
  return std::string(r.value, strnlen(r.value, sizeof r.value));
}

// An R head has 1 + 1 + 13 = 15 characters and an M head 1 + 1 + 3 + 1 = 6. Sending adds "00",
// which gives 17 and 8, the same lengths the reply parser skips.
std::string valuesHead(char kind, char set, const std::string& file, bool send) {
  std::string head;
  if (kind == 'R')
    head = std::string(1, send ? 'r' : 'R') + set + rmFileField(file);
  else
    head = std::string(1, send ? 'm' : 'M') + set + "MP0" + set;
  if (send) head += "00";
  return head;
}

// One fetched entry into its record; moves pos behind it.
int readValueEntry(std::string_view text, std::size_t& pos, ParamDefEintrag& r, RmDialect d) {
  const std::size_t start = pos;
  // The separator is stepped over without being looked at.
  std::size_t p = start + 1;  // the separator
  std::size_t digitsEnd = p;
  // The current build stops after three digits because a string's length digits follow directly:
  // in "0050003ABC" the number is 005, the length 0003 and the text ABC. The older build takes the
  // whole run of digits.
  while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9' &&
         (d == RmDialect::Older || digitsEnd < p + 3))
    ++digitsEnd;
  const std::string number(text.substr(std::min(p, text.size()), digitsEnd - std::min(p, digitsEnd)));
  long long seen = 0;
  // Held at 2 to the power of 40, so a long run of digits cannot overflow.
  for (char c : number) seen = std::min<long long>(seen * 10 + (c - '0'), 1LL << 40);
  // The entry must belong to the record whose turn it is; entries in another order are refused,
  // not searched for.
  if (number.empty() || (d == RmDialect::Current && number.size() != 3) || seen != r.paramNumber)
    return ProtoResult::kValuesOtherNumber;
  p = digitsEnd;
  if (d == RmDialect::Current && r.IsString()) {
    if (p + 4 > text.size()) return ProtoResult::kValuesOtherNumber;
    int length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = length * 16 + std::max(hexDigitValue(text[p + i]), 0);
    // A character that is no hexadecimal digit has counted as 0 in the length. The capacity is
    // checked before the record is touched.
    if (length > r.stringValue.GetCapacity()) return ProtoResult::kStringTooLong;
    // The text starts 8 characters behind the entry's start: separator 1, number 3, length 4.
    const std::string value(text.substr(std::min(start + 8, text.size()), static_cast<std::size_t>(length)));
    r.changed = value != r.stringValue.GetText() ? 1 : 0;
    r.stringValue.SetText(value.c_str());
    pos = start + 8 + static_cast<std::size_t>(length);
    return ProtoResult::kOk;
  }
  std::string value;
  if (!scanNumberText(text, p, value) || value.size() > kValueChars) return ProtoResult::kValueTextTooLong;
  // The old text has to be read before the new one overwrites it, since changed records whether
  // the two differ. The comparison is by text, so "1.0" and "1.00" count as different.
  const std::string old = valueText(r, d);
  r.changed = value != old ? 1 : 0;
  if (d == RmDialect::Older && r.IsString())
    r.stringValue.SetText(value.c_str());
  else
    std::memcpy(r.value, value.c_str(), value.size() + 1);
  pos = p;
  return ProtoResult::kOk;
}

int parseValues(std::string_view reply, const HostLink& h, RmDialect d) {
  std::string text(reply);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() || (text[0] != 'R' && text[0] != 'M')) return ProtoResult::kValuesBadKind;
  std::size_t pos = text[0] == 'R' ? kRSkip : kMSkip;
  std::uint32_t size = 0;
  auto* records = static_cast<RecordList*>(h.resultBuffer(size));
  // Without a list there is nowhere to put the values, and the reply counts as handled.
  if (records == nullptr) return ProtoResult::kOk;
  for (ParamDefEintrag* r : *records) {
    // A reply that ends early is accepted: the remaining records keep their values and their
    // changed marks.
    if (pos >= text.size()) break;
    if (!takesPart(r, d)) continue;
    const int code = readValueEntry(text, pos, *r, d);
    // Records read before the failing entry keep their new values; nothing is rolled back.
    if (code != ProtoResult::kOk) return code;
  }
  return ProtoResult::kOk;
}

// The parser signature has no room for the dialect, so it is a template argument and each dialect
// gets a function address of its own.
template <RmDialect D>
int valuesParser(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  *code = parseValues(text, HostLink(host, s), D);
  return 1;
}

int checkValueArgs(char kind, char set, const RecordList& records) {
  if (kind == 0) return ProtoResult::kValuesBadKind;
  if (set == 0) return ProtoResult::kBadValueSet;
  if (records.empty()) return ProtoResult::kEmptyRecordList;
  return ProtoResult::kOk;
}

int buildText(ProtoRequest* request, int build, const std::string& text, std::size_t minimum,
              const RequestShape& shape) {
  // The larger of the two sizes is returned, so the buffer holds the framed text even where the
  // formula falls short of it.
  if (build == 0) return static_cast<int>(std::max<std::size_t>(minimum, framedSize(text)));
  placeTelegram(request, 0, text, shape);
  return ProtoResult::kOk;
}

int valuesFetch(const char* kindText, const RecordList& records, const std::string& file, int set,
                ProtoRequest* request, int build, RmDialect d) {
  const char kind = rmKind(kindText), setChar = rmSetChar(set);
  if (build == 0 && kind == 0) return 1;
  // The sizing pass checks only the kind; a bad set or an empty list is reported when the telegram
  // is built.
  const int check = build == 0 ? 0 : checkValueArgs(kind, setChar, records);
  if (check != ProtoResult::kOk) return check;
  std::string text = valuesHead(kind, setChar, file, false);
  for (const ParamDefEintrag* r : records)
    if (takesPart(r, d)) text += kSeparator + rmNumber(*r);
  // Four characters per record, the separator and a three-digit number: ten R records give 4 * 10
  // + 19 = 59. Records that are left out are counted too, so the formula may exceed the real text.
  const std::size_t formula = 4 * records.size() + (kind == 'R' ? 19 : 10);
  const ProtoReplyParser parser =
      d == RmDialect::Older ? &valuesParser<RmDialect::Older> : &valuesParser<RmDialect::Current>;
  return buildText(request, build, text, formula, {ProtoFlag::kReplyExpected, kDefaultTimeoutMs, parser});
}

int valuesSend(const char* kindText, const RecordList& records, const std::string& file, int set,
               ProtoRequest* request, int build, RmDialect d) {
  const char kind = rmKind(kindText), setChar = rmSetChar(set);
  if (build == 0 && kind == 0) return 1;
  const int check = build == 0 ? 0 : checkValueArgs(kind, setChar, records);
  if (check != ProtoResult::kOk) return check;
  std::string text = valuesHead(kind, setChar, file, true);
  std::size_t formula = kind == 'R' ? 21 : 12;
  for (const ParamDefEintrag* r : records) {
    if (!takesPart(r, d)) continue;
    text += kSeparator + rmNumber(*r);
    if (d == RmDialect::Current && r->IsString()) {
      const std::string value = r->stringValue.GetText();
      text += hex(static_cast<unsigned>(value.size()), 4) + value;
      // Separator and number take 4, the length digits another 4: the text "ABC" adds 4 + 3 + 4 =
      // 11. A number record adds 4 + 16 = 20 however short its value is.
      formula += 4 + value.size() + 4;
    } else {
      text += valueText(*r, d);
      formula += d == RmDialect::Older ? 20 : 4 + kValueChars;
    }
  }
  return buildText(request, build, text, formula, {0, kDefaultTimeoutMs});
}

}  // namespace

int RMWerteHolenS(const char* kind, const RecordList& records, const std::string& fileName, int set,
                  ProtoRequest* request, int build) {
  return valuesFetch(kind, records, fileName, set, request, build, RmDialect::Current);
}

int RMWerteSendenS(const char* kind, const RecordList& records, const std::string& fileName, int set,
                   ProtoRequest* request, int build) {
  return valuesSend(kind, records, fileName, set, request, build, RmDialect::Current);
}

int RMWerteHolenOld(const char* kind, const RecordList& records, const std::string& fileName, int set,
                    ProtoRequest* request, int build) {
  return valuesFetch(kind, records, fileName, set, request, build, RmDialect::Older);
}

int RMWerteSendenOld(const char* kind, const RecordList& records, const std::string& fileName, int set,
                     ProtoRequest* request, int build) {
  return valuesSend(kind, records, fileName, set, request, build, RmDialect::Older);
}

// Unlike the value requests, this accepts an empty list and then sends the head alone. Null
// entries and records marked '2' are skipped in both the text and the size.
int RMDefSendenS(const char* kindText, const RecordList& records, const std::string& fileName, int set,
                 int mode, ProtoRequest* request, int build) {
  const char kind = rmKind(kindText), setChar = rmSetChar(set);
  if (build == 0 && kind == 0) return 1;
  if (build != 0) {
    if (kind == 0) return ProtoResult::kDefinitionsBadKind;
    if (setChar == 0) return ProtoResult::kBadDefinitionSet;
    if (mode < 0 || mode > 3) return ProtoResult::kBadDefinitionMode;
  }
  // The mode travels only in the R head; the M head ends in "00" whatever the mode. The mask keeps
  // the character between '0' and '3' in the sizing pass too, where the mode has not been checked.
  std::string text = kind == 'R' ? std::string("f") + setChar + rmFileField(fileName) + "0" +
                                       static_cast<char>('0' + (mode & 3))
                                 : std::string("d") + setChar + "MP0" + setChar + "00";
  std::size_t formula = kind == 'R' ? 21 : 12;
  for (const ParamDefEintrag* r : records) {
    if (r == nullptr || leftOut(*r)) continue;
    text += definitionText(*r, false);
    formula += 30 + (r->IsString() ? std::strlen(r->stringValue.GetText()) + 8 : 51);
  }
  // Only an R send asks for the two waits; an M send goes out with no flags.
  const std::uint8_t flags =
      kind == 'R' ? (ProtoFlag::kWaitAfterFinalAck | ProtoFlag::kWaitAfterNakReason) : 0;
  return buildText(request, build, text, formula, {flags, kDefinitionTimeoutMs});
}

int RMDefSendenOld(const char* kindText, const RecordList& records, const std::string& fileName, int set,
                   ProtoRequest* request, int build) {
  const char kind = rmKind(kindText), setChar = rmSetChar(set);
  if (build == 0 && kind == 0) return 1;
  if (build != 0) {
    if (kind == 0) return ProtoResult::kDefinitionsBadKind;
    if (setChar == 0) return ProtoResult::kBadDefinitionSet;
  }
  std::string text = kind == 'R' ? std::string("f") + setChar + rmFileField(fileName) + "00"
                                 : std::string("d") + setChar + "MP0" + setChar + "00";
  // 81 per record is the 30 + 51 that RMDefSendenS reckons for a number, because this build writes
  // strings in the number layout too. Null entries are counted here but not sent.
  std::size_t formula = (kind == 'R' ? 21 : 12) + 81 * records.size();
  for (const ParamDefEintrag* r : records)
    if (r != nullptr) text += definitionText(*r, true);
  const std::uint8_t flags =
      kind == 'R' ? (ProtoFlag::kWaitAfterFinalAck | ProtoFlag::kWaitAfterNakReason) : 0;
  return buildText(request, build, text, formula, {flags, kDefinitionTimeoutMs});
}

}  // namespace iflib::selvar
