#pragma once
// LinkUi without windows: texts are "<id>" unless set, messages are kept,
// questions get a preset answer, the progress "dialog" is a nested event loop.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/core/LinkUi.h"

namespace ctrllink {

class HeadlessLinkUi : public LinkUi {
 public:
  std::string Text(int id) override;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override;
  bool RunProgress(int textId, bool cancellable) override;
  void EndProgress() override;
  void RunMasterDialog(int textId) override;
  void SetMasterDialogText(const std::string& text) override { masterTexts.push_back(text); }
  void EndMasterDialog() override { EndProgress(); }

  std::map<int, std::string> texts;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answerYes = true;
  std::vector<int> progressShown;  // text ids, in order
  // The user gives up a cancellable wait as soon as this says so.
  std::function<bool()> cancelWhen;
  // The master dialog's texts in order: "<id>" of the dialog's own text, then
  // each step's text.
  std::vector<std::string> masterTexts;
  // Called again and again while the master dialog is up (a test moves its
  // clock there).
  std::function<void()> whileMasterDialog;

 private:
  bool progressEnded_ = false;
  bool inProgress_ = false;
};

}  // namespace ctrllink
