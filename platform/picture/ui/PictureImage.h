#pragma once
// Decoded pictures at the widget edge.

#include <QImage>

#include "platform/picture/Picture.h"

namespace platform::picture {

QImage toQImage(const RgbImage& image);

}  // namespace platform::picture
