/*
 * Reply parsers that unpack a reply's text into the host's result buffer. They share one pattern:
 * work out the space needed from the text length, refuse a missing or too small buffer before
 * writing to it, then fill it. The return value is 1 in every case, and the outcome goes to code.
 * They keep no state between calls.
 */
#include "iflib/selvar/StatusParsers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"

namespace iflib::selvar {

namespace {

constexpr std::size_t kFlagSourceBytes = 12;  // status bytes 0..11 form the flags

struct FlagRule {
  char name[2];
  std::size_t first;
  std::size_t count;
};
constexpr FlagRule kFlagRules[kStatusFlagEntries] = {
    {{'S', 'T'}, 0, 2}, {{'S', 'Y'}, 2, 2}, {{'A', 'X'}, 4, 4}, {{'E', 'C'}, 8, 4}};

// Counts whole units only; a remainder is dropped, and a text no longer than the skipped head
// gives 0 instead of an unsigned wrap.
std::size_t countAfter(std::string_view text, std::size_t skip, std::size_t unit) {
  return text.size() > skip ? (text.size() - skip) / unit : 0;
}

}  // namespace

int parseStatus(std::string_view text, void* host, const ProtoHostServices* services, int* code) {
  const HostLink h(host, services);
  const std::size_t n = countAfter(text, kStatusHeaderChars, 2);
  std::uint32_t size = 0;
  auto* out = static_cast<std::uint8_t*>(h.resultBuffer(size));
  // The result holds two count bytes, the n status bytes and four flag entries of four bytes. A
  // text of 11 characters has (11 - 3) / 2 = 4 status bytes and needs 4 + 18 = 22. More than 255
  // would not fit the count byte.
  if (out == nullptr || size < n + kStatusOverheadBytes || n > 0xFF) {
    *code = ProtoResult::kStatusTooSmall;
    return 1;
  }
  out[0] = static_cast<std::uint8_t>(n);
  out[1] = kStatusFlagEntries;
  codec::nibbleHexDecode(text, kStatusHeaderChars, out + 2, n);
  // A short status counts its missing bytes as zero.
  std::uint8_t source[kFlagSourceBytes] = {};
  // With 4 status bytes only the ST and SY groups see received data; AX and EC then read zeros and
  // come out as not set.
  std::memcpy(source, out + 2, std::min(n, kFlagSourceBytes));
  std::uint8_t* entry = out + 2 + n;
  // An entry is two name characters, a zero and 1 if any byte of its group is not zero. The
  // entries follow the status bytes directly, so their place depends on n.
  for (const FlagRule& rule : kFlagRules) {
    const bool set = std::any_of(source + rule.first, source + rule.first + rule.count,
                                 [](std::uint8_t b) { return b != 0; });
    entry[0] = static_cast<std::uint8_t>(rule.name[0]);
    entry[1] = static_cast<std::uint8_t>(rule.name[1]);
    entry[2] = 0;
    entry[3] = set ? 1 : 0;
    entry += kStatusFlagEntryBytes;
  }
  *code = ProtoResult::kOk;
  return 1;
}

int parseIdentification(std::string_view text, void* host, const ProtoHostServices* services, int* code) {
  const HostLink h(host, services);
  char digits[4] = {};
  // to_chars writes no terminating zero, so the returned end marks the length.
  const auto end = std::to_chars(digits, digits + sizeof digits, unsigned{h.replyStation()}).ptr;
  const std::string prefix = std::string("@a") + std::string(digits, end);
  const std::string_view rest = text.size() > kEchoChars ? text.substr(kEchoChars) : std::string_view{};
  // For station 12 and a reply of 5 characters the output is "@a12", the last 3 characters and a
  // zero, 8 bytes in all. The check below still asks for 9, because it reckons with the whole
  // text.
  const std::size_t needed = prefix.size() + rest.size() + 1;
  std::uint32_t size = 0;
  auto* out = static_cast<char*>(h.resultBuffer(size));
  // The size check that callers rely on (size > prefix + text - 1) plus room
  // for what is really written, which differs for replies under 2 chars.
  if (out == nullptr || size <= prefix.size() + text.size() - 1 || size < needed) {
    *code = ProtoResult::kIdentTooSmall;
    return 1;
  }
  std::memcpy(out, prefix.data(), prefix.size());
  if (!rest.empty()) std::memcpy(out + prefix.size(), rest.data(), rest.size());
  out[needed - 1] = '\0';
  *code = ProtoResult::kOk;
  return 1;
}

int parseMonitorAnswer(std::string_view text, void* host, const ProtoHostServices* services, int* code) {
  const HostLink h(host, services);
  // The two echoed characters are dropped; a reply with nothing behind them gives an empty string.
  const std::string_view rest = text.size() > kEchoChars ? text.substr(kEchoChars) : std::string_view{};
  std::uint32_t size = 0;
  auto* out = static_cast<char*>(h.resultBuffer(size));
  if (out == nullptr || size < rest.size() + 1) {
    *code = ProtoResult::kMonitorTooSmall;
    return 1;
  }
  if (!rest.empty()) std::memcpy(out, rest.data(), rest.size());
  out[rest.size()] = '\0';
  *code = ProtoResult::kOk;
  return 1;
}

int parseNcLine(std::string_view text, void* host, const ProtoHostServices* services, int* code) {
  const HostLink h(host, services);
  const std::size_t count = countAfter(text, kStatusHeaderChars, kNcLineEntryChars);
  std::uint32_t size = 0;  // in 32-bit entries
  auto* out = static_cast<std::uint8_t*>(h.resultBuffer(size));
  // Checked before the reply's own mark, so a small buffer is reported even when the reply holds
  // no line. The size counts entries, not bytes: 11 characters hold (11 - 3) / 4 = 2 entries,
  // which fill 8 bytes.
  if (out == nullptr || size < count) {
    *code = ProtoResult::kNcLineTooSmall;
    return 1;
  }
  // The third character must be '1' for the entries to count; otherwise the buffer stays
  // untouched.
  if (text.size() < 3 || text[2] != '1') {
    *code = ProtoResult::kNoNcLine;
    return 1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t line = codec::nibbleNumber(text, kStatusHeaderChars + kNcLineEntryChars * i, 2);
    // Stored in the machine's own byte order. Copying bytewise avoids any demand on the alignment
    // of the buffer.
    std::memcpy(out + 4 * i, &line, sizeof line);
  }
  *code = ProtoResult::kOk;
  return 1;
}

}  // namespace iflib::selvar
