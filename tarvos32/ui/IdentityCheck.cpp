/*
 * Picks fields out of an identification text and compares them with the project's record, stopping
 * at the first difference. It keeps no state, and the verdict depends on the arguments alone.
 */
#include "tarvos32/ui/IdentityCheck.h"

namespace tarvos32::ui {

namespace {

std::string_view trimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int GetKennungField(std::string_view text, char letter, std::string& value) {
  return GetIdentItem(text, std::string_view(&letter, 1), value);
}

// For "@i12@v3" the key "i" gives "12" and "v" gives "3". The first match decides: if it is empty
// the result is -2, even when a later field has a value. An empty key finds nothing.
int GetIdentItem(std::string_view text, std::string_view key, std::string& value) {
  value.clear();
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    if (key.empty() || text.substr(at + 1, key.size()) != key) continue;
    const std::size_t begin = at + 1 + key.size();
    const std::size_t end = text.find('@', begin);
    value =
        std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    return value.empty() ? -2 : 0;
  }
  return -1;
}

IdentityVerdict JudgeIdentification(std::string_view text, const IdentityRecord& record, bool afterReset) {
  std::string field;
  if (GetKennungField(text, 'p', field) != 0)
    return afterReset ? IdentityVerdict::Accept : IdentityVerdict::NoDateField;
  if (trimTrailingBlanks(field) != trimTrailingBlanks(record.datumskennung)) return IdentityVerdict::Mismatch;
  // The field only has to begin with the recorded version, so a recorded "1.2" also accepts
  // "1.2b".
  if (GetKennungField(text, 'i', field) != 0 ||
      field.compare(0, record.swVersion.size(), record.swVersion) != 0)
    return IdentityVerdict::Mismatch;
  // With equal version and main version, fields "v" and "t" are not looked at.
  if (record.swVersion == record.hauptvers) return IdentityVerdict::Accept;
  if (GetKennungField(text, 'v', field) != 0 || field != record.hauptvers) return IdentityVerdict::Mismatch;
  if (GetKennungField(text, 't', field) != 0 || field != record.steuerungstyp)
    return IdentityVerdict::Mismatch;
  return IdentityVerdict::Accept;
}

}  // namespace tarvos32::ui
