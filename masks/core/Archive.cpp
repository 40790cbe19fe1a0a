/*
 * Turns integers, doubles, strings and key sets into little-endian bytes and back. Wider fields
 * are put together from byte, word and dword, so both directions share one byte order. Nothing in
 * the bytes marks a field's type, so a reader must ask for fields in the order they were written.
 * A request for more bytes than are left ends in endsEarly before the position moves.
 */
#include "masks/core/Archive.h"

#include <cstring>

#include "platform/text/Text.h"

namespace masks {

void ArchiveWriter::word(std::uint16_t v) {
  byte(static_cast<std::uint8_t>(v));
  byte(static_cast<std::uint8_t>(v >> 8));
}

void ArchiveWriter::dword(std::uint32_t v) {
  word(static_cast<std::uint16_t>(v));
  word(static_cast<std::uint16_t>(v >> 16));
}

void ArchiveWriter::real(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  dword(static_cast<std::uint32_t>(bits));
  dword(static_cast<std::uint32_t>(bits >> 32));
}

void ArchiveWriter::string(std::string_view s) {
  // 300 is written as FF 2C 01. A size of FFFE takes the DWORD form, because that WORD announces
  // 2-byte characters.
  if (s.size() < 0xFF) {
    byte(static_cast<std::uint8_t>(s.size()));
  } else if (s.size() < 0xFFFE) {
    byte(0xFF);
    word(static_cast<std::uint16_t>(s.size()));
  } else {
    byte(0xFF);
    word(0xFFFF);
    dword(static_cast<std::uint32_t>(s.size()));
  }
  raw(s);
}

void ArchiveWriter::wordMap(const std::set<std::uint16_t>& keys) {
  // Unlike a string length, a count of FFFE fits the WORD here, since maps have no wide form.
  if (keys.size() < 0xFFFF) {
    word(static_cast<std::uint16_t>(keys.size()));
  } else {
    word(0xFFFF);
    dword(static_cast<std::uint32_t>(keys.size()));
  }
  for (std::uint16_t key : keys) {
    word(key);
    word(0);  // the null object
  }
}

void ArchiveReader::endsEarly() { throw ArchiveError("archive ends early"); }

double ArchiveReader::real() {
  // Asking for all eight bytes first keeps a short record from being half consumed.
  need(8);
  const std::uint64_t lo = dword();
  const std::uint64_t bits = lo | static_cast<std::uint64_t>(dword()) << 32;
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::size_t ArchiveReader::stringLength(bool& wide) {
  wide = false;
  const std::uint8_t b = byte();
  if (b < 0xFF) return b;
  std::uint16_t w = word();
  // The bytes FF FE FF 05 announce five 2-byte characters.
  if (w == 0xFFFE) {
    wide = true;
    const std::uint8_t b2 = byte();
    if (b2 < 0xFF) return b2;
    w = word();
  }
  if (w < 0xFFFF) return w;
  return dword();
}

std::string ArchiveReader::string() {
  bool wide = false;
  const std::size_t n = stringLength(wide);
  if (!wide) return raw(n);
  // 2-byte characters become the code page every other text of the suite is
  // in; a character it cannot hold becomes '?'.
  if (n > left() / 2) throw ArchiveError("string longer than the archive");
  std::u16string units;
  units.reserve(n);
  for (std::size_t i = 0; i < n; ++i) units.push_back(static_cast<char16_t>(word()));
  return platform::text::utf16ToCp1252(units);
}

std::string ArchiveReader::raw(std::size_t n) {
  need(n);
  std::string out(bytes_.substr(pos_, n));
  pos_ += n;
  return out;
}

void ArchiveReader::wordMap(std::set<std::uint16_t>& keys) {
  std::uint32_t n = word();
  if (n == 0xFFFF) n = dword();
  // Dividing avoids the overflow that n * 4 could cause; with 10 bytes left, at most 2 entries
  // pass.
  if (n > left() / 4) throw ArchiveError("map longer than the archive");
  for (std::uint32_t i = 0; i < n; ++i) {
    keys.insert(word());
    if (word() != 0) throw ArchiveError("map entry holds an object");
  }
}

std::uint32_t ArchiveReader::count(std::size_t minBytes, std::uint32_t cap) {
  const std::uint32_t n = dword();
  if (n > cap || (minBytes > 0 && n > left() / minBytes)) throw ArchiveError("count beyond the archive");
  return n;
}

}  // namespace masks
