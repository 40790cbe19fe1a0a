/*
 * Connects the serial port, the script runner and the text widget. Received bytes arrive as window
 * messages, pass through onSerialData to ShowReceived, and change text_, the log file and the
 * widget together. Typed characters go straight to the port and show up only when the controller
 * sends them back or local echo is on. text_ is the master copy with its CR LF line ends, and the
 * widget is a view of it without CR, so every change must reach both.
 */
#include "kvxtty/ui/CKvxttyView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPrinter>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalDisplay.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalTexts.h"
#include "kvxtty/ui/KvxttyUiConstants.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageBox.h"

namespace kvxtty::ui {

using platform::msg::LParam;
using platform::msg::LResult;
using platform::msg::UINT;
using platform::msg::WParam;

namespace {

constexpr int kReadRunning = -1;  // CloseIfReadEnded: the read thread still runs

// The window text as the widget shows it: CR LF as one line break.
QString shown(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (char c : text)
    if (c != '\r') lines += c;
  return QString::fromStdString(platform::text::cp1252ToUtf8(lines));
}

}  // namespace

CKvxttyView::CKvxttyView(CKvxTty& tty, CKvxTtyKom& kom, std::string settingsPath, QWidget* parent)
    : QPlainTextEdit(parent), tty_(tty), kom_(kom), settingsPath_(std::move(settingsPath)) {
  setObjectName("CKvxttyView");
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(false);
  // The message window comes first, because the engine below is given its handle as the place to
  // report to.
  window_ = std::make_unique<platform::msg::MessageWindow>(
      [this](UINT m, WParam w, LParam l) { return onMessage(m, w, l); });
  engine_ = std::make_unique<KomScriptEngine>(tty_, kom_, hwnd());
  packets_ = std::make_unique<CopyDataScriptPackets>(0);
  runner_ = std::make_unique<TerminalScriptRunner>(*engine_, *this, *packets_);
  // The lambda looks up runner_ at each packet, so it still reaches the right one after
  // SetCommandLine has replaced the runner.
  endpoint_ = std::make_unique<platform::copydata::CopyDataEndpoint>(
      [this](const platform::copydata::Packet& p) { runner_->OnCopyData(p); });
  readSettings();
}

CKvxttyView::~CKvxttyView() {
  // The endpoint goes first so that no packet can reach a runner that is already destroyed.
  endpoint_.reset();
  runner_.reset();
}

std::uint32_t CKvxttyView::PacketHandle() const { return endpoint_->Handle(); }

void CKvxttyView::SetCommandLine(const TerminalCommandLine& c) {
  scriptMode_ = c.commandLineMode;
  hidden_ = c.Hidden();
  // The caller's handle is fixed when the packets object is built, and the runner is built on that
  // object, so a new caller needs both made anew.
  packets_ = std::make_unique<CopyDataScriptPackets>(c.callerHandle);
  runner_ = std::make_unique<TerminalScriptRunner>(*engine_, *this, *packets_);
  runner_->SetCommandLine(c.portName, c.controllerAddress);
  // Has to follow the new runner, since the offset is passed on to it.
  SetLanguageOffset(c.LanguageOffset());
}

void CKvxttyView::SetLanguageOffset(int offset) {
  languageOffset_ = offset;
  runner_->SetLanguageOffset(offset);
  kom_.SetLanguageOffset(offset);
}

void CKvxttyView::readSettings() {
  tabStops_ = platform::profile::getInt(settingsPath_, kSettingsSection, kKeyTabStops, kTabStopsRead);
  languageOffset_ = platform::profile::getInt(settingsPath_, kSettingsSection, kKeyLanguage, 0);
  font_ = TerminalFont::Read(settingsPath_);
  setFont(font_.ToQFont());
  applyTabStops();
}

// Tab stops are stored in dialog units and turned into pixels with the width of "x". Must run
// again after every font change, or the stops keep the old font's width.
void CKvxttyView::applyTabStops() {
  const double charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
  setTabStopDistance(charWidth * tabStops_ / kDialogUnitsPerChar);
}

void CKvxttyView::StoreSettings(const std::string& windowPos) {
  using platform::profile::writeString;
  writeString(settingsPath_, kSettingsSection, kKeyWindowPos, windowPos);
  writeString(settingsPath_, kSettingsSection, kKeyTabStops, std::to_string(tabStops_));
  writeString(settingsPath_, kSettingsSection, kKeyLanguage, std::to_string(languageOffset_));
  font_.Write(settingsPath_);
}

LResult CKvxttyView::onMessage(UINT message, WParam w, LParam l) {
  if (message == WM_SERIAL_DATA) onSerialData(w, l);
  // Transfer results share one range of message numbers, with the code in w. The panel's end
  // message lies in that range but is no transfer result, so it is left out.
  if (message >= ViewMessage::kSRecordsSent && message <= ViewMessage::kBinarySent &&
      message != ViewMessage::kPanelEnd)
    onCompletion(message, static_cast<int>(static_cast<LParam>(w)));
  return 0;
}

void CKvxttyView::onSerialData(WParam w, LParam l) {
  // A box of an earlier message still open: the bytes wait in the port's
  // buffer and come with the next message.
  if (inReceive_) return;
  inReceive_ = true;
  // A nonzero w or a missing l reports a line error; otherwise l is the address of a ReceivedBytes
  // object whose content is taken out.
  if (w != 0 || l == 0) {
    onLineError();
  } else if (!tty_.IsOpen()) {
    DebugViewTrace(TerminalPacket::kTraceGeneral, kOverrunTrace);
  } else {
    ShowReceived(reinterpret_cast<ReceivedBytes*>(l)->take());
  }
  inReceive_ = false;
}

// Errors the read thread posted before the port closed are stale: the user
// was told once that the connection broke.
void CKvxttyView::onLineError() {
  if (!tty_.IsOpen()) return;
  // A running script gets no box for a single line error, but a lost connection is reported in
  // both modes.
  if (!scriptMode_) ShowMessage(TerminalText(TextId::kLineError + languageOffset_), kErrorCaption);
  if (tty_.CloseIfReadEnded() != kReadRunning)
    ShowMessage(TerminalText(TextId::kConnectionLost), kErrorCaption);
}

// The widget follows the window text by removing the cut part at its start
// and appending at its end; only a backspace into older text redraws it.
void CKvxttyView::ShowReceived(std::string_view bytes) {
  // Worked out before ApplyReceived changes text_, because the characters about to be cut can only
  // be counted while they are still there. The widget holds no CR, so if 1000 bytes go and 20 of
  // them are CR, 980 characters leave the widget.
  const std::size_t cut = text_.size() > kDisplayMaxChars ? kDisplayCutChars : 0;
  const auto cutShown =
      static_cast<int>(cut - static_cast<std::size_t>(std::count(
                                 text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(cut), '\r')));
  const std::size_t kept = text_.size() - cut;
  std::string appended;
  ApplyReceived(text_, bytes, appended);
  // The log gets the text that was added to the window, not the raw bytes.
  if (log_.is_open()) log_.write(appended.data(), static_cast<std::streamsize>(appended.size()));
  // Equal sizes mean that the text only grew at its end. With 100 kept and 5 appended, 105 takes
  // the short way; 104 means an older character was removed, and the whole text is drawn again.
  if (text_.size() == kept + appended.size()) {
    QTextCursor edit(document());
    if (cutShown > 0) {
      edit.setPosition(0);
      edit.setPosition(cutShown, QTextCursor::KeepAnchor);
      edit.removeSelectedText();
    }
    edit.movePosition(QTextCursor::End);
    edit.insertText(shown(appended));
  } else {
    setPlainText(shown(text_));
  }
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

// Always redraws the whole text and writes nothing to the log, unlike ShowReceived.
void CKvxttyView::ShowFirmwareText(const std::string& text, bool replace) {
  if (replace) text_.clear();
  text_ += text;
  if (text_.size() > kDisplayMaxChars) text_.erase(0, kDisplayCutChars);
  setPlainText(shown(text_));
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
}

bool CKvxttyView::SaveText(const std::string& path) const {
  return platform::fs::writeAtomic(path, text_) == 0;
}

void CKvxttyView::keyPressEvent(QKeyEvent* event) {
  const std::string typed = platform::text::utf8ToCp1252(event->text().toStdString());
  // Keys without text, such as the arrows, and Ctrl+C for copying keep their normal widget
  // behaviour. All others stop here, so typing never edits the widget directly.
  if (typed.empty() || (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_C)) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // Keys are dropped, not queued, while the port is closed or a transfer blocks the keyboard.
  if (!tty_.IsOpen() || keyboardBlocked_) return;
  for (char c : typed) {
    const int code = tty_.SendByte(static_cast<unsigned char>(c));
    // A positive code is a failure; the rest of the typed text is then not sent.
    if (code > 0) {
      ShowMessage(JoinText({"COM Error: Sent data (", std::to_string(code), ")"}), kErrorCaption);
      return;
    }
    // Echoed characters take the same path as received ones, so they reach the log too.
    if (localEcho_) ShowReceived(std::string(1, c));
  }
}

// A hidden run shows no box: the text goes to the trace viewer and to
// standard error, and counts as answered.
void CKvxttyView::ShowMessage(const std::string& text, const std::string& caption) {
  if (hidden_) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    DebugViewTrace(TerminalPacket::kTraceGeneral, JoinText({caption, ": ", text}));
    return;
  }
  platform::ui::messageBox(this, QString::fromStdString(text), platform::ui::Buttons::Ok,
                           platform::ui::Icon::Warning, QString::fromStdString(caption));
}

void CKvxttyView::CloseMainWindow() {
  // Queued, so the caller, which may be the script runner in mid-step, returns before the window
  // starts to close.
  if (QWidget* main = window()) QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
}

}  // namespace kvxtty::ui
