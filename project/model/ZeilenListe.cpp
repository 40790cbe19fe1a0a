#include "project/model/ZeilenListe.h"

#include "platform/fs/Fs.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {

int CZeilenListe::Read(const std::string& path) {
  std::string bytes;
  if (platform::fs::readFile(resolvedPath(path), bytes) != 0) return -1;
  // Pieces as a 256-byte line buffer delivers them: up to 255 bytes or up to
  // and including the line break, which is then dropped (CR LF counts as one).
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::string piece;
    while (pos < bytes.size() && piece.size() < kLineListPieceChars) {
      const char c = bytes[pos++];
      if (c == '\r' && pos < bytes.size() && bytes[pos] == '\n') continue;
      if (c == '\n') break;
      piece += c;
    }
    m_lines.push_back(std::move(piece));
  }
  return 0;
}

}  // namespace project::model
