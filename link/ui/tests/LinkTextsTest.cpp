// The language libraries as shipped hold every text the link, its fieldbus
// master dialog and the data fetch show, in German and English, with
// placeholders for exactly the arguments the code fills in.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "link/core/DataFetchConstants.h"
#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/res/ResourceLibrary.h"

namespace ctrllink::ui {
namespace {

TEST(LinkTexts, EveryUsedTextIsInBothLibrariesWithItsArguments) {
  platform::setProgramFolder(LINK_UI_RES);
  platform::res::ResourceLibrary german, english;
  ASSERT_TRUE(german.load("d_mres.dll")) << german.errorText();
  ASSERT_TRUE(english.load("e_mres.dll")) << english.errorText();
  platform::setProgramFolder("");
  std::vector<platform::text::TextUse> uses(std::begin(LinkText::kUsed), std::end(LinkText::kUsed));
  uses.insert(uses.end(), std::begin(ProfibusText::kUsed), std::end(ProfibusText::kUsed));
  uses.insert(uses.end(), std::begin(FetchText::kUsed), std::end(FetchText::kUsed));
  for (const platform::text::TextUse& use : uses) {
    const auto id = static_cast<std::uint32_t>(use.id);
    const auto de = german.string(id);
    const auto en = english.string(id);
    ASSERT_TRUE(de && en) << use.id << " is missing in " << (de ? "e_mres" : "d_mres");
    EXPECT_FALSE(de->empty() || en->empty()) << use.id;
    EXPECT_EQ(platform::text::placeholderKinds(*de), use.kinds) << use.id << " (German) \"" << *de << "\"";
    EXPECT_EQ(platform::text::placeholderKinds(*en), use.kinds) << use.id << " (English) \"" << *en << "\"";
  }
}

}  // namespace
}  // namespace ctrllink::ui
