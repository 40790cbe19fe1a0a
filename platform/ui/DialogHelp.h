#pragma once
// F1 in a dialog or tool window asks the program for help: a help key (the
// window kind's, such as "pj"; empty for the general help file) and a
// context id. The program, which knows its help tables, handles the
// request; without a handler F1 does nothing.

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace platform::ui {

// Context id of a dialog's help topic: this base plus the dialog's number.
inline constexpr std::uint32_t kDialogHelpBase = 0x20000;

struct DialogHelpRequest {
  std::string helpKey;        // empty: the general help file
  std::uint32_t context = 0;  // 0: the help file's default topic
  // The general help file itself, even while a window of the program is
  // active (otherwise the active window's help may take the context).
  bool generalOnly = false;
};

using DialogHelpHandler = std::function<void(const DialogHelpRequest&)>;
void setDialogHelpHandler(DialogHelpHandler handler);
// False when no handler is installed.
bool requestDialogHelp(const DialogHelpRequest& request);
// F1 anywhere in `widget` makes this request; installing again replaces it.
// Every ResourceDialog installs the general help at its own topic.
void installDialogHelp(QWidget& widget, DialogHelpRequest request);

}  // namespace platform::ui
