#pragma once
// Decoding BMP, JPEG and Macintosh PICT pictures into 8-bit RGB pixels. BMP
// and PICT are read by our own code, JPEG through libjpeg's 6b interface.
// Every size and count in a file is checked against the bytes present. No Qt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::picture {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top down
  void resize(int w, int h);
  void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

struct DecodeResult {
  bool ok = false;
  int code = 0;       // ours: 1 unknown type, 2 malformed, 3 unsupported, 4 too large
  std::string error;  // what went wrong, for the message
};

namespace DecodeCode {
inline constexpr int kUnknownType = 1;
inline constexpr int kMalformed = 2;
inline constexpr int kUnsupported = 3;
inline constexpr int kTooLarge = 4;
}  // namespace DecodeCode

// Our own limit on decoded pictures (pixels), far above any mask picture.
inline constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

DecodeResult decodePicture(const std::string& bytes, RgbImage& out);
DecodeResult decodeBmp(const std::string& bytes, RgbImage& out);
DecodeResult decodeJpeg(const std::string& bytes, RgbImage& out);
DecodeResult decodePict(const std::string& bytes, RgbImage& out);

DecodeResult decodeFailure(int code, std::string error);

}  // namespace platform::picture
