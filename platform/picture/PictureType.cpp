/*
 * Tries one signature after another and returns the first that matches. Each test compares the
 * byte count before it touches the bytes, so short input simply fails to match.
 */
#include "platform/picture/PictureType.h"

#include <cstring>

namespace platform::picture {

namespace {
bool startsWith(const unsigned char* b, std::size_t n, const char* prefix, std::size_t len) {
  return n >= len && std::memcmp(b, prefix, len) == 0;
}

bool isPict(const unsigned char* b, std::size_t n) {
  if (n < kPictMinBytes) return false;
  const unsigned char* v = b + kPictOpcodeOffset;
  if (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF) return true;
  if (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x01) return true;
  // Version 1 opcodes are single bytes, so the version mark begins with 0x11 and no leading zero.
  return v[0] == 0x11 && v[1] == 0x01 && v[2] == 0x01 && v[3] == 0x00;
}
}  // namespace

PictureType detectPictureType(const unsigned char* bytes, std::size_t count) {
  if (!bytes) return PictureType::Unknown;
  if (startsWith(bytes, count, "BM", 2)) return PictureType::Bmp;
  if (isPict(bytes, count)) return PictureType::Pict;
  if (startsWith(bytes, count, "GIF8", 4)) return PictureType::Gif;
  if (startsWith(bytes, count, "\xFF\xD8\xFF", 3)) return PictureType::Jpeg;
  return PictureType::Unknown;
}

}  // namespace platform::picture
