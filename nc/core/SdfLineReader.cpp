/*
 * Splits a definition text into line views once and then answers lookups on them by index. A
 * caller finds a key line, takes the index behind it and passes that to readValue or readArray,
 * which advance it past what they consumed. The lookups leave the object unchanged, so they can be
 * repeated in any order.
 */
#include "nc/core/SdfLineReader.h"

#include <algorithm>

#include "nc/core/NcConstants.h"

namespace nc {

// The lines are views into bytes, so the caller's text must stay alive and unchanged as long as
// the reader is used.
SdfLineReader::SdfLineReader(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Runs at least once so that an empty line still gets an index; a line of exactly
    // kSdfPieceChars gives one piece, one character more gives two.
    do {
      lines_.push_back(line.substr(0, kSdfPieceChars));
      line.remove_prefix(std::min(line.size(), kSdfPieceChars));
    } while (!line.empty());
    start = next;
  }
}

bool SdfLineReader::findKey(std::string_view key, std::size_t& valueLine) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].substr(0, key.size()) == key) {
      // Equals lineCount() when the key stands on the last line; readValue then returns false.
      valueLine = i + 1;
      return true;
    }
  }
  return false;
}

bool SdfLineReader::readValue(std::size_t& line, std::string& value) const {
  if (line >= lines_.size()) return false;
  const std::string_view text = lines_[line];
  const std::size_t first = text.find('"');
  const std::size_t last = text.rfind('"');
  if (first == std::string_view::npos) return false;
  ++line;
  if (first != last) {
    value.append(text.substr(first + 1, last - first - 1));
    return true;
  }
  const std::size_t backslash = text.rfind('\\');
  if (backslash == std::string_view::npos || backslash < first) return false;
  value.append(text.substr(first + 1, backslash - first - 1));
  return readContinuation(line, value);
}

bool SdfLineReader::readContinuation(std::size_t& line, std::string& value) const {
  for (; line < lines_.size(); ++line) {
    const std::string_view text = lines_[line];
    const std::size_t quote = text.rfind('"');
    if (quote != std::string_view::npos && quote > 0) {
      value.append(text.substr(0, quote));
      ++line;
      return true;
    }
    if (quote == 0) continue;
    // Without a backslash rfind gives npos, and substr then takes the whole line.
    value.append(text.substr(0, text.rfind('\\')));
  }
  return false;
}

bool SdfLineReader::readArray(std::size_t& line, std::vector<std::string>& values) const {
  while (line < lines_.size()) {
    const std::string_view text = lines_[line];
    if (text.find('"') == std::string_view::npos) {
      ++line;
      return text.find("};") != std::string_view::npos;
    }
    std::string value;
    if (!readValue(line, value)) return false;
    values.push_back(std::move(value));
  }
  return false;
}

}  // namespace nc
