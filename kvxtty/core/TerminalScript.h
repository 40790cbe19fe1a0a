#pragma once
// A terminal script: one numbered command a line. Empty lines and lines
// starting with "//" are skipped; elsewhere a "//" ends the line, trailing
// blanks dropped. A line starts with its decimal command number (leading
// blanks allowed); quoted arguments stand in double quotes, blanks behind an
// opening quote ignored; result slots are written "#$" and a digit. A file
// name starting with "%" lies in the script's own folder.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvxtty {

class TerminalScript {
 public:
  // False when the file cannot be read.
  bool Load(const std::string& path);
  // The lines of a script text; `folder` is the script's folder ("" for a
  // script without a file).
  void SetText(std::string_view text, std::string folder);

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Folder() const { return folder_; }

  // A file name of a line: "%" becomes the script's folder, stored "\"
  // become "/". A "%" name that would leave the script's folder gives "".
  std::string ResolvePath(std::string_view name) const;

 private:
  std::vector<std::string> lines_;
  std::string folder_;
};

// The parts one after another (built by appending, which GCC's -Wrestrict
// at -O3 does not misread as it does chains of operator+).
std::string JoinText(std::initializer_list<std::string_view> parts);

// The command number at the start of a line, or nothing when the line does
// not start with a number.
std::optional<long> CommandNumber(std::string_view line);

// The quoted arguments of a line in order. `complete` is false when a quote
// is left open (a syntax error of the line).
std::vector<std::string> QuotedArguments(std::string_view line, bool& complete);

// The slot numbers written "#$<digit>" in a line, in order; a digit above
// `highest` (8, or 9 for the commands that may use slot 9) gives -1.
std::vector<int> SlotNumbers(std::string_view line, int highest);

}  // namespace kvxtty
