#pragma once
// Help in a window of our own. Help tables name compiled help files
// ("<stem>.chm"); their pages lie beside them as HTML: "<stem>/index.html"
// for the default topic and "<stem>/<context id>.html" for a context where
// one exists (the default topic otherwise).

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace platform::ui {

// The two help commands the programs use.
inline constexpr int kHelpDisplayTopic = 0;
inline constexpr int kHelpContext = 15;

struct HelpRequest {
  std::string file;  // the help file as the tables name it
  int command = kHelpDisplayTopic;
  std::uint32_t context = 0;
};

// True when the help file or its page folder is there.
bool helpFileExists(const std::string& helpFile);
// The page to show; empty when the help file has no pages.
std::string helpPagePath(const HelpRequest& request);

// Tests replace the window: the hook gets each request and gives the result.
using HelpHook = std::function<bool(const HelpRequest&)>;
void setHelpHook(HelpHook hook);

// The window the help window belongs to: it stays above it and closes with
// the program (the main frame). Null: a window of its own.
void setHelpOwner(QWidget* owner);

// Shows the page in the help window (one per process, raised when open).
// False when there is no page to show.
bool showHelp(const HelpRequest& request);
// The help window while it is open (it is deleted when closed); null otherwise.
QWidget* openHelpWindow();

}  // namespace platform::ui
