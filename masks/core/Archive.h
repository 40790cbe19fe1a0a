#pragma once
// The little-endian archive that window and picture files are written in:
// 8-, 16- and 32-bit integers, IEEE doubles, length-prefixed byte strings
// and the word-to-object map form. The layout of each prefix:
//   string: BYTE n (n < 255) | BYTE FF, WORD n (n < FFFE) | BYTE FF, WORD FFFF, DWORD n;
//           then n single-byte characters. BYTE FF, WORD FFFE announces a
//           string of 2-byte characters whose length follows in the same form;
//           the reader turns those into Windows-1252.
//   map:    WORD n (n < FFFF) | WORD FFFF, DWORD n; then per entry WORD key, WORD 0.
// The reader never reads past its bytes: a short or malformed record throws
// ArchiveError, which the file readers turn into their result code.

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace masks {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArchiveWriter {
 public:
  void byte(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void word(std::uint16_t v);
  void dword(std::uint32_t v);
  void int32(std::int32_t v) { dword(static_cast<std::uint32_t>(v)); }
  void real(double v);
  void string(std::string_view s);
  void wordMap(const std::set<std::uint16_t>& keys);
  void raw(std::string_view s) { bytes_.append(s); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::string_view bytes) : bytes_(bytes) {}
  // Little-endian fields, read in place: a window file is read a field at a
  // time, tens of thousands of them.
  std::uint8_t byte() { return *take(1); }
  std::uint16_t word() {
    const unsigned char* p = take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t dword() {
    const unsigned char* p = take(4);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  std::int32_t int32() { return static_cast<std::int32_t>(dword()); }
  double real();
  std::string string();
  // Adds the map's keys to keys.
  void wordMap(std::set<std::uint16_t>& keys);
  std::string raw(std::size_t n);
  std::size_t left() const { return bytes_.size() - pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  // A count of records of at least minBytes each; refused when the bytes left
  // cannot hold them or it is above cap.
  std::uint32_t count(std::size_t minBytes, std::uint32_t cap);

 private:
  void need(std::size_t n) const {
    if (n > left()) endsEarly();
  }
  [[noreturn]] static void endsEarly();
  // The next n bytes, passed over.
  const unsigned char* take(std::size_t n) {
    need(n);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    pos_ += n;
    return p;
  }
  std::size_t stringLength(bool& wide);

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace masks
