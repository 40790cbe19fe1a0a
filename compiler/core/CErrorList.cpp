/*
 * Turns the raw records reported by the compile steps into list entries and moves them through
 * three lists: raw, current and accumulated. Records without a line must get one before
 * conversion, which cuts their text out of a buffer of zero-terminated lines. The current list is
 * then sorted and copied to the accumulated one.
 */
#include "compiler/core/CErrorList.h"

#include "compiler/core/Messages.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace compiler {
namespace {

constexpr std::size_t kLineChars = 80;
constexpr std::size_t kTextChars = 60;
constexpr int kErrorWord = 211;
constexpr int kWarningWord = 275;

ErrorListEntry entryOf(const RawError& e, std::string_view buffer, const Messages& messages) {
  ErrorListEntry entry;
  entry.level = e.level;
  entry.line = e.line;
  entry.message = e.message;
  entry.module = e.module;
  if (e.position != RawError::kNoPosition && e.position < buffer.size()) {
    // Searching from position - 1 keeps a position on a terminator in the line it ends. For
    // "ab\0cdef\0" and position 5 the line starts at 3, so column is 2, lineText "cdef" and text
    // "ef".
    const std::size_t before = e.position == 0 ? std::string_view::npos : buffer.rfind('\0', e.position - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t end = std::min(buffer.find('\0', e.position), buffer.size());
    entry.column = static_cast<int>(e.position - start);
    entry.lineText = std::string(buffer.substr(start, std::min(end - start, kLineChars)));
    entry.text = std::string(buffer.substr(e.position, std::min(end - e.position, kTextChars)));
  }
  if (e.message == 0) return entry;
  entry.msg = platform::text::format(
      " %s %d: ", messages.text(e.level == 0 ? kErrorWord : kWarningWord).c_str(), e.message);
  if (!e.subject.empty()) entry.msg += e.subject + " - ";
  entry.msg += messages.text(e.message);
  return entry;
}

}  // namespace

bool sortsBefore(const ErrorListEntry& a, const ErrorListEntry& b) {
  if ((a.line == 0) != (b.line == 0)) return a.line != 0;
  if (a.module != b.module) return a.module < b.module;
  if (a.line != b.line) return a.line < b.line;
  if (a.level != b.level) return a.level < b.level;
  // Entries equal up to here compare false both ways, so the stable sort keeps their reporting
  // order.
  return !a.text.empty() && b.text.empty();
}

void CErrorList::addRaw(int level, int line, std::size_t position, int message, std::string subject) {
  raw_.push_back({level, line, position, std::move(subject), message, module_});
}

void CErrorList::assignLines(int lineNumber, std::size_t lineStart) {
  for (RawError& e : raw_) {
    if (e.line != 0) continue;
    e.line = lineNumber;
    if (e.position == RawError::kNoPosition) e.position = lineStart;
  }
}

void CErrorList::convert(std::string_view sourceBuffer, const Messages& messages) {
  for (const RawError& e : raw_) current_.push_back(entryOf(e, sourceBuffer, messages));
  // Emptied so that a second call cannot convert the same records again.
  raw_.clear();
}

void CErrorList::sortCurrent() { std::stable_sort(current_.begin(), current_.end(), sortsBefore); }

void CErrorList::appendCurrent() {
  accumulated_.insert(accumulated_.end(), current_.begin(), current_.end());
}

int CErrorList::errorCount() const {
  return static_cast<int>(std::count_if(accumulated_.begin(), accumulated_.end(),
                                        [](const ErrorListEntry& e) { return e.level == 0; }));
}

void CErrorList::truncateRaw(std::size_t count) {
  // resize would add blank records if count were larger than the list.
  if (count < raw_.size()) raw_.resize(count);
}

}  // namespace compiler
