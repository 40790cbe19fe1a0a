/*
 * Covers the string helpers: bounded copying and cutting, ASCII-only case and trimming, number
 * lists, placeholder filling and version comparison. Text is handled as Windows-1252 bytes, so
 * several tests use bytes above 0x7F to show that these are neither changed nor misordered. Where
 * a helper reports through a reference or a buffer, the test also checks what is left there.
 */
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace platform::text;

TEST(Strings, CopyBoundedAlwaysTerminates) {
  char buf[5];
  // Filled with a letter so that a missing terminator shows; a zeroed buffer would hide it.
  std::memset(buf, 'Z', sizeof buf);
  // The result counts the characters copied without the terminator, so 5 bytes take 4 letters. A
  // size of 1 leaves room for the terminator alone, and a size of 0 not even for that.
  EXPECT_EQ(copyBounded(buf, sizeof buf, "abcdefgh"), 4u);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(copyBounded(buf, sizeof buf, "ab"), 2u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(copyBounded(buf, 1, "abc"), 0u);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(copyBounded(buf, 0, "abc"), 0u);

  EXPECT_EQ(cut("abcdef", 3), "abc");
  EXPECT_EQ(cut("ab", 3), "ab");
  EXPECT_EQ(cut("\xE4\xF6\xFC", 2), "\xE4\xF6") << "limits count Windows-1252 bytes";
}

TEST(Strings, CaseIsAsciiOnly) {
  EXPECT_TRUE(equalsNoCase("AdressListe", "Adressliste"));
  EXPECT_FALSE(equalsNoCase("leer", "leer "));
  EXPECT_FALSE(equalsNoCase("\xC4", "\xE4"));  // umlauts keep their case
  EXPECT_EQ(toUpperAscii("ver5_22\xE4"), "VER5_22\xE4");
  EXPECT_EQ(toLowerAscii("KVX-Busmanager.DEF"), "kvx-busmanager.def");
  EXPECT_EQ(trim(" \t value \r\n"), "value");
  EXPECT_EQ(trim("\xA0x\xA0"), "\xA0x\xA0");  // a non-breaking space is text
  EXPECT_EQ(trim("   "), "");
}

TEST(Strings, LessNoCaseSortsLikeLowerCaseBytes) {
  EXPECT_TRUE(lessNoCase("ver5", "VER6"));
  EXPECT_FALSE(lessNoCase("Ver5", "ver5"));
  EXPECT_TRUE(lessNoCase("ab", "ABC"));
  // Where char is signed, 0xE4 is negative and would sort before "z", so the bytes have to be
  // compared as unsigned.
  EXPECT_TRUE(lessNoCase("z", "\xE4")) << "bytes above 0x7F sort after ASCII";
}

TEST(Strings, ScanNextLongReadsAListOfNumbers) {
  const std::string list = " 12 -3\t+7 x 9";
  // The position is both input and output: each call starts where the last one stopped. The failed
  // call at "x" moves neither position nor value, so the caller can still see where the list broke
  // off.
  std::size_t pos = 0;
  long value = 0;
  ASSERT_TRUE(scanNextLong(list, pos, value));
  EXPECT_EQ(value, 12);
  ASSERT_TRUE(scanNextLong(list, pos, value));
  EXPECT_EQ(value, -3);
  ASSERT_TRUE(scanNextLong(list, pos, value));
  EXPECT_EQ(value, 7);
  const std::size_t before = pos;
  EXPECT_FALSE(scanNextLong(list, pos, value)) << "a word stops the list";
  EXPECT_EQ(pos, before);
  EXPECT_EQ(value, 7);
  pos = 0;
  EXPECT_FALSE(scanNextLong("-", pos, value));
  EXPECT_FALSE(scanNextLong("", pos, value));
}

TEST(Strings, FillPlaceholdersFillsConversionsInOrder) {
  // Each filled conversion takes the next argument, converted to the kind it asks for: "12x" under
  // %d gives 12, and -1 under %u gives its 32-bit value 4294967295. %% takes none, and neither
  // does %.2f, which stays in the text, so "x" goes to the %s behind it. A conversion without an
  // argument left becomes empty.
  const struct {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* out;
  } cases[] = {
      {"%s Nr. %d", {std::string("Achse"), 3LL}, "Achse Nr. 3"},
      {"%u%% %X", {-1LL, 255LL}, "4294967295% FF"},
      {"[%5s|%-3d|%03ld]", {std::string("ab"), 7LL, 5LL}, "[   ab|7  |005]"},
      {"%d and %s", {std::string("12x"), 4LL}, "12 and 4"},  // kinds converted
      {"missing %d.", {}, "missing ."},
      {"%s|%s", {std::string("%d"), std::string("b")}, "%d|b"},  // arguments are not read again
      {"%.2f %s", {std::string("x")}, "%.2f x"},                 // not ours to fill
      {"end %", {1LL}, "end "},
      {"%c:%i", {std::string("a\0b", 3), -12LL}, "a:-12"},  // as printf: the text ends at its NUL
  };
  for (const auto& c : cases) EXPECT_EQ(fillPlaceholders(c.pattern, c.args), c.out) << c.pattern;
}

TEST(Strings, PlaceholderKinds) {
  EXPECT_EQ(placeholderKinds("%s Nr. %d"), "sd");
  // One letter for each placeholder: d for the integer forms, s for text and for %c, ? for a form
  // that is not filled. %% adds nothing, so four letters remain here.
  EXPECT_EQ(placeholderKinds("100%% %-5ld %c %04X %u"), "dsdd");
  EXPECT_EQ(placeholderKinds("%.1f"), "?");
  EXPECT_EQ(placeholderKinds("no placeholder"), "");
}

TEST(Strings, VersionsCompareByTheirNumbers) {
  // Digit runs compare as numbers, so 5_9 is older than 5_10 although "9" sorts after "1" as text.
  // A version that merely continues another is newer, and a letter ranks below a number in the
  // same place, as in 5_x and 5_1. Each pair is tested both ways round, so the sign has to flip
  // with the order.
  const struct {
    const char* older;
    const char* newer;
  } cases[] = {
      {"5_9", "5_10"},
      {"5.9", "5.10"},
      {"5_10", "5_22"},
      {"4_14", "5_07"},
      {"5_22", "5_22a"},
      {"5_22a", "5_22b"},
      {"5_22", "5_22_1"},
      {"", "5"},
      {"beta", "5_07"},
      {"5_x", "5_1"},
      {"5_22m03n03", "5_22m03n10"},
  };
  for (const auto& c : cases) {
    EXPECT_LT(compareVersions(c.older, c.newer), 0) << c.older << " " << c.newer;
    EXPECT_GT(compareVersions(c.newer, c.older), 0) << c.newer << " " << c.older;
  }
  // These count as equal: the separators "_" and "." are interchangeable, leading zeros do not
  // matter, and neither does the case of a letter.
  for (const auto& [a, b] :
       {std::pair{"5_22", "5.22"}, std::pair{"5_09", "5_9"}, std::pair{"5_22A", "5_22a"}})
    EXPECT_EQ(compareVersions(a, b), 0) << a << " " << b;
}
