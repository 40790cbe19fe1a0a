#pragma once
// Runs a terminal script one command at a time: each step takes the next
// line, runs its command and either goes on at once or starts a transfer
// whose completion posts the step message. Steps that go on at once run one
// after another in the pass of the step message until the pass has taken
// kScriptPassMs; then the step is posted, so the thread's other messages
// (the window, packets, timers) get their turn. Results go to
// ten slots ("#$0" to "#$9"; 0 to 8 emptied when a script starts, 9 kept),
// to files, or as packets to the caller and to windows by title.
//
// The runner is a message target on the thread that creates it; the engine
// posts its completions there. It reaches the line through ScriptEngine,
// other programs through ScriptPackets and the user through ScriptUi.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kvxtty/core/ScriptEngine.h"
#include "kvxtty/core/ScriptPackets.h"
#include "kvxtty/core/ScriptUi.h"
#include "kvxtty/core/TerminalScript.h"
#include "platform/copydata/CopyData.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"

namespace kvxtty {

class TerminalScriptRunner {
 public:
  using Hwnd = platform::msg::Hwnd;
  using UINT = platform::msg::UINT;

  TerminalScriptRunner(ScriptEngine& engine, ScriptUi& ui, ScriptPackets& packets,
                       platform::msg::Clock* clock = nullptr);
  ~TerminalScriptRunner();
  TerminalScriptRunner(const TerminalScriptRunner&) = delete;
  TerminalScriptRunner& operator=(const TerminalScriptRunner&) = delete;

  Hwnd hwnd() const { return window_->hwnd(); }

  // From the command line: the port of "/COM" and the station of
  // "/kvxadresse:" (decimal text).
  void SetCommandLine(std::string port, const std::string& station);
  void SetLanguageOffset(int offset) { languageOffset_ = offset; }
  // Whether the end of a script closes the main window (initially true).
  void SetCloseAtEnd(bool close) { closeAtEnd_ = close; }
  // (message, 0, 0) is posted to `window` when the running script ends.
  void SetNotify(Hwnd window, UINT message);

  // Reads and starts a script file; false when it cannot be read.
  bool LoadScript(const std::string& path);
  // Starts the lines of a script; `folder` stands for "%" ("" for none).
  void StartScript(const std::vector<std::string>& lines, std::string folder);
  bool Running() const { return running_; }

  // A packet to the terminal's own endpoint: S-records answering a request
  // of command 5 or 6, heard only from the process that was asked.
  void OnCopyData(const platform::copydata::Packet& packet);

  const std::string& Slot(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }

 private:
  enum class Destination { None, Slot, Window, SlotContinue, PresenceSlot };
  using Command = void (TerminalScriptRunner::*)(const std::string&);

  platform::msg::LResult onMessage(UINT message, platform::msg::WParam w, platform::msg::LParam l);
  void onTimer();
  void runPass(long error);
  void step(long error);
  void endScript();
  void goOn() { post(0); }
  void fail() { post(1); }
  void post(long error);
  void message(const std::string& text) const;
  void messageId(int id) const;
  std::string text(int id) const;
  void setSlot(int slot, std::string text);
  void setResultSlot(std::string text) { setSlot(selector_, std::move(text)); }
  std::string path(const std::string& name) const { return script_.ResolvePath(name); }

  // Commands (TerminalScriptCommands.cpp).
  void run(long number, const std::string& line);
  void openPort(const std::string& line);
  void closePort(const std::string& line);
  void startMonitor(const std::string& line);
  void sendBinary(const std::string& line);
  void sendRecordsToRam(const std::string& line);
  void sendRecordsToFlash(const std::string& line);
  void monitorCommand(const std::string& line);
  void fetch(const std::string& line);
  void sendText(const std::string& line);
  void checksum(const std::string& line);
  void convert(const std::string& line);
  void compare(const std::string& line);
  void setText(const std::string& line);
  void telegram(const std::string& line);
  void telegramNoReply(const std::string& line);
  void presence(const std::string& line);
  void baudSwitch(const std::string& line);
  void endKeepOpen(const std::string& line);
  void end(const std::string& line);
  void sendRecords(const std::string& source, const std::string& command, bool flash);
  void startTelegram(const std::string& line, TelegramKind kind);

  // Completions (TerminalScriptCompletions.cpp).
  void monitorStarted(int code);
  void binarySent(int code);
  void recordsSent(int code);
  void monitorCommandDone(int code);
  void fetched(int code);
  long deliverFetch();
  void telegramDone(int code);
  std::string evaluate(const std::string& command) const;

  // Baud-rate switch (TerminalScriptBaud.cpp).
  void baudSwitched(int code);
  void baudReopen(UINT next);
  void baudChecked(int code);
  void baudBack(int code);
  void baudResult(const std::string& result);
  void sendResult(const std::string& result);

  ScriptEngine& engine_;
  ScriptUi& ui_;
  ScriptPackets& packets_;
  platform::msg::Clock& clock_;
  std::unique_ptr<platform::msg::MessageWindow> window_;

  std::string commandLinePort_;
  int station_ = 0;
  int languageOffset_ = 0;
  bool closeAtEnd_ = true;
  Hwnd notifyWindow_ = Hwnd::Null;
  UINT notifyMessage_ = 0;

  TerminalScript script_;
  std::deque<std::string> lines_;  // element 0 is the line being run
  bool running_ = false;
  bool inPass_ = false;            // a pass of the step message is running
  std::deque<long> pendingSteps_;  // steps for the running pass, in order
  std::array<std::string, 10> slots_;
  int selector_ = -1;  // result slot of 4, 5, 6 and 8
  Destination destination_ = Destination::None;
  int destinationSlot_ = -1;
  std::string destinationTitle_;
  std::string reply_;
  std::string command_;  // the monitor command of 7, or "lo"/"lf ..." of a request

  // Command 8: where the fetched text goes.
  std::string fetchDestination_;
  int fetchSlot_ = -1;

  // Commands 5 and 6 with a window as source.
  bool recordsRequested_ = false;  // set by the first request, for the life of the runner
  pid_t supplier_ = 0;             // the process asked for S-records
  bool recordsFlash_ = false;
  bool timerRunning_ = false;

  // Command 17.
  bool baudSwitching_ = false;
  bool baudTimerExpired_ = false;
  bool baudRetried_ = false;
  std::uint32_t savedBaud_ = 0;  // 0: none saved
  std::uint32_t lastReopenError_ = 0;
};

}  // namespace kvxtty
