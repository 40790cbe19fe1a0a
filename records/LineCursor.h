#pragma once
// Reads a text file's bytes line by line as the C library's text mode would:
// a line ends at LF, a CR before it is dropped, a line longer than the
// reader's buffer is cut. The bytes must outlive the cursor.

#include <cstddef>
#include <string_view>
#include <vector>

class LineCursor {
 public:
  LineCursor(std::string_view bytes, std::size_t maxLineBytes);

  // The next line, or false at the end of the file.
  bool Next(std::string_view& line);
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::size_t Remaining() const { return lines_.size() - next_; }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};
