/*
 * Finds an item by scanning from one "@" to the next until the key follows directly, then cuts the
 * value out up to the following "@". The trimmed form builds on the plain one.
 */
#include "link/core/IdentificationItems.h"

#include "link/core/DataFetchConstants.h"

namespace ctrllink {

int GetIdentItem(std::string_view identification, std::string_view key, std::string& value) {
  value.clear();
  if (key.empty()) return IdentItem::kAbsent;
  std::size_t at = identification.find('@');
  while (at != std::string_view::npos) {
    if (identification.substr(at + 1, key.size()) == key) break;
    at = identification.find('@', at + 1);
  }
  if (at == std::string_view::npos) return IdentItem::kAbsent;
  const std::size_t start = at + 1 + key.size();
  // For "@aXY@i12" and key "i", at is 4 and start 6; no further "@" follows, so the value is "12".
  const std::size_t end = identification.find('@', start);
  value = std::string(identification.substr(start, end == std::string_view::npos ? end : end - start));
  return value.empty() ? IdentItem::kEmpty : IdentItem::kFound;
}

int GetTrimmedIdentItem(std::string_view identification, std::string_view key, std::string& value) {
  const int found = GetIdentItem(identification, key, value);
  if (found != IdentItem::kFound) return found;
  // A value of blanks only gives npos, and npos + 1 wraps to 0, so everything is erased and the
  // item counts as empty.
  value.erase(value.find_last_not_of(' ') + 1);
  return value.empty() ? IdentItem::kEmpty : IdentItem::kFound;
}

}  // namespace ctrllink
