#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform::text;

TEST(Numbers, ToLongReadsLeadingDigitsLikeAtol) {
  struct Case {
    const char* in;
    long out;
  };
  // Reading stops at the first character that does not fit, so "0x1F" gives the 0 before the x,
  // and "- 5" gives 0 because the sign must touch its digits. Numbers out of range stop at the
  // limits of long instead of wrapping.
  const Case cases[] = {
      {"12x", 12},
      {"0abc", 0},
      {"abc", 0},
      {"", 0},
      {"  -7", -7},
      {"+3", 3},
      {"\t42 ", 42},
      {"- 5", 0},
      {"0x1F", 0},
      {"007", 7},
      {"99999999999999999999", LONG_MAX},
      {"-99999999999999999999", LONG_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(toLong(c.in), c.out) << '"' << c.in << '"';
}

TEST(Numbers, ScanIntTakesDecimalHexAndOctalLikePercentI) {
  struct Case {
    const char* in;
    bool ok;
    long out;
  };
  // The prefix picks the base: "010" is octal 8, "0x2" is hex 2. In "0x" and "0xg" no hex digit
  // follows, yet the scan succeeds with 0 because the leading 0 is a number by itself.
  const Case cases[] = {
      {"0x2", true, 2},     {"0X1f", true, 31}, {"12", true, 12},  {"010", true, 8},
      {"-0x10", true, -16}, {" +5", true, 5},   {"08", true, 0},  // '8' ends an octal number
      {"0x", true, 0},      {"0xg", true, 0},   {"12x", true, 12}, {"abc", false, 0},
      {"", false, 0},       {"-", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -999 from a successful scan, so a value written by a failed one would show.
    long value = -999;
    EXPECT_EQ(scanInt(c.in, value), c.ok) << '"' << c.in << '"';
    const long expected = c.ok ? c.out : -999;  // a failed scan leaves the value alone
    EXPECT_EQ(value, expected) << '"' << c.in << '"';
  }
}

TEST(Numbers, ScanHex32IsThirtyTwoBitsWide) {
  struct Case {
    const char* in;
    bool ok;
    std::uint32_t out;
  };
  // Too many digits do not clamp: the low 32 bits stay, so "123456789" loses its leading 1 and
  // gives 0x23456789. A minus sign wraps in the same way, "-1" giving all bits set.
  const Case cases[] = {
      {"ff", true, 0xFF},
      {"0x80000000", true, 0x80000000u},
      {"FFFFFFFF", true, 0xFFFFFFFFu},
      {"-1", true, 0xFFFFFFFFu},
      {"1FFFFFFFF", true, 0xFFFFFFFFu},
      {"123456789", true, 0x23456789u},
      {"abc", true, 0xABC},
      {" 0x", true, 0},
      {"g", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t value = 7;
    EXPECT_EQ(scanHex32(c.in, value), c.ok) << '"' << c.in << '"';
    EXPECT_EQ(value, c.ok ? c.out : 7u) << '"' << c.in << '"';
  }
}

TEST(Numbers, DoublesReadTheLeadingPartWithAPoint) {
  EXPECT_DOUBLE_EQ(toDouble("1.5x"), 1.5);
  EXPECT_DOUBLE_EQ(toDouble("  -2.25e2"), -225.0);
  EXPECT_DOUBLE_EQ(toDouble("abc"), 0.0);
  EXPECT_DOUBLE_EQ(toDouble("1,5"), 1.0);

  double value = 9.0;
  std::size_t used = 0;
  EXPECT_TRUE(scanDouble("3.75 mm", value, &used));
  EXPECT_DOUBLE_EQ(value, 3.75);
  // The count covers "3.75" alone, without the space after it.
  EXPECT_EQ(used, 4u);
  // On failure the count is reset to 0 while the value keeps the 3.75 of the call before.
  EXPECT_FALSE(scanDouble("mm", value, &used));
  EXPECT_EQ(used, 0u);
  EXPECT_DOUBLE_EQ(value, 3.75);
}

TEST(Numbers, FormatIsPrintf) {
  EXPECT_EQ(format("%d,%u,%ld", -1, 4000000000u, 123456789012L), "-1,4000000000,123456789012");
  EXPECT_EQ(format("%04X %08lX", 0x67, 0x12UL), "0067 00000012");
  EXPECT_EQ(format("%s", ""), "");
  // A long result must come back whole: 5000 letters and the "!" make 5001.
  const std::string longText(5000, 'x');
  EXPECT_EQ(format("%s!", longText.c_str()).size(), 5001u);
}

// With a German process locale the C library itself writes "1,5"; our
// helpers must still read and write "1.5".
TEST(Numbers, PointWhateverTheProcessLocale) {
  ::setenv("LOCPATH", TEXT_TEST_LOCPATH, 1);
  // LOCPATH has to be set before this call, as the C library looks there for the locale. A null
  // result leaves the current locale in force, so the skip only has to undo the variable.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    ::unsetenv("LOCPATH");
    GTEST_SKIP() << "no de_DE.UTF-8 locale (built into " TEXT_TEST_LOCPATH " when the locale sources exist)";
  }
  // Shows that the comma locale is really active; without this the checks below would pass even if
  // the helpers followed the locale.
  char plain[32];
  std::snprintf(plain, sizeof plain, "%.1f", 1.5);
  EXPECT_STREQ(plain, "1,5") << "the locale should use a decimal comma";

  EXPECT_EQ(format("%.1f", 1.5), "1.5");
  EXPECT_EQ(format("%g", 0.25), "0.25");
  EXPECT_DOUBLE_EQ(toDouble("1.5"), 1.5);
  double value = 0.0;
  std::size_t used = 0;
  EXPECT_TRUE(scanDouble("1,5", value, &used));
  EXPECT_EQ(used, 1u);

  std::snprintf(plain, sizeof plain, "%.1f", 2.5);
  EXPECT_STREQ(plain, "2,5") << "format must give the caller's locale back";
  // The locale belongs to the process, so later tests would inherit the comma. The checks above
  // are EXPECTs, which carry on after a failure and so still reach this reset.
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}
