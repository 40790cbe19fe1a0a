/*
 * Turns the words after the picture switch into a request: two file names by position, then a size
 * and the black-and-white flag in either order.
 */
#include "viewer/tools/PictureRequest.h"

#include "platform/text/Text.h"

namespace viewer::tools {
namespace {

constexpr int kMinSidePx = 100;
constexpr int kMaxSidePx = 10000;

bool parseSize(const std::string& text, int& w, int& h) {
  long width = 0;
  long height = 0;
  std::size_t pos = 0;
  if (!platform::text::scanNextLong(text, pos, width) || pos >= text.size() ||
      (text[pos] != 'x' && text[pos] != 'X'))
    return false;
  ++pos;
  if (!platform::text::scanNextLong(text, pos, height) || pos != text.size()) return false;
  // Both limits are inclusive, so "100x10000" passes and "9x9" does not. The check runs on the
  // long values before the casts, and w and h are written only after it, so a refused size leaves
  // the caller's numbers alone.
  if (width < kMinSidePx || height < kMinSidePx || width > kMaxSidePx || height > kMaxSidePx) return false;
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  return true;
}

}  // namespace

std::optional<PictureRequest> parsePictureArgs(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 4) return std::nullopt;
  PictureRequest r;
  r.recording = args[0];
  r.picture = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--sw") {
      r.blackWhite = true;
    } else if (!parseSize(args[i], r.widthPx, r.heightPx)) {
      return std::nullopt;
    }
  }
  return r;
}

}  // namespace viewer::tools
