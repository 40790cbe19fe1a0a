#pragma once
// Shared by the harnesses whose input is more than one file or a sequence
// of calls: an input split into the files it stands for, and a reader that
// takes numbers and texts off the front of the input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The line that separates the files of one input.
inline constexpr std::string_view kFileSeparator = "\n%%%%\n";

// The input cut at each separator into at most `count` files; the last one
// keeps any further separators. Files the input does not reach are empty;
// `present` gets how many it reaches.
inline std::vector<std::string> splitFiles(const std::uint8_t* data, std::size_t size, std::size_t count,
                                           std::size_t* present = nullptr) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> files;
  while (files.size() + 1 < count) {
    const std::size_t at = rest.find(kFileSeparator);
    if (at == std::string_view::npos) break;
    files.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + kFileSeparator.size());
  }
  files.emplace_back(rest);
  if (present) *present = size == 0 ? 0 : files.size();
  files.resize(count);
  return files;
}

// Takes values off the front of the input; once it is used up, every value
// is 0 or empty.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A small number of the range 0 .. limit - 1 (0 for a limit of 0).
  std::uint32_t below(std::uint32_t limit) { return limit == 0 ? 0 : byte() % limit; }
  double real() {
    std::uint64_t bits = u32();
    bits |= static_cast<std::uint64_t>(u32()) << 32;
    double v = 0;
    static_assert(sizeof v == sizeof bits);
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A text of a length byte and that many bytes.
  std::string text() {
    const std::size_t n = byte();
    const std::size_t take = std::min(n, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_) + pos_, take);
    pos_ += take;
    return s;
  }
  // Whatever is left.
  std::string rest() {
    std::string s(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    pos_ = size_;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace fuzz
