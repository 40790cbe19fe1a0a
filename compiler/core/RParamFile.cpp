/*
 * Reads a module's R-parameter file record by record and returns the hand-made definitions. The
 * header decides the layout and the record count; the records are then read strictly in order,
 * since a field is known only by its line position. Lines are joined from pieces, and failed
 * checks and file exceptions end in the same compiler exception, so a caller gets a complete list
 * or none.
 */
#include "compiler/core/RParamFile.h"

#include "compiler/core/CTextFile.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"
#include "platform/text/Text.h"

#include <optional>

namespace compiler {
namespace {

constexpr long kNewLayoutMark = -3;
constexpr int kNewRecordLines = 15;
constexpr int kOldRecordLines = 13;
constexpr int kTypeLine = 2;
constexpr int kNumberLine = 4;
constexpr int kMarkLine = 14;
constexpr long kKindCharBase = 48;  // the kind digit is stored as its character code
constexpr long kLastCharCode = 255;

class LineReader {
 public:
  explicit LineReader(CTextFile& file) : file_(file) {}

  // One whole line without its line end, however long; nothing at the end.
  std::optional<std::string> next() {
    auto piece = file_.ReadLine(kRParamLineChars);
    if (!piece) return std::nullopt;
    std::string line = *piece;
    // A piece without a line end means the line was longer than one read, or the file ended
    // without one; reading goes on until either is settled.
    while (!line.empty() && line.back() != '\n') {
      auto more = file_.ReadLine(kRParamLineChars);
      if (!more) break;
      line += *more;
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }

 private:
  CTextFile& file_;
};

[[noreturn]] void unreadable(const Messages& messages, std::string_view path) {
  throw CCompilerException(messages.plainForm(msg::kRParamFileUnreadable) + ": " + std::string(path));
}

bool number(std::string_view line, long& value) {
  std::size_t pos = 0;
  return platform::text::scanNextLong(line, pos, value);
}

}  // namespace

std::vector<RParamFileEntry> readRParamFile(std::string_view path, const Messages& messages) {
  CTextFile file;
  if (!file.Open(path::resolveForAccess(path), open::kReadText)) unreadable(messages, path);
  LineReader reader(file);
  try {
    const auto header = reader.next();
    long first = 0;
    if (!header || !number(*header, first)) unreadable(messages, path);
    long last = first;
    std::size_t pos = 0;
    const bool newLayout = first == kNewLayoutMark;
    // Scanning restarts at position 0, so the first call reads the -3 again and the second puts
    // the record index into last. The version is not read.
    if (newLayout && (!platform::text::scanNextLong(*header, pos, last) ||
                      !platform::text::scanNextLong(*header, pos, last)))
      unreadable(messages, path);
    // The header holds the last index, not the count: -1 means no records and gives an empty list,
    // 4 means five records.
    if (last < -1) unreadable(messages, path);
    const int recordLines = newLayout ? kNewRecordLines : kOldRecordLines;
    std::vector<RParamFileEntry> entries;
    for (long r = 0; r <= last; ++r) {
      long type = 0, rNumber = 0;
      bool handMade = false;
      for (int l = 1; l <= recordLines; ++l) {
        const auto line = reader.next();
        if (!line) unreadable(messages, path);
        // A kind that is no character code is no kind the file can hold.
        if (l == kTypeLine && (!number(*line, type) || type < 0 || type > kLastCharCode))
          unreadable(messages, path);
        if (l == kNumberLine && !number(*line, rNumber)) unreadable(messages, path);
        if (l == kMarkLine) handMade = !line->empty() && (*line)[0] == '0';
      }
      // A stored 51 gives type 3. Old-layout records are still read and checked, though none
      // enters the list.
      if (newLayout && handMade) entries.push_back({rNumber, static_cast<int>(type - kKindCharBase), '0'});
    }
    return entries;
  } catch (const CAtlFileException&) {
    unreadable(messages, path);
  }
}

}  // namespace compiler
