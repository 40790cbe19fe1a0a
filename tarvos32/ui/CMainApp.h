#pragma once
// The application object of tarvos32: start-up and shut-down, the language
// library, the catalogue, the open project, the application's commands.

#include <QRect>
#include <QStringList>
#include <QThread>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/res/ResourceLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandMap.h"
#include "viewer/client/RecordingViewerClient.h"
#include "project/model/ControllerSetup.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/ProjectLock.h"
#include "project/model/WindowHost.h"
#include "project/model/WindowKindRegistry.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/CommandLine.h"

namespace platform::settings {
class SettingsStore;
class RecentFileList;
}  // namespace platform::settings

namespace ctrllink {
class ConnectionList;
class CReceiverProtoWnd;
}  // namespace ctrllink

namespace project::model {
class CProjKonfig;
class CSteuerungsDefinition;
}  // namespace project::model

namespace tarvos32::convert {
class RParamGeneratorFactory;
struct UpgradeContext;
}  // namespace tarvos32::convert

namespace tarvos32::ui {

class CMainFrame;
class CProjDoc;
class CSprache;
class DataFetchProject;
class ControllerLink;
class ProjectLink;
class UiMessageSink;

class CMainApp : public platform::ui::Application,
                 public project::model::ProjectEnvironment,
                 public project::model::WindowHost,
                 public CommandLineHost {
  Q_OBJECT
 public:
  // args: the command line without the program name.
  explicit CMainApp(std::vector<std::string> args);
  ~CMainApp() override;
  static CMainApp* instance();

  bool InitInstance() override;
  int ExitInstance() override;

  // Paths (folders end in '/').
  std::string GetProjectFile() const override { return m_projectFile; }
  std::string GetProjectFileName() const { return m_projectFileName; }
  std::string GetProjectDir() const override { return m_projectDir; }
  std::string GetProgramDir() const override { return m_programDir; }
  std::string GetMainIniPath() const;
  std::string GetSprache() const override { return m_sprache; }
  int SetProjectFile(const std::string& path) override;

  int IsProjectOpen() const { return m_projectState; }
  void SetProjectState(int state) { m_projectState = state; }
  project::model::CProjKonfig* GetProjKonfig() const { return m_konfig.get(); }
  project::model::CSteuerungsDefinition* GetCatalogue() const { return m_catalogue.get(); }
  CMainFrame* GetMainFrame() const { return m_frame; }
  CProjDoc* GetProjectDoc() const { return m_projectDoc; }
  CSprache* GetSpracheObject() const { return m_spracheObject.get(); }
  // The recording viewer's automation object (on the session bus unless a
  // test set another client).
  viewer::client::RecordingViewerClient& ViewerClient();
  void SetViewerClient(std::unique_ptr<viewer::client::RecordingViewerClient> client) {
    m_viewer = std::move(client);
  }
  // The project window's connect and disconnect go through GetLink(): the
  // application's own link unless a test set another.
  ControllerLink* GetLink() const { return m_link; }
  void SetLink(ControllerLink* link) { m_link = link; }
  // The controller link itself, for its listeners and request wrappers.
  ctrllink::CReceiverProtoWnd* GetReceiver() const { return m_receiver.get(); }
  // The interfaces of the main INI for controllers outside a project.
  ctrllink::ConnectionList* GetConnectionList() const { return m_connectionList.get(); }
  // The information dialog on a controller's identification, with labels
  // from the current controller's interface text file.
  void ShowInformation(const std::string& identification);
  // The windows beside the main frame that the areas added; the first of
  // type T, null when none.
  template <class T>
  T* FindFrameCompanion() const {
    for (const auto& companion : x_companions) {
      if (auto* found = dynamic_cast<T*>(companion.get())) return found;
    }
    return nullptr;
  }
  // The main frame tells its companions where it went.
  void FrameMoved(int x, int y);
  void FrameResized(int width);

  // The window kinds of the controller level; each area's ui part adds its
  // own before InitInstance().
  project::model::WindowKindRegistry& windowKinds() { return x_windowKinds; }
  const project::model::WindowKindRegistry& windowKinds() const { return x_windowKinds; }

  // The new-project presets that the controller set-up takes (the data fetch
  // fills them), and the conversion kind: 0, or 1 and 2 while an old-format
  // project is being converted.
  project::model::NeuProjektVorgabe& GetNeuProjektVorgabe() { return x_presets; }
  int GetConversionKind() const { return x_conversionKind; }
  // Waits between steps that must lie apart in time (tests give their own).
  void Sleep(int milliseconds) const { x_sleeper(milliseconds); }
  void SetSleeper(std::function<void(int)> sleeper) { x_sleeper = std::move(sleeper); }
  void SetConversionKind(int kind) { x_conversionKind = kind; }
  // The R-parameter window generator of the upgrades and of adding
  // controllers of older firmware; tests put a recording one in.
  void SetRParamGenerators(std::unique_ptr<convert::RParamGeneratorFactory> generators);
  convert::RParamGeneratorFactory* RParamGenerators() const { return x_generators.get(); }
  project::model::RParamWindowBuilder* RParamRebuild() const { return x_rparamRebuild.get(); }

  // WindowHost
  project::model::ProjectEnvironment& Environment() override { return *this; }
  project::model::CProjKonfig* ProjectConfig() const override { return m_konfig.get(); }
  ctrllink::CReceiverProtoWnd* Receiver() const override { return m_receiver.get(); }
  QMdiArea* WindowArea() const override;
  void ShowKindHelp(const std::string& key, std::uint32_t context) override;
  void ShowIntroduction(const std::string& key, bool force) override;
  void AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion> companion) override;
  void SetNcCommWindowFactory(
      std::function<std::unique_ptr<project::model::NcCommWindow>()> factory) override {
    x_ncWindowFactory = std::move(factory);
  }
  project::model::CArchivEinstellungen* ArchiveSettings() const override;
  int GetIdentItem(const std::string& key, std::string& value) const override;
  void RequestKindClose(int kind) override;
  void SetCaretStatus(int line, int column, const std::string& mode) override;
  void ShowKindHelpFile(const std::string& key, int fileNumber, std::uint32_t context) override;
  void SetRecordingStatus(int status) override;
  viewer::client::RecordingViewerClient* RecordingViewer() override { return &ViewerClient(); }
  void ActivateProjectWindow() override;

  // Help at a context id (0: the default topic): the active window's help
  // when a window is active, else the general help file.
  void WinHelp(std::uint32_t helpId);

  int IsMenuCommandBlocked(std::uint32_t id) const override;
  void ReadBlockedMenuCommands();
  HelpEnvironment helpEnvironment() const;
  const platform::ui::CommandMap& commands() const { return m_commands; }
  QStringList recentProjects() const;

  // Opening and closing projects.
  void OpenProject();
  int CloseProject(int ask);
  void CloseControllerWindows();
  int QueryCloseControllerWindows();
  // A window of the controller level is still open (its save question was cancelled).
  bool AnyControllerWindowOpen() const;

  // ProjectEnvironment
  void SetErrorState(int state) override { m_errorState = state; }
  int GetErrorState() const { return m_errorState; }
  int IsDocumentOpen(int kind) const override;
  std::unique_ptr<project::model::NcCommWindow> CreateNcCommWindow() override {
    return x_ncWindowFactory ? x_ncWindowFactory() : nullptr;
  }

  // CommandLineHost
  void SetCommandLineController(int index) override { m_commandLineController = index; }
  void SetMainWindowRect(int left, int top, int width, int height) override;
  int GetCommandLineController() const { return m_commandLineController; }
  bool StartMaximised() const { return m_maximise != 0; }
  bool ProjectOnCommandLine() const { return m_projectOnCommandLine != 0; }
  // left, top, width, height; left -1 when none was given.
  std::array<int, 4> MainWindowRect() const { return {m_mainLeft, m_mainTop, m_mainWidth, m_mainHeight}; }

  // Creates a new project from the presets (or with the dialogs); the results
  // of project::model::NewProject.
  int NewProject(const project::model::NeuProjektVorgabe& presets);

  // Commands.
  void OnNewProject();
  // Converts an old INI disk from drive a: or b: into a new project.
  void OnConvertOldProject();
  void OnOpenProject();
  void OnCloseProject() { CloseProject(1); }
  void OnRecentProject(int entry);
  void OnShowProject();
  void OnSprache();
  void OnHelpStart();
  void OnAbout();
  void OnSchnittstelle();
  // The data fetch from a controller: 1 from the presence check, 0 from the
  // project identification.
  void OnDatenHolen(int startWithPresenceCheck);
  // The connection choice and the data fetch need a chosen interface and no
  // controller level.
  bool OnUpdateDatenHolen() const;
  void UpdateCaption();

 private:
  bool loadLanguageLibrary();
  void loadToolkitTranslations();
  bool createMainFrame();
  void buildCommands();
  void forwardToDocument(std::uint32_t appId, std::uint32_t docId);
  void openCurrentVersion();
  void restoreUnfinishedConversion();
  void refuseOlder(const std::string& program, const std::string& project, int textId);
  // upgraded: rewrite the project file and place the project window.
  bool openingSequence(bool upgraded = false);
  void openOlder(const std::string& program, const std::string& project);
  void openOld4x(const std::string& program, const std::string& project);
  int runUpgradeChain(convert::UpgradeContext& context, const std::string& program, const std::string& project);
  void openUpgraded();
  static QRect UpgradedProjectWindowRect();
  void reportUpgradeFailure(int code);
  void applyCommandLineController();
  void discardKonfig();
  // False, after a message naming the other process, while another program has the project open.
  bool takeProjectLock();
  void wireLinkLocators();
  void closeProjectCompanions();

  std::vector<std::string> m_args;
  std::unique_ptr<UiMessageSink> m_sink;
  std::unique_ptr<platform::settings::SettingsStore> m_profile;
  std::unique_ptr<platform::settings::RecentFileList> m_recent;
  std::unique_ptr<CSprache> m_spracheObject;
  std::unique_ptr<viewer::client::RecordingViewerClient> m_viewer;
  platform::res::ResourceLibrary m_library;
  std::unique_ptr<project::model::CSteuerungsDefinition> m_catalogue;
  std::unique_ptr<project::model::CProjKonfig> m_konfig;
  // Held from opening the project to closing it.
  std::unique_ptr<project::model::ProjectLock> x_projectLock;
  CMainFrame* m_frame = nullptr;
  CProjDoc* m_projectDoc = nullptr;
  std::function<std::unique_ptr<project::model::NcCommWindow>()> x_ncWindowFactory;
  // The link lives as long as the application; the windows beside the
  // frame (which listen to it and give it its user interface) go first.
  std::unique_ptr<ctrllink::CReceiverProtoWnd> m_receiver;
  std::unique_ptr<ProjectLink> m_projectLink;
  std::unique_ptr<ctrllink::ConnectionList> m_connectionList;
  // The project side of the data fetch; its dialog (a companion) refers to it.
  std::unique_ptr<DataFetchProject> x_fetchProject;
  std::vector<std::unique_ptr<project::model::FrameCompanion>> x_companions;
  ControllerLink* m_link = nullptr;
  platform::ui::CommandMap m_commands;
  project::model::WindowKindRegistry x_windowKinds;
  project::model::NeuProjektVorgabe x_presets;
  int x_conversionKind = 0;
  std::unique_ptr<convert::RParamGeneratorFactory> x_generators;
  std::unique_ptr<project::model::RParamWindowBuilder> x_rparamRebuild;
  std::function<void(int)> x_sleeper = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

  std::string m_sprache = "d_";
  std::string m_projectFile, m_projectDir, m_projectFileName, m_programDir;
  std::string m_mainIni;
  int m_errorState = 0;
  int m_projectState = 0;
  int m_commandLineController = -1;
  int m_maximise = 1;
  int m_projectOnCommandLine = 0;
  int m_mainLeft = -1, m_mainTop = 0, m_mainWidth = 0, m_mainHeight = 0;
  std::vector<std::uint32_t> m_blocked;
};

}  // namespace tarvos32::ui
