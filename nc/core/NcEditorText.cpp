/*
 * Turns stored program bytes into editor text and back, and derives companion file names. Both
 * directions treat line ends while the text is in its single-byte form.
 */
#include "nc/core/NcEditorText.h"

#include "platform/text/Text.h"

namespace nc {

std::string programToEditorText(std::string_view bytes) {
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r') {
      lines += c;
      continue;
    }
    lines += '\n';
    // Skips the LF of a pair, so "A\r\n\rB" becomes "A\n\nB" and not three line ends.
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return platform::text::cp1252ToUtf8(lines);
}

std::string editorTextToProgram(std::string_view utf8) {
  const std::string bytes = platform::text::utf8ToCp1252(utf8);
  std::string stored;
  stored.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

std::string companionPath(const std::string& path, std::string_view extension) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.size() - dot - 1 != 3) return {};
  // In "a.b/c" three characters follow the last dot, but the dot belongs to a folder, so the
  // result is empty.
  if (path.find('/', dot) != std::string::npos) return {};
  return path.substr(0, dot + 1) + std::string(extension);
}

}  // namespace nc
