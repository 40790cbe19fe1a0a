#pragma once
// brixel's application object: start-up with the command line, the language
// and the project, the conversion in automatic mode with its result sent to
// the caller, and shut-down.

#include <memory>
#include <string>
#include <vector>

#include "brixel/core/BrixelCommandLine.h"
#include "brixel/core/CProjKonfig.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandMap.h"

namespace brixel::ui {
class CMainFrame;
class CProjVW;
}  // namespace brixel::ui

namespace brixel {

class CBrixelApp : public platform::ui::Application {
  Q_OBJECT
 public:
  explicit CBrixelApp(std::vector<std::string> arguments);
  ~CBrixelApp() override;

  bool InitInstance() override;
  int ExitInstance() override;

  // The end of every conversion command: in automatic mode the result goes
  // to the caller (when one is named) and the program closes.
  void SendResult(int code);

  ui::CMainFrame* Frame() const { return x_frame.get(); }

 private:
  bool LoadLanguage();
  bool OpenProject();
  void RestoreUnfinishedRun();
  void RefuseStart(const std::string& text);
  void OnAbout();

  std::vector<std::string> x_arguments;
  BrixelCommandLine x_commandLine;
  std::string x_programFolder;
  std::string x_languagePrefix;
  platform::res::ResourceLibrary x_library;
  std::unique_ptr<CProjKonfig> x_konfig;
  std::unique_ptr<ui::CMainFrame> x_frame;
  ui::CProjVW* x_view = nullptr;
  platform::ui::CommandMap x_commands;
  bool x_automatic = false;
};

}  // namespace brixel
