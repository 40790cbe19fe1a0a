#pragma once
// Shows the project model's numbered messages as message boxes with the
// language library's texts.

#include "project/model/Messages.h"

namespace tarvos32::ui {

class UiMessageSink : public project::model::MessageSink {
 public:
  int show(const project::model::Message& message) override;
  std::string text(int id) override;
};

}  // namespace tarvos32::ui
