#pragma once
// Answers message boxes and modal dialogs in tests: records every message,
// gives the queued answers in order and, once they run out, each box's
// default answer (defaultAnswer) or a rejected dialog. Installs its hooks
// for its lifetime.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

#include "platform/ui/MessageBox.h"

namespace platform::ui {

class ScriptedPrompter {
 public:
  ScriptedPrompter();
  ~ScriptedPrompter();
  ScriptedPrompter(const ScriptedPrompter&) = delete;
  ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

  void answer(int answer) { answers_.push_back(answer); }
  // The next modal dialog is handed to fn, whose result the dialog returns.
  void onDialog(std::function<int(QDialog&)> fn) { dialogs_.push_back(std::move(fn)); }

  const QList<MessageRequest>& messages() const { return messages_; }
  QStringList texts() const;
  QStringList dialogNames() const { return dialogNames_; }
  void clear();

 private:
  std::deque<int> answers_;
  std::deque<std::function<int(QDialog&)>> dialogs_;
  QList<MessageRequest> messages_;
  QStringList dialogNames_;
};

}  // namespace platform::ui
