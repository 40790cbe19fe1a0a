#pragma once
// Recognising a picture by its first bytes. No Qt.

#include <cstddef>

namespace platform::picture {

enum class PictureType { Unknown, Bmp, Pict, Gif, Jpeg };

// In this order: BMP ("BM"), Macintosh PICT (more than 540 bytes with the
// version opcode behind the 512-byte header, size and frame), GIF ("GIF8"),
// JPEG (FF D8 FF).
PictureType detectPictureType(const unsigned char* bytes, std::size_t count);

// Byte offset of the PICT version opcode: 512-byte header, 2-byte size, 8-byte frame.
inline constexpr std::size_t kPictOpcodeOffset = 522;
inline constexpr std::size_t kPictMinBytes = 541;

}  // namespace platform::picture
