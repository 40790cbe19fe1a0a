/*
 * Copies packed RGB pixels into a QImage row by row, because QImage pads its lines to four bytes:
 * a width of 3 has 9 bytes of pixels in a line of 12.
 */
#include "platform/picture/ui/PictureImage.h"

#include <cstring>

namespace platform::picture {

QImage toQImage(const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  QImage out(image.width, image.height, QImage::Format_RGB888);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(out.scanLine(y), image.rgb.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return out;
}

}  // namespace platform::picture
