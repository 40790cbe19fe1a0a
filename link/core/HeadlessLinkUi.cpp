#include "link/core/HeadlessLinkUi.h"

#include <QEventLoop>

namespace ctrllink {

std::string HeadlessLinkUi::Text(int id) {
  const auto it = texts.find(id);
  if (it != texts.end()) return it->second;
  // GCC 12 at -O3 warns of an overlapping memcpy inside the string
  // concatenation below (its known false -Wrestrict); the strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  return "<" + std::to_string(id) + ">";
#pragma GCC diagnostic pop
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
