/*
 * Prepares the texts and positions of the editor's pop-ups without drawing anything.
 * layoutParamInfo has segments turn the marks of an entry into lines of normal and bold runs and
 * then wraps these with the caller's width function. The other functions stand alone: one decides
 * whether a line calls for information at all, one splits description entries, one places the
 * window at the caret.
 */
#include "nc/core/NcParamInfo.h"

#include <algorithm>
#include <cctype>

namespace nc {

namespace {

constexpr char kBoldSwitch = static_cast<char>(0xA7);
constexpr int kPopupGapPx = 2;

// The entry cut at its line breaks and bold switches, tabs as two blanks.
std::vector<InfoLine> segments(std::string_view entry) {
  // Starts with one line, so an empty entry still gives one empty line.
  std::vector<InfoLine> lines(1);
  bool bold = false;
  std::string run;
  // Stores the text gathered so far with the current bold state; it has to run before bold is
  // switched or a line is added, or the text would land in the wrong run. The bold state carries
  // over line breaks.
  const auto flush = [&] {
    if (!run.empty()) lines.back().push_back({run, bold});
    run.clear();
  };
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i];
    const char next = i + 1 < entry.size() ? entry[i + 1] : '\0';
    if (c == '\\' && next == 'n') {
      flush();
      lines.emplace_back();
      ++i;
    } else if (c == '\\' && next == kBoldSwitch) {
      flush();
      bold = !bold;
      ++i;
    } else if (c == '\t') {
      run += "  ";
    } else {
      run += c;
    }
  }
  flush();
  return lines;
}

// How much of text goes on a line with room left: all of it when it fits,
// else up to the last blank or '>' that fits; 0 when no such break fits.
std::size_t fittingPart(std::string_view text, bool bold, int room, const TextWidth& width,
                        std::size_t& hardBreak) {
  std::size_t chars = 0;
  while (chars < text.size() && width(text.substr(0, chars + 1), bold) <= room) ++chars;
  // At least one character, even when none fits, so that layoutParamInfo gets on in a pop-up
  // narrower than a character.
  hardBreak = std::max<std::size_t>(chars, 1);
  if (chars == text.size()) return chars;
  // The break character stays on the upper line: if "ab cd" of "ab cde" fits, chars is 5 and the
  // result is 3, which leaves "cde" for the next line.
  for (std::size_t i = chars; i > 0; --i) {
    if (text[i - 1] == ' ' || text[i - 1] == '>') return i;
  }
  return 0;
}

// The cast is needed because isalpha is undefined for negative char values, which bytes above 0x7F
// can be.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::vector<InfoLine> layoutParamInfo(std::string_view entry, int maxWidth, const TextWidth& width) {
  std::vector<InfoLine> out;
  for (const InfoLine& segmentLine : segments(entry)) {
    out.emplace_back();
    int used = 0;
    for (const InfoRun& run : segmentLine) {
      std::string_view rest = run.text;
      while (!rest.empty()) {
        std::size_t hardBreak = 0;
        std::size_t take = fittingPart(rest, run.bold, maxWidth - used, width, hardBreak);
        // Nothing is consumed here; the same text is tried again with the full width. As used is
        // then 0, this branch cannot be taken twice in a row.
        if (take == 0 && used > 0) {  // the next word goes on a line of its own
          out.emplace_back();
          used = 0;
          continue;
        }
        if (take == 0) take = hardBreak;  // one word wider than the pop-up
        out.back().push_back({std::string(rest.substr(0, take)), run.bold});
        // The next run continues on the same line, with maxWidth less this sum as its room.
        used += width(rest.substr(0, take), run.bold);
        rest.remove_prefix(take);
        if (!rest.empty()) {
          out.emplace_back();
          used = 0;
        }
      }
    }
  }
  return out;
}

bool isLabelOrAssignment(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || !identStart(line[i])) return false;
  while (i < line.size() && identChar(line[i])) ++i;
  // The ':' must follow the identifier directly, while blanks may stand before '=': "X1 =5" is
  // true, "LOOP :" is false.
  if (i < line.size() && line[i] == ':') return true;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() && line[i] == '=';
}

std::vector<FunctionEntry> functionListEntries(const std::vector<std::string>& descriptions) {
  std::vector<FunctionEntry> out;
  for (const std::string& d : descriptions) {
    // The first '!' separates; later ones belong to the description. "SIN! sine" gives "SIN" and
    // "sine", and "SIN!" an empty description.
    const std::size_t mark = d.find('!');
    if (mark == std::string::npos) continue;
    const std::size_t text = d.find_first_not_of(" \t", mark + 1);
    out.push_back({d.substr(0, mark), text == std::string::npos ? std::string() : d.substr(text)});
  }
  return out;
}

ScreenPoint placeUnderCaret(ScreenPoint caret, int lineHeight, int width, int height,
                            const ScreenRect& work) {
  ScreenPoint p{caret.x, caret.y + lineHeight + kPopupGapPx};
  if (p.x + width > work.right) p.x = std::max(work.left, work.right - width);
  // With the caret at y 100, line height 16 and height 50, the window would span 118 to 168; if
  // bottom is 160, it opens at 48 and ends 2 pixels above the caret line.
  if (p.y + height > work.bottom) p.y = caret.y - height - kPopupGapPx;
  return p;
}

}  // namespace nc
