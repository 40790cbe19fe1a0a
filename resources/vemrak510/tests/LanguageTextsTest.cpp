// The compiler's language libraries hold a text for every message number it
// raises, in both languages, and serve them through the resource layer.

#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "platform/progdir/ProgramFolder.h"
#include "compiler/core/LibraryMessageSource.h"
#include "platform/res/ResourceLibrary.h"

#include <gtest/gtest.h>

namespace {

// Looks texts up by number in each of the compiler's language libraries. The parameterised tests
// run once per library name and ask the library directly, while the last test goes through
// LibraryMessageSource and Messages to compare finished message forms. The libraries are found
// through the program folder setting, so the fixture sets it before each test and clears it
// afterwards.
class LanguageTextsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { platform::setProgramFolder(SUITE_PROG_DIR); }
  void TearDown() override { platform::setProgramFolder(""); }
};

TEST_P(LanguageTextsTest, EveryRaisedNumberHasAText) {
  platform::res::ResourceLibrary lib;
  ASSERT_TRUE(lib.load(GetParam())) << lib.errorText();
  for (int number : compiler::msg::kRaised) {
    const auto text = lib.string(static_cast<std::uint32_t>(number));
    // Ends the test on a missing text, because the next two checks dereference the result.
    ASSERT_TRUE(text) << GetParam() << " lacks " << number;
    EXPECT_FALSE(text->empty()) << number;
    EXPECT_LE(text->size(), 255u) << number;
  }
}

TEST_P(LanguageTextsTest, EveryMessageNumberHasAText) {
  platform::res::ResourceLibrary lib;
  ASSERT_TRUE(lib.load(GetParam())) << lib.errorText();
  constexpr int kOwnVersionText = 102;  // the module's own string, never the library's
  // Both ends are included: 101 to 304 is 204 numbers, 203 without the skipped one. An empty text
  // passes here; only presence is checked.
  for (int number = 101; number <= 304; ++number) {
    if (number == kOwnVersionText) continue;
    EXPECT_TRUE(lib.string(static_cast<std::uint32_t>(number))) << GetParam() << " lacks " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTextsTest,
                         ::testing::Values("d_vemrak510.dll", "e_vemrak510.dll"));

TEST(LanguageTexts, CompilerFormsUseTheLibrary) {
  platform::setProgramFolder(SUITE_PROG_DIR);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_vemrak510.dll"));
  ASSERT_TRUE(english.load("e_vemrak510.dll"));
  platform::setProgramFolder("");
  compiler::LibraryMessageSource de(german), en(english);
  // The expected text holds one 8-bit character, not UTF-8; its escape ends at the "g", which is
  // no hex digit.
  EXPECT_EQ(compiler::Messages(&de).plainForm(243), "FEHLER (243): Datentr\xe4ger voll");
  EXPECT_EQ(compiler::Messages(&en).plainForm(151), "ERROR (151): Syntax table invalid or damaged");
  // The number skipped in the loop above comes back as a marker with the number in it.
  EXPECT_EQ(compiler::Messages(&en).text(102), "$<102>");
}

}  // namespace
