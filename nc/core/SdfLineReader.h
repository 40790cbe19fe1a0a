#pragma once
// The line level of a syntax definition file: the text cut into lines (CR
// before a line end dropped, lines longer than kSdfPieceChars read in
// pieces), keys found at the very start of a line, and quoted values and
// arrays of values on the lines after a key line.
//
// A value is the text between the first and the last '"' of its line. A line
// with one '"' and a '\\' behind it goes on: the text between the quote and
// the last '\\', then from each following line the text before its last
// '\\', until a line whose last '"' stands after its first character ends the
// value with the text before that quote (a following line that starts with
// the quote adds nothing). An array is such values one per line, ended by a
// line without '"' that holds "};".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

class SdfLineReader {
 public:
  explicit SdfLineReader(std::string_view bytes);

  std::size_t lineCount() const { return lines_.size(); }
  // The index of the line after the first line that starts with key, or
  // false when no line does.
  bool findKey(std::string_view key, std::size_t& valueLine) const;
  // Reads one value from line on; line moves behind it. False at the end of
  // the text inside the value or for a line without a usable quote; value
  // keeps what was read so far.
  bool readValue(std::size_t& line, std::string& value) const;
  // Reads values up to the closing "};"; false for a line that is neither a
  // value nor the close, or the end of the text.
  bool readArray(std::size_t& line, std::vector<std::string>& values) const;

 private:
  bool readContinuation(std::size_t& line, std::string& value) const;

  std::vector<std::string_view> lines_;
};

}  // namespace nc
