#pragma once
// The lines of a text file, in pieces of at most 255 bytes.

#include <string>
#include <vector>

namespace project::model {

class CZeilenListe {
 public:
  // 0, or -1 when the file cannot be opened. Lines are appended.
  int Read(const std::string& path);
  const std::vector<std::string>& Lines() const { return m_lines; }
  int GetCount() const { return static_cast<int>(m_lines.size()); }

 private:
  std::vector<std::string> m_lines;
};

}  // namespace project::model
