/*
 * Stands in for real message boxes and modal dialogs with two queues of scripted answers and a log
 * of what was asked. Both hooks capture this, so the destructor has to take them out again.
 */
#include "platform/ui/ScriptedPrompter.h"

#include <QDialog>

namespace platform::ui {

ScriptedPrompter::ScriptedPrompter() {
  setMessageHook([this](const MessageRequest& request) {
    messages_.push_back(request);
    if (answers_.empty()) return defaultAnswer(request);
    int next = answers_.front();
    answers_.pop_front();
    return next;
  });
  setModalHook([this](QDialog& dialog) {
    dialogNames_.push_back(dialog.objectName());
    if (dialogs_.empty()) return static_cast<int>(QDialog::Rejected);
    // Taken off the queue before it runs, so a function that opens another modal dialog meets the
    // next entry.
    auto next = std::move(dialogs_.front());
    dialogs_.pop_front();
    return next(dialog);
  });
}

ScriptedPrompter::~ScriptedPrompter() {
  setMessageHook({});
  setModalHook({});
}

QStringList ScriptedPrompter::texts() const {
  QStringList result;
  for (const auto& message : messages_) result.push_back(message.text);
  return result;
}

void ScriptedPrompter::clear() {
  messages_.clear();
  dialogNames_.clear();
}

}  // namespace platform::ui
