#include "nc/core/NcConnectComparison.h"

#include <cctype>

namespace nc {
namespace {

constexpr std::size_t kStampDigits = 14;
constexpr char kNoStamp[] = "*";

enum class SlotResult { kSynchronised, kDifferent, kIncomplete, kUncompiled };

// Whether the slot's program must be compiled or saved before anything is compared.
bool mustCompile(const SlotState& s) {
  if (!s.editorNeedsSave && s.codeAgainstSource >= 0) return false;
  // A slot whose source is gone has nothing to compile: its code is compared.
  return s.sourceExists;
}

SlotResult compareSlot(int slot, const SlotState& s, const IdentLookup& ident,
                       const StampCompare& compareStamp) {
  if (!s.active) return SlotResult::kSynchronised;
  if (mustCompile(s)) return SlotResult::kUncompiled;
  const auto item = ident(stampKey(slot));
  if (!item) return SlotResult::kIncomplete;
  if (*item == kNoStamp) return SlotResult::kSynchronised;
  // A stamp that is not 14 digits cannot be compared: as good as missing.
  const auto stamp = stampText(*item);
  if (!stamp) return SlotResult::kIncomplete;
  return compareStamp(s.codePath, *stamp) == 0 ? SlotResult::kSynchronised : SlotResult::kDifferent;
}

}  // namespace

std::string stampKey(int slot) { return std::string("n") + static_cast<char>('0' + slot); }

// Appended, not "z" + text: GCC 12 at -O3 warns falsely (-Wrestrict) there.
std::string archiveKey(int slot) {
  std::string key = "z";
  key += std::to_string(slot);
  return key;
}

std::optional<std::string> stampText(const std::string& d) {
  if (d.size() != kStampDigits) return std::nullopt;
  for (const char c : d)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  // "YYYY-MM-DD/hh:mm:ss" from "YYYYMMDDhhmmss".
  std::string text = d.substr(0, 4);
  for (const auto& [at, separator] : {std::pair{4, '-'}, {6, '-'}, {8, '/'}, {10, ':'}, {12, ':'}}) {
    text += separator;
    text.append(d, static_cast<std::size_t>(at), 2);
  }
  return text;
}

std::pair<int, int> archiveFlags(const std::string& item) {
  if (item.size() < 2) return {-1, -1};
  return {item[0] == '1' ? 1 : 0, item[1] == '1' ? 1 : 0};
}

ConnectComparison compareAtConnect(const std::vector<SlotState>& slots, const IdentLookup& ident,
                                   const StampCompare& compareStamp) {
  ConnectComparison c;
  c.synchronised.assign(slots.size(), 0);
  bool uncompiled = false, incomplete = false, different = false;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    switch (compareSlot(static_cast<int>(i), slots[i], ident, compareStamp)) {
      case SlotResult::kSynchronised:
        c.synchronised[i] = 1;
        break;
      case SlotResult::kDifferent:
        different = true;
        break;
      case SlotResult::kIncomplete:
        incomplete = true;
        break;
      case SlotResult::kUncompiled:
        uncompiled = true;
        c.uncompiledList += "\n- " + slots[i].title;
        break;
    }
  }
  c.outcome = uncompiled   ? ConnectOutcome::kUncompiled
              : incomplete ? ConnectOutcome::kIncomplete
              : different  ? ConnectOutcome::kDifferent
                           : ConnectOutcome::kOnline;
  return c;
}

}  // namespace nc
