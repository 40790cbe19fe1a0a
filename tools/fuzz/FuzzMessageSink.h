#pragma once
// The project model shows its errors through a message sink; the harnesses
// compose each message (so its arguments are checked) and answer with the
// default, without writing to the terminal.

#include <string>

#include "project/model/Messages.h"

namespace fuzz {

class QuietSink : public shell::model::MessageSink {
 public:
  int show(const shell::model::Message& message) override {
    shell::model::composeMessage(message);
    if (message.buttons == shell::model::MessageButtons::YesNo) return shell::model::kAnswerNo;
    if (message.buttons == shell::model::MessageButtons::OkCancel) return shell::model::kAnswerCancel;
    return shell::model::kAnswerOk;
  }
  std::string text(int id) override { return "<" + std::to_string(id) + ">"; }
};

inline void installQuietSink() {
  static QuietSink sink;
  static const bool installed = (shell::model::setMessageSink(&sink), true);
  (void)installed;
}

}  // namespace fuzz
