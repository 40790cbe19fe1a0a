#pragma once
// What a terminal script needs of the user interface: a message box (the
// program decides how a hidden run shows it), the end of the program, and
// the busy state that disables the view's transfer commands.

#include <string>

namespace kvxtty {

class ScriptUi {
 public:
  virtual ~ScriptUi() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  // Posts the close of the main window (the program ends).
  virtual void CloseMainWindow() = 0;
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace kvxtty
