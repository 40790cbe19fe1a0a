#pragma once
// The picture switch of kurvconv: a recording's chart under its legend,
// drawn offscreen as the recording window shows it, saved as PNG.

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

// Exit code: 0 done, 1 the recording or the picture failed (message on stderr).
int drawChartPicture(int argc, char** argv, const PictureRequest& request);

}  // namespace viewer::tools
