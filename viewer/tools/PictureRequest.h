#pragma once
// The arguments of kurvconv's picture switch, and the library that draws it:
// the picture needs the toolkit's widgets, which the plain conversion never
// loads, so it lives in a library of the program folder opened only then.

#include <optional>
#include <string>
#include <vector>

namespace viewer::tools {

struct PictureRequest {
  std::string recording;
  std::string picture;
  int widthPx = 1200;
  int heightPx = 700;
  bool blackWhite = false;
};

// FILE OUT [WxH] [--sw]; none when the arguments do not fit.
std::optional<PictureRequest> parsePictureArgs(const std::vector<std::string>& args);

// The picture library in the program folder and its one export, of type
// DrawChartPictureFn.
inline constexpr const char* kPictureLibrary = "kurvconv_picture";
inline constexpr const char* kDrawChartPictureExport = "drawChartPicture";
// Exit code: 0 done, 1 the recording or the picture failed (message on stderr).
using DrawChartPictureFn = int (*)(int argc, char** argv, const PictureRequest& request);

}  // namespace viewer::tools
