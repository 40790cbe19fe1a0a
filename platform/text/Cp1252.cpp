/*
 * Converts byte strings between Windows-1252 and UTF-8 and checks UTF-8 for well-formedness. Going
 * out, each byte is turned into its code point and written as UTF-8; coming back, one sequence at
 * a time is decoded and its code point searched for in the same table, so a byte string converted
 * out and back returns unchanged. A decoded length of 0 marks malformed input: the conversion
 * replaces and goes on, while the check gives up.
 */
#include "platform/text/Text.h"

#include <array>

namespace platform::text {
namespace {

// Code points of the bytes 0x80..0x9F. The five bytes Windows-1252 leaves
// undefined keep their own value (C1 controls), so they survive a round trip.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t codePointOf(unsigned char byte) {
  // Outside 0x80..0x9F a byte equals its code point, so only this range needs the table.
  if (byte >= 0x80 && byte <= 0x9F) return kHighTable[byte - 0x80];
  return byte;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough because the largest code point in the table is 0x2122; one above
    // 0xFFFF would not fit here. Example: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The Windows-1252 byte of a code point; -1 when it has none.
int byteOf(char32_t cp) {
  // U+0080..U+009F go on to the search, since only the five undefined bytes stand for themselves
  // there: U+0081 gives 0x81, U+0080 gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Decodes one UTF-8 sequence at s[pos]; returns its length, 0 when malformed.
std::size_t decodeUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
  // pos must lie inside s. cp may already be overwritten when 0 is returned, so callers test the
  // length first.
  const auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t len = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    len = 2;
    cp = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4;
    cp = lead & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A sequence cut off by the end of the text is malformed; the test also keeps the loop below
  // inside s.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto cont = static_cast<unsigned char>(s[pos + i]);
    if ((cont & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cont & 0x3F);
  }
  // min rejects overlong forms: C0 AF would decode to 0x2F, which is below 0x80. Surrogates are no
  // characters in UTF-8 either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(utf8, pos, cp);
    if (len == 0) {  // a malformed byte stands for one unknown character
      out += replacement;
      // Moving on by one byte lets decoding pick up at the next good lead byte; a text ending in
      // E2 82 therefore yields two replacements.
      ++pos;
      continue;
    }
    const int byte = byteOf(cp);
    out += byte < 0 ? replacement : static_cast<char>(byte);
    pos += len;
  }
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(bytes, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

}  // namespace platform::text
