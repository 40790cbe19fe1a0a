/*
 * Starts brixel from its command line, opens the project and, on request, converts without further
 * input and closes. InitInstance parses the arguments, loads the language library, creates the
 * frame and then opens the project; a step that returns false ends the start. In automatic mode
 * the conversion is queued on the event loop, and the view hands its code to SendResult, which
 * answers the caller and quits. The library must be loaded before the first refusal, whose texts
 * come from it, and ExitInstance unloads it after the windows are gone.
 */
#include "brixel/app/CBrixelApp.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QTimer>

#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/ui/BrixelUiIds.h"
#include "brixel/ui/CMDIProjektWnd.h"
#include "brixel/ui/CMainFrame.h"
#include "brixel/ui/CProjVW.h"
#include "brixel/ui/VersionHelp.h"
#include "brixel/ui/WidgetConversionUi.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/AboutBox.h"
#include "platform/ui/LanguageDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolkitTranslations.h"
#include "platform/ui/UiText.h"

namespace brixel {

namespace {
constexpr const char* kTitle = "BRIXEL";
constexpr const char* kProgramIconFile = "tarvos32.png";
constexpr const char* kLanguageCaption = "BRIXEL (Sprache, language, lingua)";
constexpr const char* kNoLibrary = "The resource-dll could not be opened: ";
}  // namespace

using platform::ui::fromCp1252;
using platform::ui::resBytes;

// The handlers read x_frame, x_programFolder and x_languagePrefix when a command runs, not here,
// where they are still empty.
CBrixelApp::CBrixelApp(std::vector<std::string> arguments) : x_arguments(std::move(arguments)) {
  x_commands.on(ui::kCmdAbout, [this] { OnAbout(); });
  x_commands.on(ui::kCmdHelpContents,
                [this] { ui::ShowVersionHelp(x_programFolder, x_languagePrefix, x_frame.get()); });
  x_commands.on(ui::kCmdExit, [this] {
    if (x_frame) x_frame->close();
  });
}

CBrixelApp::~CBrixelApp() { shutdown(); }

bool CBrixelApp::LoadLanguage() {
  char letter = x_commandLine.language;
  if (letter == '\0') letter = platform::ui::AskLanguage(QString::fromLatin1(kLanguageCaption));
  // Still no letter after the dialog means no language was chosen; the start ends without a
  // message.
  if (letter == '\0') return false;
  // With "/s:e" the prefix is "e_" and the library asked for is "e_brixel.dll". The version help
  // gets the same prefix.
  x_languagePrefix = std::string(1, letter) + "_";
  if (x_library.load(x_languagePrefix + "brixel.dll")) {
    platform::ui::setResourceLibrary(&x_library);
    platform::ui::loadToolkitTranslations(platform::ui::toolkitLocale(letter), this);
    return true;
  }
  // This text is built into the program, as there is no library to read it from.
  platform::ui::messageBox(nullptr,
                           QString::fromLatin1(kNoLibrary) + QString::fromStdString(x_library.path()),
                           platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
  return false;
}

// Shows text, if there is any, and then the box about the command line, so each refusal ends with
// the same message.
void CBrixelApp::RefuseStart(const std::string& text) {
  if (!text.empty())
    platform::ui::messageBox(x_frame.get(), fromCp1252(text), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Stop);
  platform::ui::messageBox(x_frame.get(), fromCp1252(resBytes(ui::kTextBadCommandLine)),
                           platform::ui::Buttons::Ok, platform::ui::Icon::Stop);
}

// A conversion that an earlier run left unfinished is undone before the
// project is read; while another run works in the folder, nothing is touched.
void CBrixelApp::RestoreUnfinishedRun() {
  const std::string folder = x_konfig->GetProjectDir();
  // The lock is held until the function returns. Locals go in reverse order: the sink ends before
  // the ui it points to, and the lock is released last.
  const project::model::conversion::ConversionLock lock(folder);
  if (!lock.Held()) return;
  ui::WidgetConversionUi ui(x_frame.get(), x_programFolder, x_languagePrefix);
  const ScopedMessageSink sink(&ui);
  brixel::RestoreUnfinishedRun(folder);
}

bool CBrixelApp::OpenProject() {
  const std::string& path = x_commandLine.projectFile;
  x_konfig = std::make_unique<CProjKonfig>();
  x_konfig->SetProjectFile(path);
  // SetProjectFile comes first because the restore asks x_konfig for the project's folder. The
  // path is checked here as well, so nothing is restored for a path that Read would not be tried
  // on.
  if (IsProjectFilePath(path)) RestoreUnfinishedRun();
  if (!IsProjectFilePath(path) || x_konfig->Read() != 0) {
    RefuseStart(resBytes(ui::kTextProjectNotRead) + resBytes(ui::kTextProjectFile) + "\"" + path + "\"");
    return false;
  }
  // A controller the project does not have is refused, never replaced by the first.
  if (!x_konfig->SelectController(x_commandLine.controller)) {
    RefuseStart({});
    return false;
  }
  // ExitInstance destroys the frame before x_konfig, so the configuration given to the view here
  // outlives the windows.
  x_view =
      new ui::CProjVW(*x_konfig, x_programFolder, x_languagePrefix, [this](int code) { SendResult(code); });
  x_view->SetUnseen(x_commandLine.hidden);
  auto* child = new ui::CMDIProjektWnd(x_view);
  x_frame->addChild(child);
  x_view->OnInitialUpdate();
  child->setWindowTitle("\"" + fromCp1252(x_konfig->GetProjectName()) + "\" " +
                        fromCp1252(x_konfig->GetSteuerungstyp()) + "  " + fromCp1252(x_konfig->GetName()));
  // The project window and the frame end together: closing the one closes the other.
  QObject::connect(child, &ui::CMDIProjektWnd::closed, x_frame.get(), &QWidget::close);
  child->showMaximized();
  x_view->setFocus();
  return true;
}

bool CBrixelApp::InitInstance() {
  x_programFolder = platform::programFolder() + "/";
  // The suite's icon, as tarvos32 shows it.
  if (const QIcon icon(QString::fromStdString(x_programFolder + kProgramIconFile)); !icon.isNull())
    QApplication::setWindowIcon(icon);
  x_commandLine = ParseBrixelCommandLine(x_arguments);
  // Started hidden, nobody sees a box: each takes its default answer.
  if (x_commandLine.hidden) platform::ui::answerUnattended(QString::fromLatin1("brixel"));
  if (!LoadLanguage()) return false;
  platform::ui::setDefaultCaption(QString::fromLatin1(kTitle));
  x_frame = std::make_unique<ui::CMainFrame>();
  x_frame->setWindowTitle(QString::fromLatin1(kTitle));
  x_frame->setApplicationCommands(&x_commands);
  if (x_commandLine.hidden)
    x_frame->hide();
  else
    x_frame->showMaximized();
  // Checked only now because RefuseStart needs the loaded texts and uses the frame as the parent
  // of its boxes.
  if (!x_commandLine.Complete()) {
    RefuseStart({});
    return false;
  }
  if (!OpenProject()) return false;
  // The zero timer runs the conversion once the event loop is running, after this function has
  // returned true. With x_view as its context, the call is dropped if the view is destroyed first.
  if (x_commandLine.automatic)
    QTimer::singleShot(0, x_view, [this] {
      x_automatic = true;
      x_view->RunConversion();
    });
  return true;
}

// After a manual start the code is ignored and the program stays open. In automatic mode each
// code, failures included, is sent before the program closes.
void CBrixelApp::SendResult(int code) {
  if (!x_automatic) return;
  if (x_commandLine.hasCaller) SendConversionResult(x_commandLine.callerHandle, code);
  x_frame->close();
  QCoreApplication::quit();  // also when the frame was never shown
}

// The about box that tarvini shows too (dialog 17002 of the language library).
void CBrixelApp::OnAbout() {
  platform::ui::AboutTexts texts;
  texts.programFile = x_programFolder + "brixel";
  texts.version = QCoreApplication::applicationVersion();
  texts.product = QString::fromLatin1(kTitle);
  platform::ui::ShowAboutBox(texts, x_frame.get());
}

// The order matters: windows first, then the configuration, then the library, which is
// deregistered before it is unloaded so that no pointer to it stays registered. x_view is only
// cleared, not deleted here. The return value is 0 whatever the conversion's code was.
int CBrixelApp::ExitInstance() {
  x_view = nullptr;
  x_frame.reset();
  x_konfig.reset();
  platform::ui::setResourceLibrary(nullptr);
  x_library.unload();
  return 0;
}

}  // namespace brixel
