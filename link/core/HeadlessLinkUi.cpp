/*
 * Keeps the state of a wait in two flags shared by the progress and master dialogs, so the end may
 * come before or during the wait. EndProgress stops a running loop, or, when none runs, leaves a
 * mark that the next RunProgress or RunMasterDialog uses up by returning at once.
 */
#include "link/core/HeadlessLinkUi.h"

#include <QEventLoop>

namespace ctrllink {

std::string HeadlessLinkUi::Text(int id) {
  const auto it = texts.find(id);
  if (it != texts.end()) return it->second;
  // Built step by step: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // "<" + std::string.
  std::string text = "<";
  text += std::to_string(id);
  text += '>';
  return text;
}

bool HeadlessLinkUi::AskYesNo(const std::string& text) {
  questions.push_back(text);
  return answerYes;
}

bool HeadlessLinkUi::RunProgress(int textId, bool cancellable) {
  progressShown.push_back(textId);
  if (progressEnded_) {
    progressEnded_ = false;
    return true;
  }
  const bool mayCancel = cancellable && cancelWhen;
  inProgress_ = true;
  QEventLoop loop;
  while (inProgress_) {
    if (mayCancel && cancelWhen()) {
      inProgress_ = false;
      return false;
    }
    // A wait the user may cancel looks again now and then; any other sleeps.
    if (mayCancel)
      loop.processEvents(QEventLoop::AllEvents, 10);
    else
      loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  // Drops a mark left by a second EndProgress within the same pass of events; otherwise the next
  // wait would return at once.
  progressEnded_ = false;
  return true;
}

void HeadlessLinkUi::RunMasterDialog(int textId) {
  masterTexts.push_back(Text(textId));
  if (!whileMasterDialog) {
    RunProgress(textId, false);
    return;
  }
  if (progressEnded_) {
    progressEnded_ = false;
    return;
  }
  inProgress_ = true;
  QEventLoop loop;
  while (inProgress_) {
    loop.processEvents(QEventLoop::AllEvents, 10);
    // The events just handled may have ended the dialog, so the callback must not run once more.
    if (inProgress_) whileMasterDialog();
  }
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
