/*
 * Converts between Windows-1252 and UTF-16 by way of UTF-8. The text library handles the code
 * page, while the code here moves one code point at a time between UTF-8 and UTF-16 and splits or
 * joins surrogate pairs.
 */
#include "platform/com/BStr.h"

#include "platform/text/Text.h"

namespace platform::com {
namespace {

constexpr char32_t kReplacement = U'?';

// One code point of well-formed UTF-8 (as cp1252ToUtf8 makes) at i.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  // The lead byte gives the number of bytes to follow. For E2 82 AC that is 2: the lead leaves
  // 0x2, the next byte makes it 0x82 and the last 0x20AC.
  int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t c = more == 0 ? b : b & (0x3F >> more);
  for (; more > 0 && i < s.size(); --more) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

BStr fromAnsi(std::string_view cp1252) {
  const std::string utf8 = platform::text::cp1252ToUtf8(cp1252);
  BStr out;
  // UTF-16 never needs more units than UTF-8 needs bytes, so this is enough room.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextUtf8(utf8, i);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string toAnsi(const BStr& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;  // a lone surrogate
    }
    appendUtf8(utf8, c);
  }
  return platform::text::utf8ToCp1252(utf8);
}

}  // namespace platform::com
