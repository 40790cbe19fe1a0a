/*
 * Starts the program in one of two ways after parsing the arguments. An interactive start creates
 * the terminal and shows the frame; a command-line start first hands the parsed options to the
 * view and the progress window and then starts a script. A false result from InitInstance means
 * that the script could not be started and the frame was told to close.
 */
#include "kvxtty/ui/CKvxttyApp.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>

#include "kvxtty/core/SettingsPath.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CMainFrame.h"
#include "kvxtty/ui/CSendeBinaereDaten.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolkitTranslations.h"

namespace kvxtty::ui {

namespace {
constexpr const char* kTraceBegin = "KVXTTY CommandLineBegin:\r\n";
constexpr const char* kTraceEnd = "\r\nKVXTTY CommandLineEnd:\r\n";
}  // namespace

CKvxttyApp::CKvxttyApp(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

CKvxttyApp::~CKvxttyApp() = default;

// The arguments are traced one by one before parsing, so the trace holds them as they were given.
void CKvxttyApp::parseCommandLine() {
  DebugViewTrace(TerminalPacket::kTraceGeneral, kTraceBegin);
  for (const std::string& a : arguments_) DebugViewTrace(TerminalPacket::kTraceGeneral, a);
  commandLine_ = ParseTerminalCommandLine(arguments_);
  DebugViewTrace(TerminalPacket::kTraceGeneral, kTraceEnd);
}

bool CKvxttyApp::InitInstance() {
  platform::ui::setDefaultCaption(kCaption);
  const QIcon icon(QString::fromStdString(platform::programFolder() + "/" + kProgramIconFile));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  parseCommandLine();
  frame_ = std::make_unique<CMainFrame>(settingsFilePath());
  CKvxttyView* view = frame_->CreateTerminal();
  if (!commandLine_.commandLineMode) {
    // Here the language is the one the view read from the settings file in its constructor.
    loadTranslations(*view);
    frame_->ShowWith(frame_->ShowCommand());
    return true;
  }
  // Must come before loadTranslations, which asks the view for its language offset; the command
  // line's language replaces the stored one here.
  view->SetCommandLine(commandLine_);
  loadTranslations(*view);
  // Hidden, nobody sees a box: each takes its default answer.
  if (commandLine_.Hidden()) platform::ui::answerUnattended(QString::fromLatin1("kvxtty"));
  frame_->Progress().SetHidden(commandLine_.Hidden());
  frame_->Progress().SetLanguageOffset(commandLine_.LanguageOffset());
  if (!commandLine_.Hidden()) frame_->ShowWith(frame_->ShowCommand());
  return runCommandLine();
}

// Qt's own texts in the terminal's language: German at offset 0, else English.
void CKvxttyApp::loadTranslations(const CKvxttyView& view) {
  platform::ui::loadToolkitTranslations(platform::ui::toolkitLocale(view.LanguageOffset() == 0 ? 'd' : 'e'),
                                        this);
}

// The three start failures use the German texts whatever the language.
bool CKvxttyApp::runCommandLine() {
  CKvxttyView* view = frame_->View();
  TerminalScriptRunner& runner = view->Runner();
  // Shows the message before closing the frame, and returns false so that the result can be passed
  // straight on to InitInstance.
  const auto failWith = [&](int id) {
    view->ShowMessage(TerminalText(id), kCaption);
    frame_->close();
    return false;
  };
  if (commandLine_.mode == TerminalMode::kMonitor) {
    runner.StartScript(MonitorScript(commandLine_), {});
    return true;
  }
  if (commandLine_.mode == TerminalMode::kScript) {
    if (!runner.LoadScript(commandLine_.file)) return failWith(TextId::kFileError);
    return true;
  }
  return failWith(TextId::kScriptError);
}

int CKvxttyApp::ExitInstance() {
  // Destroys the main frame here instead of leaving it to the destructor.
  frame_.reset();
  return 0;
}

}  // namespace kvxtty::ui
