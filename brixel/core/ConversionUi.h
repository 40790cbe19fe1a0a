#pragma once
// What the conversion needs of the user interface: message boxes and texts
// (the model's message sink, so the file operations' messages come the same
// way), the wait cursor and the report viewer. The program implements it
// with its windows, tests with a script.

#include <string>

#include "project/model/Messages.h"

namespace brixel {

class ConversionUi : public project::model::MessageSink {
 public:
  // Shown while a conversion runs.
  virtual void SetWaitCursor(bool shown) = 0;
  // Shows the report in the desktop's text viewer; false when none started.
  virtual bool ShowReport(const std::string& path);
  // Nobody sees the run (the program was started hidden): an offer to show
  // something is declined, as it would open a window.
  virtual bool Unseen() const { return false; }
};

// Makes ui the message sink of the model for the scope's lifetime.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(project::model::MessageSink* sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  project::model::MessageSink* x_previous;
};

}  // namespace brixel
