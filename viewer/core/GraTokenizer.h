#pragma once
// Tokens of a text recording file: runs of characters other than blank, CR
// and LF. A token must be followed by one of those; the file's end right
// after a token, or no token left, is "Das Dateiende ist erreicht.". A file
// is read piece by piece, so that it is never held whole.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>

#include "viewer/core/RecordingErrors.h"

namespace viewer {

class GraTokenizer {
 public:
  explicit GraTokenizer(std::string_view text) : text_(text), size_(text.size()) {}
  // The stream's bytes from where it stands, `size` of them; `name` names
  // the file when it cannot be read.
  GraTokenizer(std::istream& in, std::uint64_t size, std::string name)
      : in_(&in), name_(std::move(name)), size_(size) {}

  // Valid until the next call.
  std::string_view next();
  void expect(std::string_view keyword, const char* message);
  std::int32_t nextInt();
  double nextDouble();
  // Bytes not read yet.
  std::uint64_t bytesLeft() const { return size_ - consumed_ - pos_; }

  static bool parseInt(std::string_view token, std::int32_t& value);
  static bool parseDouble(std::string_view token, double& value);
  // The platform's number conversion error for a token.
  static RecordingError conversionError(std::string_view token, const char* what);

 private:
  // Keeps the bytes from `keep` on and appends the next piece of the stream;
  // false at its end.
  bool refill(std::size_t& keep);

  std::istream* in_ = nullptr;
  std::string name_;
  std::string buffer_;
  std::string_view text_;  // the whole text, or the buffer
  std::size_t pos_ = 0;
  std::uint64_t consumed_ = 0;  // bytes dropped from the buffer's front
  std::uint64_t size_;
};

}  // namespace viewer
