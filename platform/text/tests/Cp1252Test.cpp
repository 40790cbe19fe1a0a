/*
 * Checks the Windows-1252 conversions: bytes to UTF-8, UTF-8 back to bytes, and UTF-16 units to
 * bytes. Most tests walk a table of input and expected output, and failures print the byte or the
 * text of their row. The byte table runs both ways, while the replacement and UTF-16 tables run
 * only towards Windows-1252, where characters can be lost.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
  // Byte 0 is in the string too, so both conversions must go by length and not stop at a NUL.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1252ToUtf8(all);
  EXPECT_EQ(utf8ToCp1252(utf8), all);
}

TEST(Cp1252, BytesMapToTheirCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x80, "\u20AC"},                    // euro sign
      {0x8A, "\u0160"},                    // S with caron
      {0x9F, "\u0178"},                    // Y with diaeresis
      {0x84, "\u201E"},                    // low double quote
      {0xE4, "\u00E4"},                    // a umlaut
      {0xDF, "\u00DF"},                    // sharp s
      {0xA0, "\u00A0"}, {0x81, "\u0081"},  // the five undefined bytes stand for themselves
      {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x9D, "\u009D"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(cp1252ToUtf8(byte), c.utf8) << std::hex << int(c.byte);
    EXPECT_EQ(utf8ToCp1252(c.utf8), byte) << std::hex << int(c.byte);
  }
}

TEST(Cp1252, UnmappableAndMalformedInputBecomesTheReplacement) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"a\u0109b", "a?b"},      // no such letter in Windows-1252
      {"\u6F22", "?"},          // three-byte character
      {"\U0001F600", "?"},      // four-byte character
      {"\u0080", "?"},          // C1 control without a byte of its own
      {"x\xC3", "x?"},          // truncated sequence
      {"\xC0\x80", "??"},       // overlong encoding
      {"\xED\xA0\x80", "???"},  // surrogate
      {"\xFF"
       "A",
       "?A"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(utf8ToCp1252("\u6F22", '_'), "_");
}

TEST(Cp1252, Utf16UnitsBecomeTheirBytes) {
  struct Case {
    const char* name;
    std::u16string units;
    const char* expected;
  };
  // Two units that form a surrogate pair give one mark, and each lone surrogate gives its own. The
  // literal is split before "a" so that the letter does not become part of the \xD800 escape.
  const Case cases[] = {
      {"latin letters", u"F\u00F6rder \u00DF", "F\xF6rder \xDF"},
      {"the 0x80 row", u"\u20AC \u201E\u2026\u0178", "\x80 \x84\x85\x9F"},
      {"a C1 control in place of a 0x80 row letter", u"\u0080\u0081", "?\x81"},
      {"outside the code page", u"a\u6F22b", "a?b"},
      {"a surrogate pair is one character", u"x\U0001F600y", "x?y"},
      {"lone surrogates", std::u16string(u"\xD800" u"a\xDC00", 3), "?a?"},
      {"a high surrogate at the end", std::u16string(u"a\xDBFF", 2), "a?"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf16ToCp1252(c.units), c.expected) << c.name;
}
