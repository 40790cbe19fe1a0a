#pragma once
// The records of an S-record send, one at a time: the lines of a file (each
// followed by CR), or the records of a text (each from one "S" to the
// character before the next, its first line feed removed).

#include <fstream>
#include <string>
#include <string_view>

namespace kvxtty {

class RecordSource {
 public:
  bool OpenFile(const std::string& path);
  void SetText(std::string text);
  // Opens the settings file and skips to the line after the one holding
  // `sectionLine`; false when the file or the line is missing.
  bool OpenSection(const std::string& path, std::string_view sectionLine);
  void Close();
  // The next record; false when there is none. In a section, a line that
  // starts a new section ends it.
  bool Next(std::string& record);
  std::size_t Size() const { return size_; }

 private:
  enum class Kind { None, File, Text, Section };
  Kind kind_ = Kind::None;
  std::ifstream file_;
  std::string text_;
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
};

}  // namespace kvxtty
