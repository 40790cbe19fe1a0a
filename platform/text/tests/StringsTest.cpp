#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::text;

TEST(Strings, CopyBoundedAlwaysTerminates) {
  char buf[5];
  std::memset(buf, 'Z', sizeof buf);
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
