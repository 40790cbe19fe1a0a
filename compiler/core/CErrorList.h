#pragma once
// Error records of a compile. The steps report raw records; a record's
// position is a byte offset into the module's source text buffer (offsets
// survive the buffer growing, pointers would not). Converting makes them
// entries of the current list (module or final stage in progress), which is
// sorted and appended to the accumulated list the client reads.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

struct RawError {
  static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
  int level = 0;  // 0 error, 1 warning
  int line = 0;   // 1-based source line number, 0 = not yet known
  std::size_t position = kNoPosition;
  std::string subject;
  int message = 0;
  int module = 0;
};

class Messages;

struct ErrorListEntry {
  int level = 0;
  int line = 0;          // 1-based, 0: the entry belongs to no line
  int column = 0;        // 0-based offset of the position in its line
  std::string lineText;  // the line holding the position, at most 80 characters
  std::string text;      // from the position to the line end, at most 60 characters
  std::string msg;       // " <error word> <n>: [subject - ]<message text>"
  int message = 0;
  int module = 0;
};

// Entries with a line before those without; then module, line, level, and
// an entry with text before one without.
bool sortsBefore(const ErrorListEntry& a, const ErrorListEntry& b);

class CErrorList {
 public:
  void setModule(int module) { module_ = module; }
  int module() const { return module_; }

  void addRaw(int level, int line, std::size_t position, int message, std::string subject = {});
  // Level 0, no line yet.
  void addRaw(std::size_t position, int message) { addRaw(0, 0, position, message); }
  // Records without a line get this line, and its start when they have no position.
  void assignLines(int lineNumber, std::size_t lineStart);

  const std::vector<RawError>& raw() const { return raw_; }
  std::size_t rawCount() const { return raw_.size(); }
  // Drops the records after the first count (an undone attempt).
  void truncateRaw(std::size_t count);
  void clearRaw() { raw_.clear(); }

  // Every raw record becomes an entry of the current list; positions refer to
  // the buffer given (the module's source text, empty for none).
  void convert(std::string_view sourceBuffer, const Messages& messages);
  void sortCurrent();
  void appendCurrent();
  void clearCurrent() { current_.clear(); }
  void clearAccumulated() { accumulated_.clear(); }
  const std::vector<ErrorListEntry>& current() const { return current_; }
  const std::vector<ErrorListEntry>& accumulated() const { return accumulated_; }
  // Level-0 entries of the accumulated list.
  int errorCount() const;

 private:
  std::vector<RawError> raw_;
  std::vector<ErrorListEntry> current_, accumulated_;
  int module_ = 0;
};

}  // namespace compiler
