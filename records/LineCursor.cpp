/*
 * Splits the bytes into views once, in the constructor, so Next only advances an index and the
 * number of lines left is always known.
 */
#include "records/LineCursor.h"

#include <cstring>

LineCursor::LineCursor(std::string_view bytes, std::size_t maxLineBytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const void* lf = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
    const std::size_t end =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > maxLineBytes) line = line.substr(0, maxLineBytes);
    lines_.push_back(line);
    // Steps past the LF; "a\nb\n" gives two lines, with no empty third one.
    start = end + 1;
  }
}

bool LineCursor::Next(std::string_view& line) {
  if (AtEnd()) return false;
  line = lines_[next_++];
  return true;
}
