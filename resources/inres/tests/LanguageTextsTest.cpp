// Every text, menu and dialog tarvini takes from its language library is
// in each language, with the same placeholders as the German text.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"

namespace {

constexpr std::uint32_t kTexts[] = {16000, 16007, 16028, 16029, 16038, 16044, 16045, 16064, 16065,
                                    16137, 16138, 16139, 16146, 18000, 10006, 10007, 10008, 10009,
                                    10012, 10013, 10014, 10015, 10070, 10071, 10072, 10073, 10074,
                                    10075, 10076, 10077, 10078, 10079, 16089};
constexpr std::uint32_t kDialogs[] = {15001, 15002, 17002};

// The libraries are loaded by bare file name, so the program folder is set before each test. It is
// emptied afterwards because the setting lives outside the test object and would reach later tests
// in the same process.
class InresTextsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { platform::setProgramFolder(SUITE_PROG_DIR); }
  void TearDown() override { platform::setProgramFolder(""); }
};

TEST_P(InresTextsTest, EveryTextMenuAndDialog) {
  platform::res::ResourceLibrary german, lib;
  ASSERT_TRUE(german.load("d_inres.dll")) << german.errorText();
  ASSERT_TRUE(lib.load(GetParam())) << lib.errorText();
  for (const std::uint32_t id : kTexts) {
    const auto text = lib.string(id);
    // This has to stop the test before both results are dereferenced below. For d_inres.dll the
    // German texts meet themselves, so that run tests only that each text exists and is not empty.
    ASSERT_TRUE(text && german.string(id)) << GetParam() << " lacks " << id;
    EXPECT_FALSE(text->empty()) << id;
    EXPECT_EQ(platform::text::placeholderKinds(*text), platform::text::placeholderKinds(*german.string(id)))
        << GetParam() << " " << id;
  }
  // The menu and the dialogs are checked for presence in the tested language; their contents are
  // not compared.
  EXPECT_NE(lib.menu(17001), nullptr);
  for (const std::uint32_t id : kDialogs) EXPECT_NE(lib.dialog(id), nullptr) << GetParam() << " " << id;
}

INSTANTIATE_TEST_SUITE_P(Languages, InresTextsTest,
                         ::testing::Values("d_inres.dll", "e_inres.dll", "i_inres.dll"));

}  // namespace
