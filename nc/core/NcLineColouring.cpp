/*
 * Works out the colours of an NC text without touching an editor. colourText cuts the text at its
 * line ends and lets colourLine append the ranges of each line, with positions counted from the
 * start of the text; mergeBatch then reduces them to one base colour and the exceptions. The
 * caller has to apply the majority colour first, because the remaining ranges leave out the text
 * that has it. Line-end characters belong to no range.
 */
#include "nc/core/NcLineColouring.h"

#include <algorithm>
#include <array>

#include "nc/core/NcConstants.h"
#include "platform/text/Text.h"
#include "nc/core/NcCharClasses.h"

namespace nc {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool endsWord(char c) { return isBlank(c) || c == ';'; }

// Empty ranges are dropped here, so callers can pass the bounds of a part that may be missing.
void add(std::vector<ColourRange>& out, std::size_t start, std::size_t end, ColourRole role) {
  if (end > start) out.push_back({start, end - start, role});
}

std::size_t wordEnd(std::string_view s, std::size_t p) {
  while (p < s.size() && !endsWord(s[p])) ++p;
  return p;
}

// Words and the blanks between them up to the line's end or ';'.
std::size_t colourWords(std::string_view s, std::size_t p, const NcKeywordSet& keywords, std::size_t offset,
                        std::vector<ColourRange>& out) {
  // Each pass takes at least one character, a blank or part of a word, so the loop ends. p is left
  // on the ';' or at the end, which is where colourLine starts the comment.
  while (p < s.size() && s[p] != ';') {
    const std::size_t blanksEnd = [&] {
      std::size_t q = p;
      while (q < s.size() && isBlank(s[q])) ++q;
      return q;
    }();
    add(out, offset + p, offset + blanksEnd, ColourRole::Default);
    const std::size_t end = wordEnd(s, blanksEnd);
    const std::string_view word = s.substr(blanksEnd, end - blanksEnd);
    // A single letter is never a keyword here, even when the list contains it.
    const bool key = word.size() > 1 && isLetter(word[0]) && keywords.contains(word);
    add(out, offset + blanksEnd, offset + end, key ? ColourRole::Key : ColourRole::Default);
    p = end;
  }
  return p;
}

}  // namespace

NcKeywordSet::NcKeywordSet(const std::vector<std::string>& keywords) {
  for (const auto& keyword : keywords) {
    upper_.insert(platform::text::toUpperAscii(keyword));
    longest_ = std::max(longest_, keyword.size());
  }
}

bool NcKeywordSet::contains(std::string_view word) const {
  // Words longer than the longest keyword are refused before an upper-case copy is made.
  if (word.size() > longest_) return false;
  return upper_.count(platform::text::toUpperAscii(word)) > 0;
}

void colourLine(std::string_view line, const NcKeywordSet& keywords, bool labelHilite, std::size_t offset,
                std::vector<ColourRange>& out) {
  const std::string_view s = line.substr(0, kColourLineChars);
  std::size_t p = 0;
  while (p < s.size() && isBlank(s[p])) ++p;
  add(out, offset, offset + p, ColourRole::Default);
  // The rest of a label line up to ';' is default and is not searched for keywords: in "L10 G1 ;x"
  // only "L10" can take the keyword colour. A lone "L" is treated as an ordinary word.
  if (p < s.size() && (s[p] == 'l' || s[p] == 'L') && wordEnd(s, p) - p > 1) {
    const std::size_t end = wordEnd(s, p);
    add(out, offset + p, offset + end, labelHilite ? ColourRole::Key : ColourRole::Default);
    const std::size_t semicolon = std::min(s.find(';', end), s.size());
    add(out, offset + end, offset + semicolon, ColourRole::Default);
    p = semicolon;
  } else {
    p = colourWords(s, p, keywords, offset, out);
  }
  // p is on the ';' or at the end of s; in the second case the range is empty and add drops it.
  add(out, offset + p, offset + s.size(), ColourRole::Comment);
  add(out, offset + s.size(), offset + line.size(), ColourRole::Default);
}

// Joins only ranges that touch, so equal colours on two lines stay apart because of the line end
// between them. With G1 as keyword, "G1 X5 ;c" becomes Key 0-2, Default 2-6 and Comment 6-8; the
// counts tie at one, Default wins, and the Key and Comment ranges are kept.
ColourBatch mergeBatch(const std::vector<ColourRange>& ranges) {
  std::vector<ColourRange> merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && merged.back().role == r.role &&
        merged.back().start + merged.back().length == r.start)
      merged.back().length += r.length;
    else
      merged.push_back(r);
  }
  // Indexed by the value of ColourRole, so the size must grow with the enum. Ranges are counted,
  // not characters, which keeps the list of exceptions short.
  std::array<std::size_t, 3> counts{};
  for (const auto& r : merged) ++counts[static_cast<std::size_t>(r.role)];
  ColourBatch batch;
  if (merged.empty()) return batch;
  const auto most = std::max_element(counts.begin(), counts.end()) - counts.begin();
  batch.majority = static_cast<ColourRole>(most);
  for (const auto& r : merged) {
    if (r.role != *batch.majority) batch.ranges.push_back(r);
  }
  return batch;
}

ColourBatch colourText(std::string_view text, const NcKeywordSet& keywords, bool labelHilite) {
  std::vector<ColourRange> ranges;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    colourLine(text.substr(start, end - start), keywords, labelHilite, start, ranges);
    // CR LF is stepped over as one line end: in "a\r\nb" end is 1 and next becomes 3. An empty
    // line adds no range.
    std::size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n' && (next == end || text[end] == '\r')) ++next;
    start = next;
  }
  return mergeBatch(ranges);
}

}  // namespace nc
