#pragma once
// The keyword list of "nc.ini" as numbered comma-separated lines.

#include <string>
#include <string_view>
#include <vector>

namespace nc {

// Lines in list order: a line takes keywords until its length with the
// terminating zero is above kKeywordLineLimitBytes; the keyword that crosses
// the limit stays in it.
std::vector<std::string> packKeywordLines(const std::vector<std::string>& keywords);
// The words of one line (cut at ',', blanks around a word dropped, empty
// words skipped).
std::vector<std::string> splitKeywordLine(std::string_view line);

}  // namespace nc
