/*
 * Reads the numbered entries of [Menuepunkte] into a list of command numbers. "Anzahl" says how
 * many to read, and a missing, unreadable or non-positive count gives an empty list.
 */
#include "project/model/BlockedCommands.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"

namespace project::model {

namespace {
// Far beyond any real menu; a count above it is a damaged file.
constexpr long kMaxBlocked = 1000;
}  // namespace

std::vector<std::uint32_t> ReadBlockedMenuCommands(const std::string& versionTxt) {
  std::vector<std::uint32_t> blocked;
  if (!platform::fs::exists(versionTxt)) return blocked;
  using project::model::kProfileLeer;
  std::string count = platform::profile::getString(versionTxt, "Menuepunkte", "Anzahl", kProfileLeer, 256);
  long n = 0;
  if (count == kProfileLeer || !platform::text::scanInt(count, n) || n < 1) return blocked;
  // Never more entries than the section holds lines.
  const long present = static_cast<long>(platform::profile::keys(versionTxt, "Menuepunkte").size());
  // The smallest of the three wins: a count of 5000 in a section with 12 keys gives 12 rounds.
  n = std::min({n, kMaxBlocked, present});
  for (long i = 1; i <= n; ++i) {
    std::string value =
        platform::profile::getString(versionTxt, "Menuepunkte", std::to_string(i), kProfileLeer, 256);
    if (value == kProfileLeer) {
      // A gap in the numbering keeps its place with this filler, so entry i stays at position i -
      // 1.
      blocked.push_back(0xFFFFFFFFu);
      continue;
    }
    blocked.push_back(static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
  }
  return blocked;
}

}  // namespace project::model
