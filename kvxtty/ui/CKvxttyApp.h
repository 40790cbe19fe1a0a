#pragma once
// The terminal program's start-up. Without arguments it is an interactive
// terminal. With arguments it reads its command line, runs the script it
// names (or one generated from "/monitor:"), answers its caller and ends
// when the script does; "/window:hide" keeps every window and box hidden.

#include <memory>
#include <string>
#include <vector>

#include "kvxtty/core/TerminalCommandLine.h"
#include "platform/ui/Application.h"

namespace kvxtty::ui {

class CKvxttyView;
class CMainFrame;

class CKvxttyApp : public platform::ui::Application {
  Q_OBJECT
 public:
  explicit CKvxttyApp(std::vector<std::string> arguments);
  ~CKvxttyApp() override;

  bool InitInstance() override;
  int ExitInstance() override;

  const TerminalCommandLine& CommandLine() const { return commandLine_; }
  CMainFrame* MainFrame() const { return frame_.get(); }

 private:
  void parseCommandLine();
  bool runCommandLine();
  void loadTranslations(const CKvxttyView& view);

  std::vector<std::string> arguments_;
  TerminalCommandLine commandLine_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace kvxtty::ui
