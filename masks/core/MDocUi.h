#pragma once
// What a parameter mask document shows besides message boxes (those go
// through project/model's message sink): its dialogs, its progress dialog and
// its frames. The mask windows implement it with widgets; tests answer it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace masks {

class CMDDoc;

// A modal progress dialog the user cannot close; Run returns once End came
// (at once when End came first).
class MaskProgress {
 public:
  virtual ~MaskProgress() = default;
  virtual void Run(const std::string& text, const std::string& caption) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void End() = 0;
};

// The access-code dialog's question; the dialog checks entries with
// CheckAccessCode and stays open on a wrong one.
struct CodeRequest {
  std::string accessCode;
  std::string masterCode;
  std::string prompt;
  bool offerMaster = false;
};

// The parameter information dialog: a heading and label/value rows.
struct ParamInfo {
  std::string heading;
  std::vector<std::pair<std::string, std::string>> rows;
};

class MDocUi {
 public:
  virtual ~MDocUi() = default;
  virtual std::unique_ptr<MaskProgress> CreateProgress() = 0;
  // The configuration dialog with these descriptions, preselected row or -1:
  // the row chosen at OK (-1 without a selection), or -2 when cancelled.
  virtual int RunConfigurationDialog(CMDDoc& doc, const std::vector<std::string>& descriptions,
                                     int preselected) = 0;
  // True at OK; master set when the master code was entered.
  virtual bool RunCodeDialog(CMDDoc& doc, const CodeRequest& request, bool& master) = 0;
  // CompareAnswer's codes.
  virtual int RunCompareDialog(CMDDoc& doc, const std::string& caption) = 0;
  virtual void ShowParamInfo(const ParamInfo& info) = 0;
  // Creates a frame and view for window `number` of the document (the view
  // adds itself with CMDDoc::AddView); false when none could be made.
  virtual bool CreateFrame(CMDDoc& doc, int number) = 0;
  // Asks the project view to close and reopen the windows of that kind.
  virtual void ReopenKind(int kind) = 0;
};

}  // namespace masks
