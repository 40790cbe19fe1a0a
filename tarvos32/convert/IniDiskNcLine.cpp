#include "tarvos32/convert/IniDiskNcLine.h"

#include "tarvos32/convert/IniDiskConstants.h"

namespace shell::convert {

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
std::string ErrorLine(std::string_view body) {
  std::string line = "/ERROR AXIS";
  line.append(CharAt(body, 8)).append(" ").append(CharAt(body, 10)).append(" RAMP ");
  line.append(CharAt(body, 8)).append(" ").append(RestFrom(body, 12));
  return line;
}

std::string StatusTest(std::string_view body) {
  std::string line = "IF ST(AXIS";
  line.append(CharAt(body, 10)).append(" ").append(RestFrom(body, 12));
  return line;
}

// Control characters inside the line, and a '*' after a blank, start comments.
void MarkInnerComments(std::string& line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (IsControl(line[i]) || (line[i] == '*' && line[i - 1] == ' ')) line[i] = kComment;
  }
}

}  // namespace

std::string ConvertNcLine(std::string_view piece) {
  const bool hasEnd = !piece.empty() && piece.back() == '\n';
  const std::string_view body = hasEnd ? piece.substr(0, piece.size() - 1) : piece;
  // A rewritten line keeps its line end within the length of a line.
  const std::size_t room = kNcLineChars - (hasEnd ? 1 : 0);
  std::string line;
  if (!body.empty() && (body.front() == '*' || IsControl(body.front()))) {
    line = body;
    line.front() = kComment;
  } else if (body.starts_with(kOldErrorLine)) {
    line = ErrorLine(body).substr(0, room);
  } else if (body.starts_with(kOldStatusTest)) {
    line = StatusTest(body).substr(0, room);
  } else {
    line = body;
  }
  MarkInnerComments(line);
  if (hasEnd) line.push_back('\n');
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
      std::string piece = ConvertNcLine(std::string_view(line).substr(at, kNcLineChars));
      if (!piece.empty() && piece.back() == '\n') piece.insert(piece.size() - 1, 1, '\r');
      out += piece;
    }
  }
}

}  // namespace shell::convert
