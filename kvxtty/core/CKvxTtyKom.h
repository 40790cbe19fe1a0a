#pragma once
// The monitor transfer engine: every exchange with the controller that is
// more than typing. Each transfer is a start routine that prepares the state
// and sends the first bytes, and a step function that the engine calls for
// every event (reply, receive error, time-out, transmit done) until the
// transfer posts its completion (message, code, value) to its target. One
// transfer runs at a time.
//
// The engine is a message target: the port posts WM_SERIAL_DATA and
// WM_SERIAL_SENT to it while a transfer runs, and its transfer timer (ids 15
// down to 1) runs on the given clock. It reaches the line only through
// KomLine; it never reads or writes a device itself.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "kvxtty/core/KomLine.h"
#include "kvxtty/core/RecordSource.h"
#include "kvxtty/core/TransferProgress.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"

namespace kvxtty {

enum class KomEventKind { Reply, ReceiveError, Timeout, TransmitDone };

struct KomEvent {
  KomEventKind kind = KomEventKind::Reply;
  long value = 0;  // receive error code or write result
};

enum class TelegramKind { AcknowledgeOnly = 0, ReplyExpected = 1, PresencePoll = 2 };

class CKvxTtyKom {
 public:
  using Hwnd = platform::msg::Hwnd;
  using UINT = platform::msg::UINT;

  explicit CKvxTtyKom(KomLine& line, platform::msg::Clock* clock = nullptr);
  ~CKvxTtyKom();
  CKvxTtyKom(const CKvxTtyKom&) = delete;
  CKvxTtyKom& operator=(const CKvxTtyKom&) = delete;

  Hwnd hwnd() const { return window_.hwnd(); }

  // Start routines: 0 when the transfer runs, else a KomResult and nothing
  // is posted.
  int StartMonitor(Hwnd target, UINT message);
  // command: "lo", or "lf <start> <end>" (hexadecimal).
  int SendSRecordFile(const std::string& path, const std::string& command, Hwnd target, UINT message);
  int SendSRecordText(const std::string& text, const std::string& command, Hwnd target, UINT message);
  // command: "du <start> <end>"; the records land in *result.
  int FetchSRecords(const std::string& command, std::string* result, Hwnd target, UINT message);
  // command: "lb <start>" (hexadecimal).
  int SendBinaryFile(const std::string& path, const std::string& command, Hwnd target, UINT message);
  int RunMonitorCommand(const std::string& command, std::string* result, Hwnd target, UINT message);
  int SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message, int station,
                   TelegramKind kind, int attempts);
  // Forwards every received chunk to the panel dialog until SetPanelEnd.
  int StartPanelMode(Hwnd panel);
  // The next panel event posts (message, 0, 0) to the panel and ends the mode.
  void SetPanelEnd(UINT message);

  void SetTimeout(std::uint32_t ms) { timeoutMs_ = ms; }
  std::uint32_t Timeout() const { return timeoutMs_; }
  // -1 until a monitor start succeeded, then 417 or 500 + the minor version.
  int GetMonitorVersion() const { return version_; }
  bool Busy() const { return step_ != nullptr; }

  void SetLanguageOffset(int offset) { languageOffset_ = offset; }
  void SetProgress(TransferProgress* progress) { progress_ = progress != nullptr ? progress : &noProgress_; }
  void SetTrace(KomTrace trace) { trace_ = std::move(trace); }
  // A panel time-out without data: the owner shows its box ("timeout").
  void SetPanelTimeoutHandler(std::function<void()> handler) { panelTimeout_ = std::move(handler); }
  // The settings file with the loader section "[sendbin]".
  void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }

 private:
  using Step = int (CKvxTtyKom::*)(const KomEvent&);

  // The forwarding buffer handed on to the previous receive window.
  class ForwardBuffer : public ReceivedBytes {
   public:
    void append(const std::string& bytes);
    std::string take() override;

   private:
    std::recursive_mutex mutex_;
    std::string bytes_;
  };

  platform::msg::LResult onMessage(UINT message, platform::msg::WParam w, platform::msg::LParam l);
  void onSerialData(platform::msg::WParam w, platform::msg::LParam l);
  void handleSerialData(platform::msg::WParam w, platform::msg::LParam l);
  void onTimer(platform::msg::WParam id);
  void callStep(const KomEvent& e);

  // Transfer frame.
  void begin(Hwnd target, UINT message, Step step);
  void endTransfer();
  void dropTransfer();
  bool armTimer();
  int finish(int code, long value = 0);
  void trace(std::uint32_t kind, const std::string& text);
  static void appendTrace(std::string& trace, std::string_view piece);
  // The trace of a monitor command: what came per character, the command,
  // how many characters went out, and every received chunk.
  std::string commandTrace(const std::string& head) const;

  // Line helpers.
  void freshReply() { appendMode_ = 0; }
  void startCommand(const std::string& command);
  bool charsRemain() const { return sendIndex_ < command_.size(); }
  void sendNextChar();
  void sendText(const std::string& bytes);
  void sendSwitchTelegram();
  bool replyHas(std::string_view s, std::size_t from = 0) const;

  // Steps of the transfers.
  int stepMonitor(const KomEvent& e);
  int monitorQuiet(const KomEvent& e);
  int monitorEnq(const KomEvent& e);
  int monitorSwitch(const KomEvent& e);
  int monitorActive(const KomEvent& e);
  int monitorVersion(const KomEvent& e);
  int startSRecordSend(const std::string& command, Hwnd target, UINT message, int noTimer);
  int stepSRecords(const KomEvent& e);
  int sRecordsEcho();
  int sRecordsErase();
  int sRecordsConfirmed();
  int sRecordsNext();
  int sRecordsEnd();
  int sendFirstRecord();
  int stepFetch(const KomEvent& e);
  int stepBinary(const KomEvent& e);
  int binaryLoader(const KomEvent& e);
  int binaryChooseCommand();
  int binaryCommandEcho();
  int binaryFirstBlock();
  int sendNextBlock(int noData);
  int binaryHeaderAck();
  int binaryPieceDone(const KomEvent& e);
  void sendPiece();
  void blockSent();
  int binaryBlockAck();
  int binaryLastAck();
  bool ackPairAt(std::size_t pos) const;
  int stepCommand(const KomEvent& e);
  int stepTelegram(const KomEvent& e);
  int telegramPoll(const KomEvent& e);
  int telegramNak();
  int stepPresence(const KomEvent& e);
  void sendPoll();
  int stepPanel(const KomEvent& e);

  KomLine& line_;
  platform::msg::MessageWindow window_;
  TransferProgress noProgress_;
  TransferProgress* progress_ = &noProgress_;
  KomTrace trace_;
  std::function<void()> panelTimeout_;
  std::string settingsPath_;
  int languageOffset_ = 0;

  std::recursive_mutex receiveLock_;
  std::recursive_mutex stepLock_;
  bool inReceive_ = false;
  platform::msg::LParam droppedData_ = 0;  // a data message re-entered while the handler ran

  // The running transfer.
  Step step_ = nullptr;
  int state_ = 0;
  Hwnd target_ = Hwnd::Null;
  UINT message_ = 0;
  Hwnd previous_ = Hwnd::Null;
  platform::msg::TimerId timerId_ = 0;
  std::uint32_t timeoutMs_;

  // Reply accumulator and forwarding.
  std::string reply_;
  int appendMode_ = 0;  // 0 next chunk starts a reply, 1 appends, -1 after a receive error
  ForwardBuffer forward_;
  // Of the running transfer: "!!" (fresh) or "!+" (appended) and the reply
  // so far for every received chunk, "!e!" for an empty one.
  std::string receiveTrace_;
  std::string charTrace_;  // "%" and the reply, per reply of a monitor command

  // What is being sent.
  std::string command_;  // with its CR, sent one character per reply
  std::size_t sendIndex_ = 0;
  std::string command2_;  // the bare command or the load command of a binary send
  std::string* result_ = nullptr;
  int counter_ = 0;
  int limit_ = 0;
  TelegramKind telegramKind_ = TelegramKind::ReplyExpected;
  std::string telegram_;
  char station_ = kStationChar0;
  UINT panelEnd_ = 0;

  // S-record and binary sends.
  RecordSource records_;
  std::string binary_;  // the whole binary file
  std::string block_;
  std::size_t pieceOffset_ = 0;
  std::uint32_t startAddress_ = 0;
  std::uint32_t address_ = 0;
  std::size_t filePos_ = 0;
  std::size_t remaining_ = 0;
  bool flash_ = false;
  bool firstPartPending_ = false;  // the first 64 KB were skipped and go last
  std::string ackPair_;
  std::string load_;  // "lb <start>", or "go 210000 " behind the loader

  int version_ = -1;

  static constexpr char kStationChar0 = '@';
};

}  // namespace kvxtty
