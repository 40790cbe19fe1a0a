/*
 * Picks the decoder from the leading bytes and holds the pixel store the decoders share. A decoder
 * calls resize once it has checked the dimensions, then set for the pixels. GIF is recognised but
 * has no decoder, so it ends in the default branch like unknown data.
 */
#include "platform/picture/Picture.h"

#include "platform/picture/PictureType.h"

namespace platform::picture {

void RgbImage::resize(int w, int h) {
  width = w;
  height = h;
  rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
}

void RgbImage::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // PICT rasters may reach outside the frame, even to negative positions, and rely on being cut
  // here.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
  rgb[at] = r;
  rgb[at + 1] = g;
  rgb[at + 2] = b;
}

DecodeResult decodeFailure(int code, std::string error) {
  return DecodeResult{false, code, std::move(error)};
}

DecodeResult decodePicture(const std::string& bytes, RgbImage& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  switch (detectPictureType(b, bytes.size())) {
    case PictureType::Bmp:
      return decodeBmp(bytes, out);
    case PictureType::Jpeg:
      return decodeJpeg(bytes, out);
    case PictureType::Pict:
      return decodePict(bytes, out);
    default:
      return decodeFailure(DecodeCode::kUnknownType, "not a BMP, JPEG or PICT picture");
  }
}

}  // namespace platform::picture
