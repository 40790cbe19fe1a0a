/*
 * Reads numbers at byte offsets of a borrowed string, which must outlive the view. The wider reads
 * are built from u8, which gives 0 past the end, so a caller that must tell a missing byte from a
 * zero one asks has first.
 */
#pragma once
// Bounds-checked reads of little- and big-endian numbers from a byte string.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::picture {

class ByteView {
 public:
  explicit ByteView(const std::string& bytes) : b_(bytes) {}
  std::size_t size() const { return b_.size(); }
  // Subtracts instead of adding, since at + n could wrap round for a huge n and pass.
  bool has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  std::uint8_t u8(std::size_t at) const { return has(at, 1) ? static_cast<std::uint8_t>(b_[at]) : 0; }
  std::uint16_t le16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8); }
  std::uint32_t le32(std::size_t at) const {
    return le16(at) | static_cast<std::uint32_t>(le16(at + 2)) << 16;
  }
  std::uint16_t be16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) << 8 | u8(at + 1)); }
  std::uint32_t be32(std::size_t at) const {
    return static_cast<std::uint32_t>(be16(at)) << 16 | be16(at + 2);
  }

 private:
  const std::string& b_;
};

}  // namespace platform::picture
