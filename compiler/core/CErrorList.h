#pragma once
// Raw error records of a compile, as the steps report them. A record's
// position is a byte offset into the module's source text buffer (offsets
// survive the buffer growing, pointers would not). Converting them into the
// client's list entries happens in the compile engine.

#include <cstddef>
#include <string>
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

 private:
  std::vector<RawError> raw_;
  int module_ = 0;
};

}  // namespace compiler
