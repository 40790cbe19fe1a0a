// Command 17: switching the line to the loader's baud rate and back. Each
// stage is a completion; the command's result is a text ("0" success, "8"
// monitor too old, "9" the monitor did not answer as expected, "c"/"o" and
// a code when the port could not be closed or opened, or a negated code).
#include <cstdio>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalScriptRunner.h"

namespace kvxtty {

namespace {

constexpr const char* kVersionCommand = "vk";

std::string switchCommand(std::uint32_t baud) { return JoinText({"sb ", std::to_string(baud)}); }

// The line without its quoted texts, so that a title never reads as a word.
std::string unquoted(const std::string& line) {
  std::string out;
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted)
      out += c;
  }
  return out;
}

}  // namespace

void TerminalScriptRunner::baudSwitch(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const std::string words = unquoted(line) + " ";
  const bool on = words.find(" on ") != std::string::npos;
  const bool off = words.find(" off ") != std::string::npos;
  if (!complete || on == off) {
    fail();
    return;
  }
  destination_ = Destination::None;
  const std::vector<int> slots = SlotNumbers(line, kHighestSlot);
  destinationSlot_ = slots.empty() ? -1 : slots.front();
  if (destinationSlot_ >= 0) {
    destination_ = Destination::Slot;
  } else if (!quoted.empty() && quoted.front().starts_with('@')) {
    destination_ = Destination::Window;
    destinationTitle_ = quoted.front().substr(1);
  }
  baudRetried_ = false;
  reply_.clear();
  if (on) {
    savedBaud_ = 0;
    if (engine_.MonitorVersion() < kBaudSwitchLowestVersion) return baudResult("8");
    if (engine_.BaudRate() == engine_.SendBinBaud()) return baudResult("0");
    engine_.SetTimeout(kBaudSwitchEngineTimeoutMs);
    const int code = engine_.RunMonitorCommand(switchCommand(engine_.SendBinBaud()), &reply_, hwnd(),
                                               ScriptMessage::kBaudSwitched);
    if (code != 0) baudResult(std::to_string(code));
    return;
  }
  if (savedBaud_ == 0) return baudResult("0");
  engine_.SetTimeout(kBaudSwitchEngineTimeoutMs);
  const int code =
      engine_.RunMonitorCommand(switchCommand(savedBaud_), &reply_, hwnd(), ScriptMessage::kBaudBack);
  if (code != 0) baudResult(std::to_string(code));
}

// The controller runs at the new rate now: the port follows.
void TerminalScriptRunner::baudSwitched(int /*code*/) {
  if (const int closed = engine_.ClosePort(); closed != 0)
    return baudResult(JoinText({"c", std::to_string(closed)}));
  baudSwitching_ = true;
  baudTimerExpired_ = false;
  timerRunning_ = window_->setTimer(kScriptTimerId, kBaudSwitchTimeoutMs);
  savedBaud_ = engine_.BaudRate();
  engine_.SetBaudRate(engine_.SendBinBaud());
  window_->post(ScriptMessage::kBaudReopen, 0, 0);
}

void TerminalScriptRunner::baudBack(int /*code*/) {
  if (const int closed = engine_.ClosePort(); closed != 0)
    return baudResult(JoinText({"c", std::to_string(closed)}));
  engine_.SetBaudRate(savedBaud_);
  savedBaud_ = 0;
  baudSwitching_ = true;
  baudTimerExpired_ = false;
  timerRunning_ = window_->setTimer(kScriptTimerId, kBaudSwitchTimeoutMs);
  window_->post(ScriptMessage::kBaudBackReopen, 0, 0);
}

// Tries to open the port again until it opens or the view timer expired.
void TerminalScriptRunner::baudReopen(UINT next) {
  const int code = engine_.ReopenPort();
  if (code != 0) {
    if (baudTimerExpired_) {
      baudSwitching_ = false;
      return baudResult(JoinText({"o", std::to_string(code)}));
    }
    window_->post(next, 0, 0);
    return;
  }
  baudSwitching_ = false;
  if (timerRunning_) window_->killTimer(kScriptTimerId);
  timerRunning_ = false;
  reply_.clear();
  if (const int started =
          engine_.RunMonitorCommand(kVersionCommand, &reply_, hwnd(), ScriptMessage::kBaudCheck);
      started != 0)
    baudChecked(started);
}

// A failed "vk" is tried once more after closing and opening the port.
void TerminalScriptRunner::baudChecked(int code) {
  if (code != 0 && !baudRetried_) {
    baudRetried_ = true;
    engine_.ClosePort();
    engine_.ReopenPort();
    reply_.clear();
    const int started =
        engine_.RunMonitorCommand(kVersionCommand, &reply_, hwnd(), ScriptMessage::kBaudCheck);
    if (started == 0) return;
    code = started;
  }
  if (code != 0) return baudResult(std::to_string(-code));
  baudResult(reply_.find(kMonitorVersionLine) != std::string::npos ? "0" : "9");
}

// A slot takes any result; otherwise only "0" goes on.
void TerminalScriptRunner::baudResult(const std::string& result) {
  sendResult(result);
  if (destination_ == Destination::Slot || result == "0") {
    goOn();
    return;
  }
  fail();
}

}  // namespace kvxtty
