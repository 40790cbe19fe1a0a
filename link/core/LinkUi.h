#pragma once
// What the link shows the user: texts of the language library, message
// boxes, the warning question and the modal progress dialog while listeners
// answer. The windows of the link implement it; HeadlessLinkUi serves tests
// and programs without windows.

#include <string>

namespace ctrllink {

class LinkUi {
 public:
  virtual ~LinkUi() = default;
  // String `id` of the language library (Windows-1252); empty when missing.
  virtual std::string Text(int id) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // Yes/No question before something on the controller is overwritten;
  // true for Yes. No is its default.
  virtual bool AskYesNo(const std::string& text) = 0;
  // Shows the progress dialog with text `textId` and keeps handling messages
  // until EndProgress; returns at once when EndProgress came first. With
  // `cancellable` the user may give up waiting: false is returned then.
  virtual bool RunProgress(int textId, bool cancellable) = 0;
  virtual void EndProgress() = 0;
  // The fieldbus master's start-up or shut-down dialog: shows text `textId`
  // and keeps handling messages until EndMasterDialog (returns at once when
  // that came first); SetMasterDialogText shows a step's text meanwhile.
  virtual void RunMasterDialog(int textId) { RunProgress(textId, false); }
  virtual void SetMasterDialogText(const std::string& /*text*/) {}
  virtual void EndMasterDialog() { EndProgress(); }
};

}  // namespace ctrllink
