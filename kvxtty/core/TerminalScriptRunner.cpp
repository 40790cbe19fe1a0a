/*
 * Holds a script as a queue of lines and drives it with step messages posted to its own window. A
 * step of 0 drops the line just finished and runs the next one, while any other value shows the
 * failed line and ends the script. While a pass is running, new steps join its queue instead of
 * the message queue, so both routes end in step(). Transfers finish as messages too, and onMessage
 * hands each to its completion method. The flag running_ gates them all, so a message that arrives
 * after endScript() has no effect, apart from the timer's own bookkeeping.
 */
#include "kvxtty/core/TerminalScriptRunner.h"

#include <cstdlib>
#include <utility>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalTexts.h"
#include "platform/msg/Messages.h"

namespace kvxtty {

using platform::msg::LParam;
using platform::msg::LResult;
using platform::msg::WParam;

TerminalScriptRunner::TerminalScriptRunner(ScriptEngine& engine, ScriptUi& ui, ScriptPackets& packets,
                                           platform::msg::Clock* clock)
    : engine_(engine),
      ui_(ui),
      packets_(packets),
      clock_(clock != nullptr ? *clock : platform::msg::defaultClock()),
      window_(std::make_unique<platform::msg::MessageWindow>(
          [this](UINT m, WParam w, LParam l) { return onMessage(m, w, l); }, clock)) {}

TerminalScriptRunner::~TerminalScriptRunner() = default;

void TerminalScriptRunner::SetCommandLine(std::string port, const std::string& station) {
  commandLinePort_ = std::move(port);
  // Text without leading digits gives station 0, and "12x" gives 12.
  station_ = std::atoi(station.c_str());
}

void TerminalScriptRunner::SetNotify(Hwnd window, UINT message) {
  notifyWindow_ = window;
  notifyMessage_ = message;
}

bool TerminalScriptRunner::LoadScript(const std::string& path) {
  TerminalScript script;
  if (!script.Load(path)) return false;
  StartScript(script.Lines(), script.Folder());
  return true;
}

void TerminalScriptRunner::StartScript(const std::vector<std::string>& lines, std::string folder) {
  // script_ keeps only the folder, for path(); the lines to run live in lines_.
  script_.SetText({}, std::move(folder));
  lines_.clear();
  // With lines "a" and "b" the queue is "0", "a", "b": the first step drops "0" and runs "a". An
  // empty script ends at that step.
  lines_.push_back("0");  // the placeholder the first step removes
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  for (int i = 0; i < kScriptKeptSlot; ++i) slots_[static_cast<std::size_t>(i)].clear();
  selector_ = -1;
  destination_ = Destination::None;
  pendingSteps_.clear();
  packets_.ScriptStarted();
  // Must be set before the first step is handled, since onMessage drops steps while no script
  // runs.
  running_ = true;
  ui_.SetBusy(true);
  goOn();
}

void TerminalScriptRunner::post(long error) {
  if (inPass_) {
    pendingSteps_.push_back(error);
    return;
  }
  window_->post(ScriptMessage::kStep, static_cast<WParam>(error), 0);
}

// The steps that go on at once, one after another, until the pass has run
// its time; the step left then is posted behind the thread's other messages.
void TerminalScriptRunner::runPass(long error) {
  pendingSteps_.push_back(error);
  if (inPass_) return;  // a step message handled inside a step (a message box's loop)
  inPass_ = true;
  const std::int64_t passEndMs = clock_.nowMs() + kScriptPassMs;
  bool first = true;
  // The first step runs whatever the clock says, so each pass moves the script on even if its time
  // is already over.
  while (running_ && !pendingSteps_.empty() && (first || clock_.nowMs() < passEndMs)) {
    first = false;
    const long next = pendingSteps_.front();
    pendingSteps_.pop_front();
    step(next);
  }
  // Cleared before the leftover steps are posted; otherwise post() would put them back into
  // pendingSteps_ instead of sending messages.
  inPass_ = false;
  // endScript() leaves this queue alone, so steps of an ended script are dropped here.
  if (!running_) pendingSteps_.clear();
  for (const long left : std::exchange(pendingSteps_, {})) post(left);
}

std::string TerminalScriptRunner::text(int id) const { return TerminalText(id + languageOffset_); }

void TerminalScriptRunner::message(const std::string& text) const { ui_.ShowMessage(text, kCaption); }

void TerminalScriptRunner::messageId(int id) const { message(text(id)); }

// A slot out of range is ignored, so setResultSlot() discards the text while selector_ is -1.
void TerminalScriptRunner::setSlot(int slot, std::string text) {
  if (slot >= 0 && slot < kScriptSlots) slots_[static_cast<std::size_t>(slot)] = std::move(text);
}

LResult TerminalScriptRunner::onMessage(UINT message, WParam w, LParam /*l*/) {
  // Completion codes may be negative; the signed cast turns the unsigned message parameter back
  // into, say, -1.
  const int code = static_cast<int>(static_cast<platform::msg::LParam>(w));
  if (message == platform::msg::WM_TIMER) {
    onTimer();
    return 0;
  }
  if (!running_) return 0;
  switch (message) {
    case ScriptMessage::kStep:
      runPass(static_cast<long>(w));
      break;
    case ScriptMessage::kMonitorStart:
      monitorStarted(code);
      break;
    case ScriptMessage::kBinarySend:
      binarySent(code);
      break;
    case ScriptMessage::kSRecordSend:
      recordsSent(code);
      break;
    case ScriptMessage::kMonitorCommand:
      monitorCommandDone(code);
      break;
    case ScriptMessage::kFetch:
      fetched(code);
      break;
    case ScriptMessage::kTelegram:
      telegramDone(code);
      break;
    case ScriptMessage::kBaudSwitched:
      baudSwitched(code);
      break;
    case ScriptMessage::kBaudReopen:
    case ScriptMessage::kBaudBackReopen:
      baudReopen(message);
      break;
    case ScriptMessage::kBaudCheck:
      baudChecked(code);
      break;
    case ScriptMessage::kBaudBack:
      baudBack(code);
      break;
    default:
      break;
  }
  return 0;
}

// The view timer: requested S-records that never came, or the time a
// switched port has to open again.
void TerminalScriptRunner::onTimer() {
  window_->killTimer(kScriptTimerId);
  timerRunning_ = false;
  // One timer serves both waits. During a baud switch its expiry only sets a flag and posts no
  // step.
  if (baudSwitching_) {
    baudTimerExpired_ = true;
    return;
  }
  if (running_ && recordsRequested_ && supplier_ != 0) {
    // With no supplier set, OnCopyData ignores an answer that comes after the time-out.
    supplier_ = 0;
    post(ScriptError::kRecordsTimeout);
  }
}

void TerminalScriptRunner::step(long error) {
  if (error != 0) {
    // The failed line is still at the front, because a line is removed only when the next step
    // begins.
    const std::string line = lines_.empty() ? std::string() : lines_.front();
    message(JoinText({text(TextId::kScriptError), "\n", line, "\n Error No : ", std::to_string(error)}));
    endScript();
    return;
  }
  if (!lines_.empty()) lines_.pop_front();
  if (lines_.empty()) {
    endScript();
    return;
  }
  // A copy, because a command that ends or restarts the script empties lines_ while it still uses
  // its line.
  const std::string line = lines_.front();
  packets_.Trace(TerminalPacket::kTraceScript, line);
  const std::optional<long> number = CommandNumber(line);
  run(number ? *number : -1, line);
}

void TerminalScriptRunner::endScript() {
  lines_.clear();
  running_ = false;
  supplier_ = 0;
  baudSwitching_ = false;
  if (timerRunning_) window_->killTimer(kScriptTimerId);
  timerRunning_ = false;
  if (notifyWindow_ != Hwnd::Null) {
    platform::msg::PostMessage(notifyWindow_, notifyMessage_, 0, 0);
    // The notification is good for one script; the next needs SetNotify again.
    notifyWindow_ = Hwnd::Null;
  }
  if (closeAtEnd_) ui_.CloseMainWindow();
  ui_.SetBusy(false);
}

void TerminalScriptRunner::OnCopyData(const platform::copydata::Packet& packet) {
  if (!running_ || supplier_ == 0 || packet.senderPid != supplier_) return;
  // Cleared before sending, so a second packet from the same process is not taken as another
  // answer.
  supplier_ = 0;
  if (timerRunning_) window_->killTimer(kScriptTimerId);
  timerRunning_ = false;
  // The text as far as a terminating zero, as C senders add one.
  const std::string records = packet.bytes.substr(0, packet.bytes.find('\0'));
  const int code = engine_.SendSRecordText(records, command_, hwnd(), ScriptMessage::kSRecordSend);
  // The transfer has started, and its kSRecordSend message carries the script on.
  if (code == 0) return;
  if (selector_ < 0) {
    fail();
    return;
  }
  // With a result slot a refused start does not end the script: code 5 is stored as "-5" and the
  // next line runs.
  setResultSlot(std::to_string(-code));
  goOn();
}

}  // namespace kvxtty
