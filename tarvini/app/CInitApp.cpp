#include "tarvini/app/CInitApp.h"

#include <QApplication>
#include <QIcon>
#include <QFileDialog>
#include <QMdiArea>

#include "link/core/CBusTableFallback.h"
#include "platform/msg/Messages.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"
#include "platform/ui/AboutBox.h"
#include "platform/ui/DialogHelp.h"
#include "platform/ui/LanguageDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolkitTranslations.h"
#include "platform/ui/UiText.h"
#include "tarvini/core/TarviniConstants.h"
#include "tarvini/ui/CMDIProjektWnd.h"
#include "tarvini/ui/CMainFrame.h"
#include "tarvini/ui/CProjDoc.h"
#include "tarvini/ui/CProjVW.h"
#include "tarvini/ui/InitHelp.h"
#include "tarvini/ui/InitRuns.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini {

namespace {
// The program's own texts; every other text is in the language library.
constexpr const char* kTitle = "TARVINI";
constexpr const char* kProgramIconFile = "tarvos32.png";
constexpr const char* kLanguageCaption = "TARVINI (Sprache, language, lingua)";
constexpr const char* kNoLibrary = "The resource-dll could not be opened: ";
constexpr const char* kLibrarySuffix = "inres.dll";

void stop(QWidget* parent, const QString& text) {
  platform::ui::messageBox(parent, text, platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

// "Projects (*._pr)|*._pr|All files (*.*)|*.*||" as a Qt filter list.
QString qtFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return filters.join(";;");
}
}  // namespace

using platform::ui::fromCp1252;
using platform::ui::resBytes;

CInitApp::CInitApp(std::vector<std::string> arguments) : x_arguments(std::move(arguments)) {
  x_link.SetUi(&x_linkUi);
  x_commands.on(ui::kCmdAbout, [this] { OnAbout(); });
  x_commands.on(ui::kCmdHelpContents, [this] { OnHelp(0); });
  x_commands.on(ui::kCmdExit, [this] {
    if (x_frame) x_frame->close();
  });
}

CInitApp::~CInitApp() { shutdown(); }

bool CInitApp::LoadLanguage() {
  char letter = x_commandLine.language;
  if (letter == '\0') letter = platform::ui::AskLanguage(QString::fromLatin1(kLanguageCaption));
  x_languagePrefix = tarvini::LanguagePrefix(letter);
  if (x_library.load(x_languagePrefix + kLibrarySuffix)) {
    platform::ui::setResourceLibrary(&x_library);
    platform::ui::loadToolkitTranslations(platform::ui::toolkitLocale(letter), this);
    return true;
  }
  stop(nullptr, QString::fromLatin1(kNoLibrary) + QString::fromStdString(x_library.path()));
  return false;
}

bool CInitApp::InitInstance() {
  x_programFolder = platform::programFolder() + "/";
  // The suite's icon, as tarvos32 shows it.
  if (const QIcon icon(QString::fromStdString(x_programFolder + kProgramIconFile)); !icon.isNull())
    QApplication::setWindowIcon(icon);
  x_commandLine = ParseInitCommandLine(x_arguments);
  // Started hidden, nobody sees a box: each takes its default answer.
  if (x_commandLine.hidden) platform::ui::answerUnattended(QString::fromLatin1("tarvini"));
  platform::ui::setDefaultCaption(QString::fromLatin1(kTitle));
  if (!LoadLanguage()) return false;
  x_frame = std::make_unique<ui::CMainFrame>();
  x_frame->setWindowTitle(QString::fromLatin1(kTitle));
  x_frame->setApplicationCommands(&x_commands);
  x_linkUi.SetParent(x_frame.get());
  platform::ui::setDialogHelpHandler([this](const platform::ui::DialogHelpRequest& r) { OnHelp(r.context); });
  if (x_commandLine.hidden)
    x_frame->hide();
  else
    x_frame->showMaximized();
  if (!x_commandLine.hasProject) return AskForProject();
  if (!OpenProject(x_commandLine.projectFile, x_commandLine.controller)) return false;
  x_view->SetNoQuestions(x_commandLine.noQuestions);
  if (x_commandLine.run == StartRun::Initialisation)
    platform::msg::PostMessage(x_view->Hwnd(), ui::kMsgStartInitialisation, 0, 0);
  if (x_commandLine.run == StartRun::FirmwareCheck)
    platform::msg::PostMessage(x_view->Hwnd(), ui::kMsgStartFirmwareCheck, 0, 0);
  return true;
}

// Started hidden, nobody can choose: no file dialog is made at all, since
// even unseen it would keep its folders in the user's settings.
bool CInitApp::AskForProject() {
  if (x_commandLine.hidden) {
    stop(x_frame.get(), platform::ui::resString(txt::kNoProjectChosen));
    return false;
  }
  QFileDialog dialog(x_frame.get(), platform::ui::resString(txt::kOpenProjectTitle));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(qtFilter(platform::ui::resString(txt::kOpenProjectFilter)));
  if (platform::ui::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    stop(x_frame.get(), platform::ui::resString(txt::kNoProjectChosen));
    return false;
  }
  return OpenProject(dialog.selectedFiles().front().toStdString(), 0);
}

void CInitApp::ShowReadError(const std::string& path) {
  x_readFailed = true;
  stop(x_frame.get(),
       fromCp1252(resBytes(txt::kProjectNotRead) + resBytes(txt::kProjectNotReadPath) + "\"" + path + "\""));
}

// The project was read, but "/n:" named none of its controllers: the
// number asked for and the numbers it has.
void CInitApp::ShowNoSuchController(const std::string& path, int controller) {
  x_readFailed = true;
  const std::string pattern = fromCp1252(resBytes(txt::kNoSuchController)).toStdString();
  const long long highest = x_projekt->GetControllerCount() - 1;
  stop(x_frame.get(), QString::fromStdString(platform::text::fillPlaceholders(
                          pattern, {path, static_cast<long long>(controller), highest})));
}

// Any read code, and a controller number the project does not have, ends
// the program; a wrong controller is never taken in its place.
bool CInitApp::OpenProject(const std::string& path, int controller) {
  x_projekt = std::make_unique<CInitProjekt>();
  const int code = x_projekt->Open(path, controller);
  if (code == ReadResult::kNoSuchController && x_projekt->GetControllerCount() > 0)
    ShowNoSuchController(path, controller);
  else if (code != ReadResult::kOk)
    ShowReadError(path);
  if (code != ReadResult::kOk) {
    x_projekt.reset();
    return false;
  }
  SetUpLink();
  x_document = std::make_unique<ui::CProjDoc>(*x_projekt);
  x_view = new ui::CProjVW(*x_document);
  auto* child = new ui::CMDIProjektWnd(x_view);
  x_frame->addChild(child);
  x_view->OnInitialUpdate();
  SetUpRuns();
  QObject::connect(child, &ui::CMDIProjektWnd::closed, x_frame.get(), [this] {
    CloseProject();
    x_frame->close();
  });
  child->show();
  x_view->ApplyPlacement(*child);
  x_view->setFocus();
  return true;
}

// The link sends to the current controller, with the texts of its library,
// and takes the older definitions export first.
void CInitApp::SetUpLink() {
  x_link.SetLanguagePrefix(x_languagePrefix);
  x_link.SetDefinitionsExportOrder(ctrllink::CReceiverProtoWnd::DefinitionsExport::OlderFirst);
  x_link.SetStationProvider([this] {
    const auto* c = x_projekt ? x_projekt->Current() : nullptr;
    return static_cast<std::uint8_t>(c ? platform::text::toLong(c->adresse) : 0);
  });
  x_link.SetTextFileLocator(
      [this] { return x_projekt ? x_projekt->GetInterfaceTextPath(x_languagePrefix) : std::string{}; });
  // The bus-table scripts of libraries without the bus-table exports.
  x_link.BusTableFallback().SetControllerFolderLocator(
      [this] { return x_projekt && x_projekt->Current() ? x_projekt->GetControllerDir() : std::string{}; });
}

// The view's commands 45006 and 45008 run on the current controller; a run
// started from the command line ends the program at its end, once the
// run's call has returned (closing frees the view and the runs), also when
// it was started hidden.
void CInitApp::SetUpRuns() {
  x_runs =
      std::make_unique<ui::InitRuns>(*x_view, *x_document, x_link, x_programFolder, x_languagePrefix, [this] {
        if (!x_frame) return;
        QMetaObject::invokeMethod(
            x_frame.get(),
            [this] {
              x_frame->close();
              QCoreApplication::quit();  // also when the frame was never shown
            },
            Qt::QueuedConnection);
      });
  x_view->SetRuns([this] { x_runs->Initialise(); }, [this] { x_runs->FirmwareCheck(); });
  x_view->SetRunMessages([this](int m, int code, int value) { x_runs->OnMessage(m, code, value); });
}

// The project window closes: the link lets the controller go and the
// program ends. The document and the project data are freed at shut-down,
// after the window that shows them.
void CInitApp::CloseProject() {
  if (x_link.IsConnected()) x_link.Disconnect();
  if (x_view) x_view->SetRunMessages({});
  x_runs.reset();
  x_view = nullptr;
}

void CInitApp::OnAbout() {
  platform::ui::AboutTexts texts;
  texts.programFile = x_programFolder + "tarvini";
  texts.version = QCoreApplication::applicationVersion();
  texts.product = QString::fromLatin1(kTitle);
  platform::ui::ShowAboutBox(texts, x_frame.get());
}

void CInitApp::OnHelp(std::uint32_t context) {
  ui::ShowHelp(x_programFolder, x_languagePrefix, context, QApplication::activeWindow());
}

int CInitApp::ExitInstance() {
  if (x_link.IsConnected()) x_link.Disconnect();
  platform::ui::setDialogHelpHandler({});
  if (x_view) x_view->SetRunMessages({});
  x_runs.reset();
  x_view = nullptr;
  x_frame.reset();
  x_document.reset();
  x_projekt.reset();
  x_linkUi.SetParent(nullptr);
  platform::ui::setResourceLibrary(nullptr);
  x_library.unload();
  return 0;
}

}  // namespace tarvini
