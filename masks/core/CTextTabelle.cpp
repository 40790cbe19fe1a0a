/*
 * Fills a table of numbered texts from one profile file and answers lookups by number or by
 * reference. Load replaces the table only once the name check has passed and the count is
 * positive. LookupReference strips the prefix and leaves the range check to GetText.
 */
#include "masks/core/CTextTabelle.h"

#include "masks/core/MaskConstants.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ReadBurst.h"
#include "platform/text/Text.h"

namespace masks {

namespace {
constexpr const char* kSection = "Allgemein";
constexpr std::string_view kReference = "TI_";
}  // namespace

int CTextTabelle::Load(const std::string& path) {
  if (!platform::fs::exists(path)) return 1;
  // Count and texts from one state of the file.
  const platform::profile::ReadBurst burst;
  const auto slash = path.find_last_of("/\\");
  const std::string own = slash == std::string::npos ? path : path.substr(slash + 1);
  if (platform::profile::getString(path, kSection, "Name", kAbsent) != own) return 1;
  const long count = platform::text::toLong(platform::profile::getString(path, kSection, "AnzP", "0"));
  if (count <= 0) return 0;
  const long capped = std::min<long>(count, kMaxCount);
  texts_.assign(static_cast<std::size_t>(capped), std::string());
  // Keys count from 1, slots from 0: key "3" fills texts_[2]. A number without a key gets kAbsent
  // as its text.
  for (long i = 1; i <= capped; ++i)
    texts_[static_cast<std::size_t>(i - 1)] =
        platform::profile::getString(path, kSection, std::to_string(i), kAbsent);
  return 0;
}

std::string CTextTabelle::GetText(long n) const {
  // 0 would pass the size test alone and then index slot -1, hence the lower bound.
  if (n < 1 || static_cast<std::size_t>(n) > texts_.size()) return {};
  return texts_[static_cast<std::size_t>(n - 1)];
}

std::string CTextTabelle::LookupReference(std::string_view text) const {
  if (text.substr(0, kReference.size()) != kReference) return {};
  return GetText(platform::text::toLong(text.substr(kReference.size())));
}

}  // namespace masks
