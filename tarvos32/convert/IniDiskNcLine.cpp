#include "tarvos32/convert/IniDiskNcLine.h"

#include <algorithm>

#include "tarvos32/convert/IniDiskConstants.h"

namespace tarvos32::convert {

namespace {

constexpr std::string_view kOldErrorLine = "/DE";
constexpr std::string_view kOldStatusTest = "IF ST(ERR";
constexpr char kComment = ';';

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

// The character at a 1-based position; empty past the end of a short line.
std::string_view CharAt(std::string_view s, std::size_t position) {
  return position <= s.size() ? s.substr(position - 1, 1) : std::string_view();
}

std::string_view RestFrom(std::string_view s, std::size_t position) {
  return position <= s.size() ? s.substr(position - 1) : std::string_view();
}

// "/DE" lines name the axis and the ramp of an error reaction.
void AppendErrorLine(std::string_view body, std::string& out) {
  out.append("/ERROR AXIS").append(CharAt(body, 8)).append(" ").append(CharAt(body, 10)).append(" RAMP ");
  out.append(CharAt(body, 8)).append(" ").append(RestFrom(body, 12));
}

void AppendStatusTest(std::string_view body, std::string& out) {
  out.append("IF ST(AXIS").append(CharAt(body, 10)).append(" ").append(RestFrom(body, 12));
}

// Control characters inside the line, and a '*' after a blank, start comments.
void MarkInnerComments(std::string& out, std::size_t start) {
  for (std::size_t i = start + 1; i < out.size(); ++i) {
    if (IsControl(out[i]) || (out[i] == '*' && out[i - 1] == ' ')) out[i] = kComment;
  }
}

// Appends the piece's new form to out, built in place: a program has
// thousands of lines, and none needs a string of its own.
void AppendNcLine(std::string_view piece, std::string& out) {
  const bool hasEnd = !piece.empty() && piece.back() == '\n';
  const std::string_view body = hasEnd ? piece.substr(0, piece.size() - 1) : piece;
  // A rewritten line keeps its line end within the length of a line.
  const std::size_t room = kNcLineChars - (hasEnd ? 1 : 0);
  const std::size_t start = out.size();
  if (!body.empty() && (body.front() == '*' || IsControl(body.front()))) {
    out.append(body);
    out[start] = kComment;
  } else if (body.starts_with(kOldErrorLine)) {
    AppendErrorLine(body, out);
    out.resize(std::min(out.size(), start + room));
  } else if (body.starts_with(kOldStatusTest)) {
    AppendStatusTest(body, out);
    out.resize(std::min(out.size(), start + room));
  } else {
    out.append(body);
  }
  MarkInnerComments(out, start);
  if (hasEnd) out.push_back('\n');
}

}  // namespace

std::string ConvertNcLine(std::string_view piece) {
  std::string line;
  AppendNcLine(piece, line);
  return line;
}

void ConvertNcText(std::string_view text, std::string& out) {
  text = text.substr(0, text.find(kEndOfFileMark));
  std::string line;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    line.assign(text.substr(0, length));
    text.remove_prefix(length);
    // As read in text mode: CR LF is one line end.
    if (line.size() >= 2 && line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
    for (std::size_t at = 0; at < line.size(); at += kNcLineChars) {
      const std::size_t start = out.size();
      AppendNcLine(std::string_view(line).substr(at, kNcLineChars), out);
      if (out.size() > start && out.back() == '\n') out.insert(out.size() - 1, 1, '\r');
    }
  }
}

}  // namespace tarvos32::convert
