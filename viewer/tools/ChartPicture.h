#pragma once
// The picture switch of kurvconv: a recording's chart under its legend,
// drawn offscreen as the recording window shows it, saved as PNG. Built
// into the picture library (PictureRequest.h), which exports it.

#include "viewer/tools/PictureRequest.h"

namespace viewer::tools {

// Exit code: 0 done, 1 the recording or the picture failed (message on stderr).
int drawChartPicture(int argc, char** argv, const PictureRequest& request);

}  // namespace viewer::tools
