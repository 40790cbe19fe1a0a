// The order of version texts.

#include <cctype>
#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace platform::text {
namespace {

// Beyond this a number part compares as this: no version carries such parts.
constexpr unsigned long long kLargestPart = 1000000000000ULL;

// text points into the string given to partsOf, so a part must not outlive it. number counts only
// when numeric is set.
struct VersionPart {
  bool numeric = false;
  unsigned long long number = 0;
  std::string_view text;
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isSeparator(char c) { return c == '.' || c == '_'; }

// A part is a run of digits or a run of other characters.
std::vector<VersionPart> partsOf(std::string_view version) {
  std::vector<VersionPart> parts;
  for (std::size_t i = 0; i < version.size();) {
    // Separators never form a part, so doubled, leading or trailing ones make no difference:
    // "5..04" splits like "5.04".
    if (isSeparator(version[i])) {
      ++i;
      continue;
    }
    VersionPart p;
    // The first character fixes the kind of the run, which ends when the kind changes: "5_22a"
    // gives 5, 22 and "a".
    p.numeric = isDigit(version[i]);
    const std::size_t start = i;
    while (i < version.size() && !isSeparator(version[i]) && isDigit(version[i]) == p.numeric) {
      // Digits stop counting once number reaches the limit, so it stays below ten times that and
      // cannot overflow. Leading zeros vanish: "04" equals 4.
      if (p.numeric && p.number < kLargestPart)
        p.number = p.number * 10 + static_cast<unsigned>(version[i] - '0');
      ++i;
    }
    p.text = version.substr(start, i - start);
    parts.push_back(p);
  }
  return parts;
}

int comparePart(const VersionPart& a, const VersionPart& b) {
  if (a.numeric && b.numeric) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  if (a.numeric != b.numeric) return a.numeric ? 1 : -1;
  if (lessNoCase(a.text, b.text)) return -1;
  return lessNoCase(b.text, a.text) ? 1 : 0;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  const std::vector<VersionPart> pa = partsOf(a);
  const std::vector<VersionPart> pb = partsOf(b);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    if (const int c = comparePart(pa[i], pb[i])) return c;
  // All shared parts are equal here, so only the count decides: "5_22" has two parts and sorts
  // before "5_22a" with three.
  if (pa.size() == pb.size()) return 0;
  return pa.size() < pb.size() ? -1 : 1;
}

}  // namespace platform::text
