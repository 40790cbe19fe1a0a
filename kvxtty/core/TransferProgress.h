#pragma once
// What a running transfer tells its progress window. The default shows
// nothing; the window of the user interface overrides what it shows.

#include <cstddef>
#include <string>

namespace kvxtty {

class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  virtual void Begin(std::size_t /*lowest*/, std::size_t /*highest*/, std::size_t /*step*/) {}
  virtual void SetText(const std::string& /*text*/) {}
  // A text of the language table by number (language offset added).
  virtual void SetTextId(int /*id*/) {}
  virtual void StepIt() {}
  virtual void End() {}
};

}  // namespace kvxtty
