#pragma once
// Shows the project model's numbered messages as message boxes with the
// language library's texts.

#include "project/model/Messages.h"

namespace shell::ui {

class UiMessageSink : public shell::model::MessageSink {
 public:
  int show(const shell::model::Message& message) override;
  std::string text(int id) override;
};

}  // namespace shell::ui
