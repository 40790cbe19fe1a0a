#pragma once
// What a run needs of tarvini's windows: texts of the language library, the
// progress dialog's text line, message boxes over the view, and messages
// posted to the view, which hands them back to the run.

#include "tarvini/core/InitRunPorts.h"

namespace tarvini::ui {

class CProjVW;

class InitRunHost : public InitHost {
 public:
  explicit InitRunHost(CProjVW& view) : x_view(view) {}

  std::string Text(int id) override;
  void SetProgressText(const std::string& text) override;
  bool AskYesNoCancel(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  void Show(const std::string& text) override;
  void Post(int message, int code, int value) override;
  void CloseProgress() override;

 private:
  CProjVW& x_view;
};

}  // namespace tarvini::ui
