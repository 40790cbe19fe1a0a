#include "compiler/core/CErrorList.h"

namespace compiler {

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

void CErrorList::truncateRaw(std::size_t count) {
  if (count < raw_.size()) raw_.resize(count);
}

}  // namespace compiler
