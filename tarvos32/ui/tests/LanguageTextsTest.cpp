// tarvos32's language libraries hold every text that the project model, the
// definition tables and the windows fetch by number, in German and English,
// with placeholders for exactly the arguments the code fills in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masks/core/MDocConstants.h"
#include "masks/core/MaskConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"
#include "tarvos32/convert/IniDiskConstants.h"
#include "tarvos32/convert/ConvertConstants.h"
#include "project/model/ModelConstants.h"
#include "project/paramdef/ParamDefHost.h"
#include "tarvos32/ui/ShellIds.h"

namespace {

using platform::text::TextUse;

// A table missing from this list is not checked by the test. An id that stands in two tables is
// simply checked twice, so overlaps do no harm.
std::vector<TextUse> everyUse() {
  std::vector<TextUse> uses;
  uses.insert(uses.end(), std::begin(project::model::txt::kUsed), std::end(project::model::txt::kUsed));
  uses.insert(uses.end(), std::begin(project::paramdef::kHostTexts), std::end(project::paramdef::kHostTexts));
  uses.insert(uses.end(), std::begin(tarvos32::ui::ids::kTexts), std::end(tarvos32::ui::ids::kTexts));
  uses.insert(uses.end(), std::begin(masks::TextId::kUsed), std::end(masks::TextId::kUsed));
  uses.insert(uses.end(), std::begin(masks::MdText::kUsed), std::end(masks::MdText::kUsed));
  uses.insert(uses.end(), std::begin(tarvos32::convert::IniDiskText::kUsed),
              std::end(tarvos32::convert::IniDiskText::kUsed));
  uses.insert(uses.end(), std::begin(tarvos32::convert::txt::kUsed), std::end(tarvos32::convert::txt::kUsed));
  return uses;
}

class LanguageTextsTest : public ::testing::Test {
 protected:
  // The program folder is set first because both libraries are named without a path. A failed
  // ASSERT here keeps the test body from running, so the test can rely on both libraries being
  // loaded.
  void SetUp() override {
    platform::setProgramFolder(SHELL_UI_RES);
    ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
    ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  }
  void TearDown() override { platform::setProgramFolder(""); }

  platform::res::ResourceLibrary german, english;
};

TEST_F(LanguageTextsTest, EveryUsedTextIsThereWithTheArgumentsTheCodeFillsIn) {
  for (const TextUse& use : everyUse()) {
    const auto id = static_cast<std::uint32_t>(use.id);
    const auto de = german.string(id);
    const auto en = english.string(id);
    // This has to stop the test, since the lines below dereference both texts. The message names
    // one library only: if the German text was found, the English one is missing. If both are
    // missing, it names d_mres.
    ASSERT_TRUE(de && en) << use.id << " is missing in " << (de ? "e_mres" : "d_mres");
    EXPECT_FALSE(de->empty() || en->empty()) << use.id;
    // The kinds must be equal, so a surplus placeholder fails just like a lacking one. These
    // checks do not stop the loop, so one run reports every wrong placeholder up to the first
    // missing text.
    EXPECT_EQ(platform::text::placeholderKinds(*de), use.kinds) << use.id << " (German) \"" << *de << "\"";
    EXPECT_EQ(platform::text::placeholderKinds(*en), use.kinds) << use.id << " (English) \"" << *en << "\"";
  }
}

}  // namespace
