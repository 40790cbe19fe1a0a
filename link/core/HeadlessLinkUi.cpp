#include "link/core/HeadlessLinkUi.h"

#include <QEventLoop>

namespace ctrllink {

std::string HeadlessLinkUi::Text(int id) {
  const auto it = texts.find(id);
  return it != texts.end() ? it->second : "<" + std::to_string(id) + ">";
}

bool HeadlessLinkUi::AskYesNo(const std::string& text) {
  questions.push_back(text);
  return answerYes;
}

void HeadlessLinkUi::RunProgress(int textId) {
  progressShown.push_back(textId);
  if (progressEnded_) {
    progressEnded_ = false;
    return;
  }
  inProgress_ = true;
  QEventLoop loop;
  while (inProgress_) loop.processEvents(QEventLoop::WaitForMoreEvents);
  progressEnded_ = false;
}

void HeadlessLinkUi::EndProgress() {
  if (inProgress_) {
    inProgress_ = false;
    return;
  }
  progressEnded_ = true;
}

}  // namespace ctrllink
