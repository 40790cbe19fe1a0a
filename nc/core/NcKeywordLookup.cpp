/*
 * Finds the number of a statement's keyword in strings built of entries "_" + three digits + text.
 * lookupKeyword first tries the whole-keyword strings, in an order that depends on whether the
 * definition has a version, and falls back to the prefixes of nc_sb. Both searches read the number
 * through numberBefore, which also rejects a place that is not the start of an entry.
 */
#include "nc/core/NcKeywordLookup.h"

#include "nc/core/NcConstants.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "nc/core/NcCharClasses.h"

namespace nc {

namespace {

constexpr std::size_t kNumberDigits = 3;

// The number in front of pos ("_" + three digits), or -1.
int numberBefore(std::string_view keywords, std::size_t pos) {
  // The position check comes first because the '_' is read four characters before pos. In
  // "_012G01" the text starts at 4, keywords[0] is '_' and the digits give 12.
  if (pos < kNumberDigits + 1 || keywords[pos - kNumberDigits - 1] != '_') return -1;
  int number = 0;
  for (std::size_t i = pos - kNumberDigits; i < pos; ++i) {
    if (!isDigit(keywords[i])) return -1;
    number = number * 10 + (keywords[i] - '0');
  }
  return number;
}

std::string_view firstWord(std::string_view text, std::size_t& rest) {
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  // rest ends on the second word, or at text.size() when there is none; lookupWithVersion relies
  // on that to tell the two cases apart.
  rest = end;
  while (rest < text.size() && isBlank(text[rest])) ++rest;
  return text.substr(0, end);
}

int lookupWithVersion(const NcSyntaxDefinition& d, std::string_view text) {
  std::size_t rest = 0;
  const std::string_view first = firstWord(text, rest);
  // The first two words are tried together before the first alone, so a two-word entry wins over a
  // one-word entry. They are joined by one blank, however many separate them in the text.
  if (rest < text.size()) {
    std::size_t after = 0;
    const std::string_view second = firstWord(text.substr(rest), after);
    const std::string both = std::string(first) + " " + std::string(second);
    if (const int n = findWholeKeyword(d.nc_b, both); n >= 0) return n;
  }
  if (const int n = findWholeKeyword(d.nc_b, first); n >= 0) return n;
  return findWholeKeyword(d.nc_rb, first);
}

int lookupWithoutVersion(const NcSyntaxDefinition& d, std::string_view text) {
  // Without a version the two strings are not both searched: a text without blanks is looked up in
  // nc_rb, one with blanks by its first word in nc_b.
  if (text.find_first_of(" \t") == std::string_view::npos) return findWholeKeyword(d.nc_rb, text);
  std::size_t rest = 0;
  return findWholeKeyword(d.nc_b, firstWord(text, rest));
}

}  // namespace

int findWholeKeyword(std::string_view keywords, std::string_view word) {
  if (word.empty()) return -1;
  const std::size_t pos = keywords.find(word);
  if (pos == std::string_view::npos) return -1;
  const std::size_t end = pos + word.size();
  if (end < keywords.size() && keywords[end] != '_') return -1;
  return numberBefore(keywords, pos);
}

int findPrefixKeyword(std::string_view keywords, std::string_view text) {
  std::size_t pos = keywords.find('_');
  while (pos != std::string_view::npos) {
    // In "_007G0_012M" the first '_' is at 0, start is 4 and the next '_' at 6, which gives entry
    // "G0" with number 7. A start beyond the end must return here, since substr would throw.
    const std::size_t start = pos + 1 + kNumberDigits;
    if (start > keywords.size()) return -1;
    const std::size_t next = keywords.find('_', start);
    const std::string_view entry =
        keywords.substr(start, next == std::string_view::npos ? next : next - start);
    const int number = numberBefore(keywords, start);
    // An empty entry would be a prefix of any text, so it is skipped, as is one without a valid
    // number.
    if (number >= 0 && !entry.empty() && text.substr(0, entry.size()) == entry) return number;
    pos = next;
  }
  return -1;
}

int lookupKeyword(const NcSyntaxDefinition& definition, std::string_view text) {
  if (text.empty()) return kEmptyKeyword;
  const int found = definition.version.empty() ? lookupWithoutVersion(definition, text)
                                               : lookupWithVersion(definition, text);
  if (found >= 0) return found;
  return findPrefixKeyword(definition.nc_sb, text);
}

}  // namespace nc
