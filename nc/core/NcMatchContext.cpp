/*
 * Supplies the pattern matching of one line with sub-patterns, number formats and a place to
 * record what was found. matchParameterForm compares the literal prefix, has the format parsed,
 * through the cache if there is one, lets matchNumber read the value and then records the name.
 * Recording does nothing when no cross reference was passed, so the same matching also serves a
 * pure check.
 */
#include "nc/core/NcMatchContext.h"

#include "nc/core/NcNumberField.h"
#include "nc/core/NcSyntaxDefinition.h"

namespace nc {

namespace {

constexpr std::string_view kNumberMark = "@/";
// Entry numbers are written with at most this many digits.
constexpr std::size_t kMaxEntryDigits = 9;

}  // namespace

bool NumberFormatCache::parse(std::string_view format, NumberFormat& out) {
  // Formats that fail to parse are stored too, as nullopt, so a malformed one is parsed once and
  // refused from the cache afterwards.
  auto it = formats_.find(std::string(format));
  if (it == formats_.end()) {
    NumberFormat parsed;
    const bool ok = parseNumberFormat(format, parsed);
    it = formats_.emplace(std::string(format), ok ? std::optional(parsed) : std::nullopt).first;
  }
  if (!it->second) return false;
  out = *it->second;
  return true;
}

bool NcMatchContext::numberFormat(std::string_view format, NumberFormat& out) const {
  return formats_ != nullptr ? formats_->parse(format, out) : parseNumberFormat(format, out);
}

const std::string* NcMatchContext::subString(long n) const {
  // The sign is tested before the cast, which would turn a negative n into a huge index.
  if (n < 0 || static_cast<std::size_t>(n) >= definition_.nc_SubString.size()) return nullptr;
  return &definition_.nc_SubString[static_cast<std::size_t>(n)];
}

bool NcMatchContext::matchParameterForm(std::string_view form, std::string_view text, std::size_t& pos,
                                        std::optional<int> kind) const {
  const std::size_t mark = form.find(kNumberMark);
  if (mark == std::string_view::npos) return false;
  const std::size_t start = pos;
  // pos itself moves along the prefix, so on a mismatch it stands on the first differing
  // character. A failing number leaves it at the end of the prefix, because matchNumber works on
  // the copy in end.
  for (std::size_t i = 0; i < mark; ++i, ++pos) {
    if (pos >= text.size() || text[pos] != form[i]) return false;
  }
  const std::size_t formatEnd = form.find(kNumberMark, mark + kNumberMark.size());
  NumberFormat format;
  if (formatEnd == std::string_view::npos ||
      !numberFormat(form.substr(mark + kNumberMark.size(), formatEnd - mark - kNumberMark.size()), format))
    return false;
  std::size_t end = pos;
  if (!matchNumber(text, end, format)) return false;
  // For the form "R@/l 0 99 0@/" and the text "R12" the recorded name is "R12". Blanks that a free
  // number skips after the prefix become part of the name.
  if (kind) recordParameter(std::string(text.substr(start, end - start)), *kind);
  pos = end;
  return true;
}

void NcMatchContext::recordParameter(const std::string& name, int kind) const {
  if (collect_ != nullptr) collect_->AddParameter(name, line_, kind);
}

void NcMatchContext::recordLabel(const std::string& name, LabelRole role) const {
  if (collect_ != nullptr && !name.empty()) collect_->AddLabel(name, line_, role);
}

// "-12_" gives -12 and moves pos by 4. On failure pos and number keep their values.
bool readEntryNumber(std::string_view pattern, std::size_t& pos, long& number) {
  std::size_t p = pos;
  const bool negative = p < pattern.size() && pattern[p] == '-';
  if (negative) ++p;
  const std::size_t digits = p;
  long value = 0;
  // Nine digits at most keep the value below the limit of a 32-bit long; a tenth digit is not the
  // required '_' and makes the read fail.
  while (p < pattern.size() && pattern[p] >= '0' && pattern[p] <= '9' && p - digits < kMaxEntryDigits)
    value = value * 10 + (pattern[p++] - '0');
  if (p == digits || p >= pattern.size() || pattern[p] != '_') return false;
  number = negative ? -value : value;
  pos = p + 1;
  return true;
}

}  // namespace nc
