#pragma once
// The project model shows its errors through a message sink; the harnesses
// compose each message (so its arguments are checked) and answer with the
// default, without writing to the terminal.

#include <string>

#include "project/model/Messages.h"

namespace fuzz {

class QuietSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& message) override {
    project::model::composeMessage(message);
    if (message.buttons == project::model::MessageButtons::YesNo) return project::model::kAnswerNo;
    if (message.buttons == project::model::MessageButtons::OkCancel) return project::model::kAnswerCancel;
    return project::model::kAnswerOk;
  }
  std::string text(int id) override { return "<" + std::to_string(id) + ">"; }
};

inline void installQuietSink() {
  static QuietSink sink;
  static const bool installed = (project::model::setMessageSink(&sink), true);
  (void)installed;
}

}  // namespace fuzz
