// The terminal window's menu commands: port, monitor transfers, conversion,
// log file, font and tabs, and what each completion shows.
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>

#include <filesystem>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecordFile.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalScript.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/CAddressBegin.h"
#include "kvxtty/ui/CAddressRange.h"
#include "kvxtty/ui/CKvxttyView.h"
#include "kvxtty/ui/CMoniBefehle.h"
#include "kvxtty/ui/CQp7Simulation.h"
#include "kvxtty/ui/CScriptDlg.h"
#include "kvxtty/ui/CSendeArt.h"
#include "kvxtty/ui/CSetComDaten.h"
#include "kvxtty/ui/CSetTabulator.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "kvxtty/ui/TerminalCommands.h"
#include "platform/ui/MessageBox.h"

namespace kvxtty::ui {

namespace {

constexpr const char* kRecordsFilter = "S records (*.abs);;All Files (*)";
constexpr const char* kBinaryFilter = "binary File (*.bin);;All Files (*)";
constexpr const char* kAnyFilter = "All Files (*)";
constexpr const char* kLogFilter = "Log File (*.hlg)";
constexpr const char* kLogCaption = "Log File";
constexpr const char* kOverwriteQuestion = "File existing. Overwrite it ?";
constexpr const char* kBinaryExtension = ".bin";

using namespace TerminalCommand;

// "plant" with "hlg" becomes "plant.hlg", while "plant.txt" keeps its own ending. An empty path
// stays empty, so callers can still recognise a cancelled dialog after the call.
QString withExtension(const QString& path, const char* extension) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + extension;
}

}  // namespace

QString CKvxttyView::choose(bool save, const QString& filter, const QString& proposed) const {
  // A chooser set with SetFileChooser replaces the file dialogs completely. Either way an empty
  // result means that nothing was chosen.
  if (chooseFile_) return chooseFile_(save, filter, proposed);
  auto* self = const_cast<CKvxttyView*>(this);
  return save ? QFileDialog::getSaveFileName(self, QString(), proposed, filter)
              : QFileDialog::getOpenFileName(self, QString(), proposed, filter);
}

void CKvxttyView::showText(int id, const char* caption) {
  // The language offset is added here, so callers pass the id without it. Id 0 stands for no text
  // and gives an empty box.
  const std::string text = id == 0 ? std::string() : TerminalText(id + languageOffset_);
  platform::ui::messageBox(this, QString::fromStdString(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Warning, caption);
}

void CKvxttyView::UpdateCommand(std::uint32_t id, platform::ui::CommandUi& ui) const {
  const bool open = tty_.IsOpen();
  switch (id) {
    case kConnect:
      ui.Enable(!open);
      break;
    case kDisconnect:
      ui.Enable(open);
      break;
    case kStartMonitor:
    case kSendSRecords:
    case kGetSRecords:
    case kSendBinary:
    case kPanel:
    case kFirmwareMonitor:
      // These commands need the line for themselves, so an open port is not enough: no other
      // transfer, panel or firmware-monitor dialog may be active.
      ui.Enable(open && transfersAllowed());
      break;
    case kComSettings:
    case kScriptEditor:
      ui.Enable(!busy_);
      break;
    case kRecord:
      ui.Enable(open);
      ui.SetCheck(log_.is_open());
      break;
    default:
      ui.Enable(true);
      break;
  }
}

void CKvxttyView::RunCommand(std::uint32_t id) {
  platform::ui::CommandUi state;
  // Asks UpdateCommand again at the moment of running, so a command that is disabled now does
  // nothing even if its menu item was drawn earlier. Connect on an open port ends here, for
  // example.
  UpdateCommand(id, state);
  if (!state.enabled) return;
  switch (id) {
    case kConnect:
      connectPort();
      break;
    case kDisconnect:
      tty_.Close();
      break;
    case kStartMonitor:
      startMonitor();
      break;
    case kSendSRecords:
      sendSRecords();
      break;
    case kGetSRecords:
      getSRecords();
      break;
    case kSendBinary:
      sendBinary();
      break;
    case kConvert:
      convert();
      break;
    case kDeleteContents:
      // Both copies must be emptied. With text_ left full, the next redraw would bring the old
      // contents back, and the count of characters to cut would no longer fit the widget.
      text_.clear();
      clear();
      break;
    case kFont:
      chooseFont();
      break;
    case kTab:
      chooseTabs();
      break;
    case kRecord:
      record();
      break;
    case kComSettings:
      comSettings();
      break;
    case kScriptEditor:
      scriptEditor();
      break;
    case kFirmwareMonitor:
      firmwareMonitor();
      break;
    case kPanel:
      panel();
      break;
    case kFileSave:
      saveDocument();
      break;
    case kPrint:
      print();
      break;
    case kPrintPreview:
      printPreview();
      break;
    case kPrintSetup:
      printSetup();
      break;
    default:
      break;
  }
}

void CKvxttyView::connectPort() {
  // Open returns 0 on success. The view's message window is passed as the receiver of the serial
  // messages.
  if (const int code = tty_.Open(hwnd(), Hwnd::Null); code != 0) portNotOpened(code);
}

// In words (port, device, cause) where the port can say why; else the
// port's code behind the German text.
void CKvxttyView::portNotOpened(int code) {
  std::string text = tty_.OpenFailureText([this](int id) { return TerminalText(id + languageOffset_); });
  if (text.empty()) text = JoinText({TerminalText(TextId::kPortNotOpened), " (", std::to_string(code), ")"});
  platform::ui::messageBox(this, QString::fromStdString(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Stop, kCaption);
}

void CKvxttyView::startMonitor() {
  // Only busy_ is set, so the user can go on typing while the monitor starts. After a successful
  // start the flag stays set until the kMonitorStarted message reaches onCompletion.
  busy_ = true;
  if (kom_.StartMonitor(hwnd(), ViewMessage::kMonitorStarted) != 0) {
    showText(TextId::kMonitorNotStarted, kCaption);
    clearBusy();
  }
}

// Called after the busy flags were set but the transfer did not start, so it has to release them
// itself. An inactive monitor gets its own text only for a binary transfer; a code without a text
// leaves id at 0.
void CKvxttyView::startFailed(int code, bool binary) {
  int id = 0;
  if (code == KomResult::kNoSource)
    id = TextId::kFileError;
  else if (code == KomResult::kNoTimer)
    id = TextId::kNoTimer;
  else if (binary && code == KomResult::kMonitorInactive)
    id = TextId::kMonitorInactive;
  showText(id, kCaption);
  clearBusy();
}

void CKvxttyView::sendSRecords() {
  CSendeArt kind(this);
  if (platform::ui::execModal(kind) != QDialog::Accepted) return;
  std::string command = "lo";
  if (kind.Kind() == 1) {
    CAddressRange range(languageOffset_, this);
    if (platform::ui::execModal(range) != QDialog::Accepted) return;
    // The addresses go into the command as typed, after the dialog has checked them: 10000 and
    // 1FFFF give "lf 10000 1FFFF". Without a range the command stays "lo".
    command = JoinText({"lf ", range.StartText().toStdString(), " ", range.EndText().toStdString()});
  }
  const QString file = choose(false, kRecordsFilter, QString());
  if (file.isEmpty()) return;
  // Set only after the last dialog, so the early returns above have nothing to undo. The flags
  // stay set while the transfer runs and are cleared in onCompletion or startFailed.
  keyboardBlocked_ = busy_ = true;
  const int code = kom_.SendSRecordFile(file.toStdString(), command, hwnd(), ViewMessage::kSRecordsSent);
  if (code != 0) startFailed(code, false);
}

void CKvxttyView::getSRecords() {
  CAddressRange range(languageOffset_, this);
  if (platform::ui::execModal(range) != QDialog::Accepted) return;
  keyboardBlocked_ = busy_ = true;
  // The records arrive after this method has returned, so they are collected in a member, whose
  // address is passed on. It is emptied first so that an earlier fetch does not stay in front of
  // the new one.
  reply_.clear();
  const std::string command =
      JoinText({"du ", range.StartText().toStdString(), " ", range.EndText().toStdString()});
  const int code = kom_.FetchSRecords(command, &reply_, hwnd(), ViewMessage::kFetched);
  if (code != 0) startFailed(code, false);
}

void CKvxttyView::sendBinary() {
  const QString file = choose(false, kBinaryFilter, QString());
  if (file.isEmpty()) return;
  CAddressBegin begin(languageOffset_, file, this);
  if (platform::ui::execModal(begin) != QDialog::Accepted) return;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file.toStdString(), error);
  // A file of 0x100 bytes at 10000 ends at 0x10100, and that sum may reach kBinaryTopAddress but
  // not exceed it. If the size cannot be read, the test is skipped and the result of
  // SendBinaryFile decides.
  if (!error && size + begin.Begin() > kBinaryTopAddress) {
    showText(TextId::kBinaryTooLarge, kCaption);
    return;
  }
  keyboardBlocked_ = busy_ = true;
  // The begin address goes out as typed, so 10000 gives "lb 10000".
  const int code = kom_.SendBinaryFile(file.toStdString(), JoinText({"lb ", begin.BeginText().toStdString()}),
                                       hwnd(), ViewMessage::kBinarySent);
  if (code != 0) startFailed(code, true);
}

// A successful monitor start is silent, a successful fetch leads to the question where to save,
// and every other result shows its text, success included.
void CKvxttyView::onCompletion(platform::msg::UINT message, int code) {
  if (message == ViewMessage::kMonitorStarted) {
    if (code != 0) showText(TextId::kMonitorNotStarted, kCaption);
  } else if (message == ViewMessage::kFetched && code == 0) {
    onFetched(code);
  } else {
    showText(CompletionTextId(message, code), kCaption);
  }
  // Comes last on purpose: while a box or the save dialog is open the view still counts as busy,
  // so no second transfer can start and overwrite reply_.
  clearBusy();
}

// The fetched records: CR removed, one LF added, written where the user says.
void CKvxttyView::onFetched(int code) {
  const QString file = choose(true, kRecordsFilter, QString());
  // Cancelling the dialog writes no file, but the user still sees the result text of the fetch.
  if (file.isEmpty()) {
    showText(CompletionTextId(ViewMessage::kFetched, code), kCaption);
    return;
  }
  const bool written = WriteFetchedRecords(withExtension(file, "abs").toStdString(), reply_);
  showText(written ? CompletionTextId(ViewMessage::kFetched, code) : TextId::kFileError, kCaption);
}

void CKvxttyView::clearBusy() { keyboardBlocked_ = busy_ = false; }

// The image beside the S-record file under the name up to its last dot.
void CKvxttyView::convert() {
  const QString source = choose(false, kRecordsFilter, QString());
  if (source.isEmpty()) return;
  const QFileInfo info(source);
  // Only the last ending is replaced: "/data/plant.v2.abs" proposes "/data/plant.v2.bin".
  const QString proposed = info.path() + "/" + info.completeBaseName() + kBinaryExtension;
  const QString image = choose(true, kBinaryFilter, proposed);
  if (image.isEmpty()) return;
  std::string report;
  const int code = ConvertSRecordFile(source.toStdString(), image.toStdString(), report);
  if (code == 0) {
    // The report from the conversion is put behind the translated text in capitals, so hexadecimal
    // letters in it appear as A to F.
    const QString text = QString::fromStdString(TerminalText(TextId::kConverted + languageOffset_)) + " " +
                         QString::fromStdString(report).toUpper();
    platform::ui::messageBox(this, text, platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                             kCaption);
    return;
  }
  // The conversion's failure codes fall into two pairs with a text each; all others share the
  // general text.
  if (code == -2 || code == -4)
    showText(TextId::kFileError, kCaption);
  else if (code == -1 || code == -3)
    showText(TextId::kConvertRecords, kCaption);
  else
    showText(TextId::kConvertFailed, kCaption);
}

void CKvxttyView::chooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font(), this);
  if (!ok) return;
  font_.faceName = chosen.family().toStdString().substr(0, kFontFaceMaxChars);
  // Qt returns -1 as the pixel size of a font that was set in points, and then the point size is
  // used. The height is stored as a negative number: 12 pixels give -12, 10 points give -10.
  font_.height = -(chosen.pixelSize() > 0 ? chosen.pixelSize() : chosen.pointSize());
  // Only two weights are kept: 700 for what Qt counts as bold, kFontWeight for everything else.
  font_.weight = chosen.bold() ? 700 : kFontWeight;
  font_.italic = chosen.italic() ? 1 : 0;
  font_.underline = chosen.underline() ? 1 : 0;
  font_.strikeOut = chosen.strikeOut() ? 1 : 0;
  setFont(font_.ToQFont());
  // The new font has a different character width, so the tab distance is worked out again.
  applyTabStops();
}

void CKvxttyView::chooseTabs() {
  // The dialog counts in characters, the member in dialog units. The division drops a remainder,
  // so a stored value that is no whole number of characters is rounded down, and Ok then stores
  // the rounded one.
  CSetTabulator tabs(tabStops_ / kDialogUnitsPerChar, this);
  if (platform::ui::execModal(tabs) != QDialog::Accepted) return;
  tabStops_ = tabs.Characters() * kDialogUnitsPerChar;
  applyTabStops();
}

// Recording on: a new log file (an existing one only after a yes); off:
// the file is closed.
void CKvxttyView::record() {
  if (log_.is_open()) {
    log_.close();
    return;
  }
  // The ending is added before the test for an existing file, so the question below is about the
  // name that will really be opened.
  const QString file = withExtension(choose(true, kLogFilter, QString()), "hlg");
  if (file.isEmpty()) return;
  if (QFileInfo::exists(file) &&
      platform::ui::messageBox(this, kOverwriteQuestion, platform::ui::Buttons::YesNo,
                               platform::ui::Icon::Question, kLogCaption) != platform::ui::kIdYes)
    return;
  // Binary mode writes the CR LF pairs exactly as the window text holds them.
  log_.open(file.toStdString(), std::ios::binary | std::ios::trunc);
}

// The new settings go to the port; an open port opens again with them.
void CKvxttyView::comSettings() {
  CSetComDaten dialog(tty_, localEcho_, this);
  if (platform::ui::execModal(dialog) != QDialog::Accepted) return;
  // The settings must be in the port object before it is closed and opened again, because the new
  // Open is what puts them into effect.
  dialog.Apply(tty_);
  // Port settings reach the settings file only on request here; StoreSettings does not write them.
  if (dialog.SaveAsked()) tty_.WriteSettings(settingsPath_);
  if (tty_.IsOpen()) {
    tty_.Close();
    if (const int code = tty_.Open(hwnd(), Hwnd::Null); code != 0) portNotOpened(code);
  }
  localEcho_ = dialog.LocalEcho();
}

void CKvxttyView::scriptEditor() {
  CScriptDlg editor(*this, this);
  platform::ui::execModal(editor);
  // Brings the main window back to the front once the modal editor has ended.
  if (QWidget* main = window()) main->activateWindow();
}

// No menu transfer while one runs or while a dialog holds the line.
bool CKvxttyView::transfersAllowed() const { return !busy_ && !panelOpen_ && firmware_ == nullptr; }

// The dialog is not modal, so this returns at once. Until FirmwareMonitorClosed is called, the
// view receives no serial messages and firmware_ keeps the menu transfers disabled.
void CKvxttyView::firmwareMonitor() {
  tty_.SetNotifyWindow(Hwnd::Null, NotifySlot::Receive);
  // The main window is the parent, so Qt deletes the dialog with it at the latest.
  firmware_ = new CMoniBefehle(kom_, *this, window());
  firmware_->show();
}

void CKvxttyView::FirmwareMonitorClosed() {
  // Only forgets the pointer; the dialog is not deleted here.
  firmware_ = nullptr;
  tty_.SetNotifyWindow(hwnd(), NotifySlot::Receive);
}

// The panel takes the line until it ends; the view is the receive window
// again afterwards.
void CKvxttyView::panel() {
  panelOpen_ = true;
  tty_.SetNotifyWindow(Hwnd::Null, NotifySlot::Receive);
  CQp7Simulation simulation(tty_, kom_, window());
  // The modal call keeps simulation, a local object, alive until the panel ends. If Start fails,
  // the lines below still give the receive slot back to the view.
  if (simulation.Start()) platform::ui::execModal(simulation);
  tty_.SetNotifyWindow(hwnd(), NotifySlot::Receive);
  panelOpen_ = false;
}

// The window's text as it stands, under the document's name.
void CKvxttyView::saveDocument() {
  // No ending is added to the chosen name, unlike for records and logs.
  const QString file = choose(true, kAnyFilter, kDocumentTitle);
  if (file.isEmpty()) return;
  if (!SaveText(file.toStdString())) showText(TextId::kFileError, kCaption);
}

// Made at the first use and then kept, so that choices from the page setup still hold for printing
// and the preview.
QPrinter& CKvxttyView::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  return *printer_;
}

void CKvxttyView::print() {
  QPrintDialog dialog(&printer(), this);
  // The class name is needed because this class's own print, which takes no argument, hides the
  // inherited one.
  if (platform::ui::execModal(dialog) == QDialog::Accepted) QPlainTextEdit::print(&printer());
}

void CKvxttyView::printPreview() {
  QPrintPreviewDialog preview(&printer(), this);
  // The preview asks for its pages through this signal, and each request prints the current text
  // to the printer it passes.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { QPlainTextEdit::print(p); });
  platform::ui::execModal(preview);
}

void CKvxttyView::printSetup() {
  QPageSetupDialog setup(&printer(), this);
  platform::ui::execModal(setup);
}

std::string CKvxttyView::CaretPane() const {
  const QTextCursor caret = textCursor();
  // Qt counts blocks and positions from 0, so a caret at the very start gives 1 and 1. A long line
  // that the widget wraps is still one block and counts as one line.
  return CaretPaneText(caret.blockNumber() + 1, caret.positionInBlock() + 1);
}

}  // namespace kvxtty::ui
