#include "brixel/core/VersionText.h"

#include <cctype>
#include <vector>

#include "platform/text/Text.h"

namespace brixel {
namespace {

struct Part {
  bool numeric = false;
  unsigned long long number = 0;
  std::string text;
};

// A part is a run of digits or a run of other characters; '.' and '_' only separate.
std::vector<Part> partsOf(const std::string& version) {
  std::vector<Part> parts;
  for (std::size_t i = 0; i < version.size();) {
    const char c = version[i];
    if (c == '.' || c == '_') {
      ++i;
      continue;
    }
    Part p;
    p.numeric = std::isdigit(static_cast<unsigned char>(c)) != 0;
    while (i < version.size() && version[i] != '.' && version[i] != '_' &&
           (std::isdigit(static_cast<unsigned char>(version[i])) != 0) == p.numeric) {
      if (p.numeric && p.number < 1000000000000ULL) p.number = p.number * 10 + (version[i] - '0');
      p.text += version[i++];
    }
    parts.push_back(p);
  }
  return parts;
}

int comparePart(const Part& a, const Part& b) {
  if (a.numeric && b.numeric) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  if (a.numeric != b.numeric) return a.numeric ? 1 : -1;
  if (platform::text::lessNoCase(a.text, b.text)) return -1;
  return platform::text::lessNoCase(b.text, a.text) ? 1 : 0;
}

}  // namespace

int VersionMajor(const std::string& version) {
  if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0]))) return -1;
  return static_cast<int>(platform::text::toLong(version));
}

int CompareVersions(const std::string& a, const std::string& b) {
  const std::vector<Part> pa = partsOf(a);
  const std::vector<Part> pb = partsOf(b);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    if (const int c = comparePart(pa[i], pb[i])) return c;
  if (pa.size() == pb.size()) return 0;
  return pa.size() < pb.size() ? -1 : 1;
}

}  // namespace brixel
