/*
 * Starts and stops the program and joins the open project to the main frame, the controller link
 * and the companion windows. InitInstance() builds the parts in order of need: settings, language,
 * command line, frame, catalogue, help, connections, and last the project; ExitInstance() closes
 * the project before it takes down the parts around it. The link and the help handler ask for the
 * current controller at each call, so a change of project needs no new wiring. Much of the rest
 * forwards to the frame, the project document or the companions, and does nothing or returns a
 * neutral value while these do not exist.
 */
#include "tarvos32/ui/CMainApp.h"

#include <utility>

#include "tarvos32/convert/MaskRParamGenerator.h"
#include "tarvos32/convert/RParamWindowRebuild.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>

#include <clocale>
#include <filesystem>

#include "link/core/CBusTableFallback.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/ConnectionList.h"
#include "project/model/DataFetch.h"
#include "tarvos32/ui/DataFetchProject.h"
#include "link/core/LibraryTextFile.h"
#include "project/model/BlockedCommands.h"
#include "project/model/LinkDialogs.h"
#include "platform/fs/Fs.h"
#include "platform/msg/Messages.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/progdir/UserIni.h"
#include "platform/settings/RecentFileList.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/Text.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolkitTranslations.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SampleProjects.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CHilfe.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CMDIProjektWnd.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CSprache.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/ProjectLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/UiMessageSink.h"
#include "tarvos32/ui/WindowKinds.h"

namespace tarvos32::ui {

namespace {
CMainApp* g_app = nullptr;
constexpr const char* kProfileKey = "Software\\Zandrel Duridiraze\\TARVOS";
constexpr int kRecentCount = 4;
constexpr const char* kMainIniName = "TARVOS.ini";
constexpr const char* kProgramIcon = "tarvos32.png";
}  // namespace

// Members initialise in the order of the header, not of this list: the receiver must stay declared
// before the project link, which takes a reference to it, and the project link before m_link,
// which takes its pointer.
CMainApp::CMainApp(std::vector<std::string> args)
    : m_args(std::move(args)),
      m_receiver(std::make_unique<ctrllink::CReceiverProtoWnd>()),
      m_projectLink(std::make_unique<ProjectLink>(*this, *m_receiver)),
      m_link(m_projectLink.get()) {
  g_app = this;
  SetRParamGenerators(std::make_unique<convert::MaskRParamGeneratorFactory>());
  m_receiver->SetStationProvider([this] { return CurrentStation(m_konfig.get()); });
  wireLinkLocators();
}

// The link finds the current controller's text file and bus-table scripts
// through the open project; the text file falls back to the program
// folder's copy where the controller folder has none.
void CMainApp::wireLinkLocators() {
  // Evaluated at each request, so the receiver follows the current controller; without a project
  // or current record it gets an empty path.
  m_receiver->SetTextFileLocator([this] {
    if (!m_konfig || !m_konfig->GetCurrentRecord()) return std::string();
    return ctrllink::LibraryTextFile::ControllerOrProgramFile(m_konfig->GetSchnittstellenTextPfad());
  });
  m_receiver->BusTableFallback().SetControllerFolderLocator([this] {
    if (!m_konfig || !m_konfig->GetCurrentRecord()) return std::string();
    return m_projectDir + m_konfig->GetOrdnername();
  });
}

void CMainApp::OnSchnittstelle() {
  auto* dialogs = FindFrameCompanion<project::model::LinkDialogs>();
  // The connection list exists only from InitInstance() on, and the dialogs only if an area added
  // them as a companion; otherwise the command does nothing.
  if (!m_connectionList || !dialogs) return;
  dialogs->ChooseConnection(*m_connectionList);
}

void CMainApp::ShowInformation(const std::string& identification) {
  auto* dialogs = FindFrameCompanion<project::model::LinkDialogs>();
  if (!m_konfig || !m_konfig->GetCurrentRecord() || !dialogs) return;
  dialogs->ShowInformation(identification,
                           ctrllink::LibraryTextFile::InformationFile(m_konfig->GetSchnittstellenTextPfad()));
}

CMainApp::~CMainApp() {
  if (!hasShutDown()) shutdown();
  // The companions go while instance() still answers and the receiver they listen to still exists.
  x_companions.clear();
  // A later application object may have taken the pointer over; it then stays.
  if (g_app == this) g_app = nullptr;
}

CMainApp* CMainApp::instance() { return g_app; }

// The user's copy of the main INI: what the user sets survives a new build or
// install of the program folder, also when that folder is read-only.
std::string CMainApp::GetMainIniPath() const {
  // Before InitInstance() has stored the path it is worked out anew at each call.
  return m_mainIni.empty() ? platform::userIniPath(kMainIniName) : m_mainIni;
}

// Returns 0, -1 for an ending other than "._pr" (in upper or lower case), or -2 when the path
// holds no '/'. Both failures leave the previous project paths untouched. For "/work/demo._pr", if
// the steps below keep that spelling, the folder becomes "/work/" and the file name "demo._pr".
int CMainApp::SetProjectFile(const std::string& path) {
  if (path.size() < 4 || !platform::text::equalsNoCase(path.substr(path.size() - 4), "._pr")) return -1;
  std::string stored = platform::fs::fromStored(path);
  if (stored.rfind('/') == std::string::npos) return -2;
  // One spelling per project: the recent list and every later start see the
  // same absolute path, whatever folder the program was started from.
  std::error_code ec;
  // weakly_canonical also takes a path whose last parts do not exist yet, so the file of a project
  // still to be created passes.
  const auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(stored, ec), ec);
  if (!ec) stored = canonical.string();
  stored = project::model::UserSampleProject(m_programDir, stored);
  // Searched only now, because the steps above may have changed the path and with it the position
  // of the last '/'.
  const auto slash = stored.rfind('/');
  m_projectFile = stored;
  m_projectDir = stored.substr(0, slash + 1);
  m_projectFileName = stored.substr(slash + 1);
  return 0;
}

void CMainApp::SetMainWindowRect(int left, int top, int width, int height) {
  m_mainLeft = left;
  m_mainTop = top;
  m_mainWidth = width;
  m_mainHeight = height;
}

bool CMainApp::InitInstance() {
  // Qt takes on the user's locale on Unix; with a decimal comma the C library would read "1.5" as
  // 1.
  std::setlocale(LC_NUMERIC, "C");
  m_sink = std::make_unique<UiMessageSink>();
  project::model::setMessageSink(m_sink.get());
  m_profile = std::make_unique<platform::settings::SettingsStore>(kProfileKey);
  m_recent = std::make_unique<platform::settings::RecentFileList>(*m_profile, "Recent File List", "File%1", 1,
                                                                  kRecentCount);
  m_recent->read();
  m_programDir = platform::programFolder() + "/";
  m_mainIni = platform::userIniPath(kMainIniName);
  m_spracheObject = std::make_unique<CSprache>(GetMainIniPath(), m_programDir);
  // The prefix chosen here names the resource library, the toolkit texts, the catalogue's language
  // and the help files, so it must be known before any of them is loaded.
  m_sprache = m_spracheObject->prefix();
  m_receiver->SetLanguagePrefix(m_sprache);
  if (!loadLanguageLibrary()) return false;
  loadToolkitTranslations();
  int valid = 1;
  // Parsed before the frame is created, since LoadFrame() is told whether a project was given. A
  // bad command line ends the start only after the frame exists; an empty one counts as valid.
  if (!m_args.empty()) valid = ParseCommandLineOptions(m_args, m_maximise, m_projectOnCommandLine, *this);
  if (!createMainFrame()) return false;
  if (!valid) return false;
  m_catalogue = std::make_unique<project::model::CSteuerungsDefinition>(m_programDir, m_sprache);
  // Copied only when not 0, so that an error state set earlier through SetErrorState() is kept and
  // also stops the start.
  if (m_catalogue->ErrorState() != 0) m_errorState = m_catalogue->ErrorState();
  if (m_errorState != 0) return false;
  // F1 in the link's dialogs and windows: help file 1 of their help key, or
  // the general help file, at the dialog's topic.
  platform::ui::setDialogHelpHandler([this](const platform::ui::DialogHelpRequest& r) {
    // Three cases: no key and not generalOnly goes through WinHelp() to the active window's help;
    // no key with generalOnly, as the about dialog asks, opens the general file; a key opens file
    // 1 of that key, whatever generalOnly says.
    if (r.helpKey.empty() && !r.generalOnly) {
      WinHelp(r.context);
      return;
    }
    const CHilfe help(helpEnvironment());
    std::string file;
    if (!(r.helpKey.empty() ? help.FindGeneralHelpFile(1, file) : help.FindHelpFile(r.helpKey, 1, file, 1)))
      return;
    CallHtmlHelp("Dialog", file, r.context ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic,
                 r.context);
  });
  m_connectionList = std::make_unique<ctrllink::ConnectionList>(GetMainIniPath());
  if (auto* dialogs = FindFrameCompanion<project::model::LinkDialogs>())
    dialogs->ReadConnectionList(*m_connectionList);
  // Must exist before Create(), which hands the companion a reference to it.
  x_fetchProject = std::make_unique<DataFetchProject>(*this);
  if (auto* fetch = FindFrameCompanion<project::model::DataFetch>()) fetch->Create(*x_fetchProject);
  // The frame shows before the project opens, so that the boxes of the
  // opening (and the introduction) come over it, never before it.
  if (m_maximise)
    m_frame->showMaximized();
  else
    m_frame->show();
  if (m_projectOnCommandLine) OpenProject();
  CStartHilfe().Show("main", 0);
  return true;
}

bool CMainApp::loadLanguageLibrary() {
  // The prefix is part of the file name: "d_" loads "d_mres.dll".
  if (m_library.load(m_sprache + "mres.dll")) {
    platform::ui::setResourceLibrary(&m_library);
    platform::ui::setDefaultCaption(platform::ui::resString(ids::kFrameResource));
    return true;
  }
  // Without the library there are no resource texts, so the box shows the loader's own error text
  // under a fixed caption.
  platform::ui::messageBox(nullptr, QString::fromStdString(m_library.errorText()), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop, "TARVOS");
  return false;
}

// Qt's own texts (standard buttons, the file dialog) in the chosen language.
void CMainApp::loadToolkitTranslations() {
  // Every prefix other than "e_" gets the German toolkit texts.
  platform::ui::loadToolkitTranslations(m_sprache == "e_" ? "en" : "de", this);
}

// The main caption names the open project.
void CMainApp::UpdateCaption() {
  if (!m_frame) return;
  QString caption = platform::ui::resString(ids::kFrameResource);
  if (m_projectState != 0 && m_konfig)
    caption += " - " + platform::ui::fromCp1252(m_konfig->GetProjectName());
  m_frame->setWindowTitle(caption);
}

bool CMainApp::createMainFrame() {
  buildCommands();
  const QIcon icon(QString::fromStdString(m_programDir + kProgramIcon));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  m_frame = new CMainFrame(*this);
  // On failure the pointer goes back to null, because the other methods take a set m_frame for a
  // usable frame.
  if (!m_frame->LoadFrame(ids::kFrameResource, m_projectOnCommandLine != 0)) {
    delete m_frame;
    m_frame = nullptr;
    return false;
  }
  // Reaches the companions added before the frame existed; later ones are told in
  // AddFrameCompanion().
  for (const auto& companion : x_companions) companion->FrameCreated(m_frame);
  platform::ui::setHelpOwner(m_frame);
  return true;
}

int CMainApp::ExitInstance() {
  // Comes first, while the frame, the catalogue and the companions are still there for the
  // closing.
  if (m_projectState != 0) CloseProject(-1);
  m_spracheObject.reset();  // writes the next start's language
  m_catalogue.reset();
  platform::ui::setDialogHelpHandler({});  // it refers to this application
  closeProjectCompanions();
  // Windows that the frame takes down with it (those closed but not yet
  // deleted) ask the application for the frame while it goes: they find none.
  delete std::exchange(m_frame, nullptr);
  // Detached before the unload, so that no text lookup reaches an unloaded library; the frame that
  // used it is already gone.
  platform::ui::setResourceLibrary(nullptr);
  m_library.unload();
  if (project::model::setMessageSink(nullptr) != m_sink.get()) {
    // Another sink was installed meanwhile (tests); leave it.
  }
  return 0;
}

void CMainApp::WinHelp(std::uint32_t helpId) {
  // The frame picks the active window's help; only without a frame is the general file opened from
  // here.
  if (m_frame) {
    m_frame->OnCommandHelp(helpId);
    return;
  }
  std::string file;
  if (CHilfe(helpEnvironment()).FindGeneralHelpFile(1, file))
    CallHtmlHelp("CMainApp", file, helpId ? platform::ui::kHelpContext : platform::ui::kHelpDisplayTopic,
                 helpId);
}

int CMainApp::IsMenuCommandBlocked(std::uint32_t id) const {
  for (std::uint32_t blocked : m_blocked) {
    if (blocked == id) return 1;
  }
  return 0;
}

void CMainApp::ReadBlockedMenuCommands() {
  // Emptied before the check, so that blocks of the previous controller do not outlive it when no
  // controller is current.
  m_blocked.clear();
  if (!m_konfig || !m_konfig->HasCurrentController()) return;
  m_blocked =
      project::model::ReadBlockedMenuCommands(m_projectDir + m_konfig->GetOrdnername() + "/version.txt");
}

HelpEnvironment CMainApp::helpEnvironment() const {
  // A snapshot taken for each help request; a CHilfe kept longer would go on searching the folders
  // of the former controller.
  HelpEnvironment env{m_programDir, m_projectDir, m_sprache, {}, {}};
  if (m_konfig && m_konfig->HasCurrentController()) {
    env.controllerType = m_konfig->GetSteuerungstyp();
    env.controllerFolder = m_konfig->GetOrdnername();
  }
  return env;
}

QStringList CMainApp::recentProjects() const { return m_recent ? m_recent->entries() : QStringList(); }

int CMainApp::IsDocumentOpen(int kind) const { return windowKinds().isOpen(kind) ? 1 : 0; }

QMdiArea* CMainApp::WindowArea() const { return m_frame ? m_frame->mdiArea() : nullptr; }

void CMainApp::ShowKindHelp(const std::string& key, std::uint32_t context) {
  std::string file;
  // The last argument turns on the messages, so a missing help file is reported by the search and
  // this method just returns.
  if (!CHilfe(helpEnvironment()).FindHelpFile(key, 1, file, 1)) return;
  if (context != 0)
    CallHtmlHelp(key, file, platform::ui::kHelpContext, context);
  else
    CallHtmlHelp(key, file, platform::ui::kHelpDisplayTopic, 0);
}

void CMainApp::ShowKindHelpFile(const std::string& key, int fileNumber, std::uint32_t context) {
  std::string file;
  if (!CHilfe(helpEnvironment()).FindHelpFile(key, fileNumber, file, 1)) return;
  if (context != 0)
    CallHtmlHelp(key, file, platform::ui::kHelpContext, context);
  else
    CallHtmlHelp(key, file, platform::ui::kHelpDisplayTopic, 0);
}

void CMainApp::SetCaretStatus(int line, int column, const std::string& mode) {
  if (m_frame) m_frame->SetCaretStatus(line, column, mode);
}

void CMainApp::ShowIntroduction(const std::string& key, bool force) {
  CStartHilfe().Show(key, force ? 1 : 0);
}

project::model::CArchivEinstellungen* CMainApp::ArchiveSettings() const {
  return m_projectDoc ? m_projectDoc->GetArchivEinstellungen() : nullptr;
}

int CMainApp::GetIdentItem(const std::string& key, std::string& value) const {
  // -1 stands for no open document; any other result is the document's own.
  if (!m_projectDoc) return -1;
  return m_projectDoc->GetIdentItem(key, value);
}

void CMainApp::RequestKindClose(int kind) {
  if (!m_projectDoc || !m_projectDoc->view()) return;
  // Without a window area or project frame the activation is skipped, but the close request below
  // is still posted.
  if (QMdiArea* area = WindowArea(); area && m_projectDoc->frame())
    area->setActiveSubWindow(m_projectDoc->frame());
  platform::msg::PostMessage(m_projectDoc->view()->hwnd(), ids::WM_PROJ_WINDOW_COMMAND, ids::kWindowClose, kind);
}

void CMainApp::ActivateProjectWindow() {
  if (QMdiArea* area = WindowArea(); area && m_projectDoc && m_projectDoc->frame())
    area->setActiveSubWindow(m_projectDoc->frame());
}

// Takes ownership and ignores null. The order of adding counts: notices go out in it, and
// FindFrameCompanion() returns the first match.
void CMainApp::AddFrameCompanion(std::unique_ptr<project::model::FrameCompanion> companion) {
  if (!companion) return;
  if (m_frame) companion->FrameCreated(m_frame);
  x_companions.push_back(std::move(companion));
}

void CMainApp::FrameMoved(int x, int y) {
  for (const auto& companion : x_companions) companion->FrameMoved(x, y);
}

void CMainApp::FrameResized(int width) {
  for (const auto& companion : x_companions) companion->FrameResized(width);
}

void CMainApp::closeProjectCompanions() {
  // ExitInstance() sends this even when no project was open, so a companion must accept it without
  // a project before it.
  for (const auto& companion : x_companions) companion->ProjectClosed();
}

}  // namespace tarvos32::ui
