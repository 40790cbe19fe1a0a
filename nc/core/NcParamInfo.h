#pragma once
// The texts of the NC editor's companions: the parameter information shown
// while a statement is typed and the function list. In a parameter
// information entry "\n" (a backslash and 'n') breaks the line and a
// backslash followed by 0xA7 switches between normal and bold (the first
// switch starts bold); a tab counts as two blanks. Description entries are
// the function name, '!', optional blanks or tabs and the description. No Qt.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

struct InfoRun {
  std::string text;  // Windows-1252 bytes
  bool bold = false;
  bool operator==(const InfoRun&) const = default;
};
using InfoLine = std::vector<InfoRun>;

// Width of a piece of text in the normal or bold font.
using TextWidth = std::function<int(std::string_view text, bool bold)>;

// The entry laid out into lines no wider than maxWidth: a piece that does
// not fit breaks after its last blank or '>' that fits, a word wider than
// maxWidth alone after its last character that fits.
std::vector<InfoLine> layoutParamInfo(std::string_view entry, int maxWidth, const TextWidth& width);

// True when the line up to the caret starts with a label (an identifier
// followed by ':') or with the target of an assignment (an identifier
// followed, after blanks, by '=' before the caret): no information then.
bool isLabelOrAssignment(std::string_view lineToCaret);

struct FunctionEntry {
  std::string name;
  std::string description;
  bool operator==(const FunctionEntry&) const = default;
};
// The listed entries, in order; entries without '!' are left out.
std::vector<FunctionEntry> functionListEntries(const std::vector<std::string>& descriptions);

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
// Where a companion of size (width, height) opens for a caret at (x, y):
// under the caret line, moved left to end at the work area's right edge (not
// beyond its left edge), or above the caret line when it would pass the
// work area's bottom.
ScreenPoint placeUnderCaret(ScreenPoint caret, int lineHeight, int width, int height,
                            const ScreenRect& workArea);

}  // namespace nc
