/*
 * Bundles what one run of the program shares: the arguments, the link, the project and the
 * windows, handed out through plain accessors. InitInstance returns false when a start is refused.
 * Members are destroyed from the last declared to the first, so x_runs goes before the frame, the
 * frame before the document and the project, and x_link after all of them; reordering the
 * declarations changes that.
 */
#pragma once
// tarvini's application object: start-up with the command line, the
// language and the project, the controller link for the whole run, and
// shut-down in the reverse order.

#include <memory>
#include <string>
#include <vector>

#include "link/core/CReceiverProtoWnd.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandMap.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/InitCommandLine.h"
#include "tarvini/ui/InitLinkUi.h"

namespace tarvini::ui {
class CMainFrame;
class CProjDoc;
class CProjVW;
class InitRuns;
}  // namespace tarvini::ui

namespace tarvini {

class CInitApp : public platform::ui::Application {
  Q_OBJECT
 public:
  explicit CInitApp(std::vector<std::string> arguments);
  // Defined outside the class because CMainFrame, CProjDoc and InitRuns are only declared above,
  // and deleting them through unique_ptr needs the complete types.
  ~CInitApp() override;

  bool InitInstance() override;
  int ExitInstance() override;

  ctrllink::CReceiverProtoWnd& Link() { return x_link; }
  const std::string& LanguagePrefix() const { return x_languagePrefix; }
  const std::string& ProgramFolder() const { return x_programFolder; }
  // The open project's data; nullptr without one.
  CInitProjekt* Projekt() { return x_projekt.get(); }
  ui::CProjVW* View() const { return x_view; }
  ui::CMainFrame* Frame() const { return x_frame.get(); }
  bool ReadFailed() const { return x_readFailed; }

 private:
  bool LoadLanguage();
  bool OpenProject(const std::string& path, int controller);
  bool AskForProject();
  void ShowReadError(const std::string& path);
  void ShowNoSuchController(const std::string& path, int controller);
  void SetUpLink();
  void SetUpRuns();
  void CloseProject();
  void OnAbout();
  void OnHelp(std::uint32_t context);

  std::vector<std::string> x_arguments;
  InitCommandLine x_commandLine;
  std::string x_programFolder;
  std::string x_languagePrefix;
  platform::res::ResourceLibrary x_library;
  ui::InitLinkUi x_linkUi;
  ctrllink::CReceiverProtoWnd x_link;
  std::unique_ptr<CInitProjekt> x_projekt;
  std::unique_ptr<ui::CProjDoc> x_document;
  std::unique_ptr<ui::CMainFrame> x_frame;
  // A plain pointer that owns nothing; null until a view is set.
  ui::CProjVW* x_view = nullptr;
  std::unique_ptr<ui::InitRuns> x_runs;
  platform::ui::CommandMap x_commands;
  bool x_readFailed = false;
};

}  // namespace tarvini
