// Every text the firmware conversion takes from its language library is in
// each language, with the arguments the conversion fills in.

#include <gtest/gtest.h>

#include "brixel/core/BrixelConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"

namespace {

class BrixelTextsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { platform::setProgramFolder(SUITE_PROG_DIR); }
  void TearDown() override { platform::setProgramFolder(""); }
};

TEST_P(BrixelTextsTest, EveryTextWithItsArguments) {
  platform::res::ResourceLibrary lib;
  ASSERT_TRUE(lib.load(GetParam())) << lib.errorText();
  for (const auto& use : brixel::txt::kEngineTexts) {
    const auto text = lib.string(static_cast<std::uint32_t>(use.id));
    ASSERT_TRUE(text) << GetParam() << " lacks " << use.id;
    EXPECT_FALSE(text->empty()) << use.id;
    EXPECT_EQ(platform::text::placeholderKinds(*text), use.kinds) << GetParam() << " " << use.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BrixelTextsTest,
                         ::testing::Values("d_brixel.dll", "e_brixel.dll", "i_brixel.dll"));

}  // namespace
