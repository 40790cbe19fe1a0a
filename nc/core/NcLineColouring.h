#pragma once
// The NC editor's colouring as pure functions: which ranges of a line take
// the default, comment or keyword colour, and a whole text's ranges merged
// into one majority colour plus the ranges of the other colours. Keywords
// come from "nc.ini", not from the syntax definition; ';' starts a comment.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nc {

enum class ColourRole { Default, Comment, Key };

struct ColourRange {
  std::size_t start = 0;
  std::size_t length = 0;
  ColourRole role = ColourRole::Default;
  bool operator==(const ColourRange&) const = default;
};

// The keyword list prepared for lookups without regard to letter case.
class NcKeywordSet {
 public:
  explicit NcKeywordSet(const std::vector<std::string>& keywords);
  bool contains(std::string_view word) const;

 private:
  std::unordered_set<std::string> upper_;
  std::size_t longest_ = 0;
};

// Ranges covering the whole line, in order, starting at offset. Only the
// first kColourLineChars characters are examined; the rest is default. A
// first word that starts with 'l' or 'L' and is longer than one character
// is a label (the keyword colour when labels are highlighted).
void colourLine(std::string_view line, const NcKeywordSet& keywords, bool labelHilite, std::size_t offset,
                std::vector<ColourRange>& out);

struct ColourBatch {
  // The colour applied to the whole text first; none for an empty batch.
  std::optional<ColourRole> majority;
  // The ranges of the other colours, applied after it.
  std::vector<ColourRange> ranges;
};

// Merges neighbouring ranges of one colour, picks the colour with the most
// ranges (default, then comment, then keyword on a tie) and keeps the rest.
ColourBatch mergeBatch(const std::vector<ColourRange>& ranges);

// Colours every line of text (lines end at CR LF, LF or CR) and merges.
ColourBatch colourText(std::string_view text, const NcKeywordSet& keywords, bool labelHilite);

}  // namespace nc
