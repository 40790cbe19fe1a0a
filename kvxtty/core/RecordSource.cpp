/*
 * Delivers S-records one by one from a file, a settings section or a text. Opening or setting a
 * source closes the previous one and fixes the kind, by which Next chooses how to split.
 */
#include "kvxtty/core/RecordSource.h"

#include <filesystem>

namespace kvxtty {

bool RecordSource::OpenFile(const std::string& path) {
  Close();
  file_.open(path, std::ios::binary);
  if (!file_) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // An unknown size becomes 0 and does not stop the reading.
  size_ = ec ? 0 : static_cast<std::size_t>(size);
  kind_ = Kind::File;
  return true;
}

void RecordSource::SetText(std::string text) {
  Close();
  text_ = std::move(text);
  // Skips whatever precedes the first 'S'; without one, Next returns false at once.
  pos_ = text_.find('S');
  size_ = text_.size();
  kind_ = Kind::Text;
}

bool RecordSource::OpenSection(const std::string& path, std::string_view sectionLine) {
  if (!OpenFile(path)) return false;
  std::string line;
  while (std::getline(file_, line)) {
    if (line.find(sectionLine) != std::string::npos) {
      kind_ = Kind::Section;
      return true;
    }
  }
  Close();
  return false;
}

void RecordSource::Close() {
  if (file_.is_open()) file_.close();
  // Closing does not reset the end-of-file and fail flags left by reading.
  file_.clear();
  text_.clear();
  pos_ = 0;
  size_ = 0;
  kind_ = Kind::None;
}

bool RecordSource::Next(std::string& record) {
  if (kind_ == Kind::Text) {
    if (pos_ == std::string::npos || pos_ >= text_.size()) return false;
    const std::size_t next = text_.find('S', pos_ + 1);
    record = text_.substr(pos_, next == std::string::npos ? std::string::npos : next - pos_);
    // A record "S1...\r\n" becomes "S1...\r", the same ending that file lines get.
    if (const std::size_t lf = record.find('\n'); lf != std::string::npos) record.erase(lf, 1);
    pos_ = next;
    return true;
  }
  if (kind_ != Kind::File && kind_ != Kind::Section) return false;
  // Blank lines carry no record; the monitor would answer them with its prompt.
  std::string line;
  do {
    if (!std::getline(file_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  } while (line.empty());
  // The next section's heading is consumed by this test.
  if (kind_ == Kind::Section && line.front() == '[') return false;
  record = line + "\r";
  return true;
}

}  // namespace kvxtty
