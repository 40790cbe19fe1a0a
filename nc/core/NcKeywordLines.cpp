/*
 * Joins a keyword list into comma-separated lines of limited length and cuts such a line back into
 * trimmed words.
 */
#include "nc/core/NcKeywordLines.h"

#include "nc/core/NcConstants.h"
#include "platform/text/Text.h"

namespace nc {

std::vector<std::string> packKeywordLines(const std::vector<std::string>& keywords) {
  std::vector<std::string> lines;
  std::string line;
  for (const auto& keyword : keywords) {
    line += keyword;
    if (line.size() + 1 > kKeywordLineLimitBytes) {
      lines.push_back(line);
      line.clear();
    } else {
      line += ',';
    }
  }
  // A last line below the limit still ends in the ',' added after its last keyword;
  // splitKeywordLine skips the empty word behind it, so no keyword is gained.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> splitKeywordLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) comma = line.size();
    const std::string_view word = platform::text::trim(line.substr(start, comma - start));
    if (!word.empty()) words.emplace_back(word);
    start = comma + 1;
  }
  return words;
}

}  // namespace nc
