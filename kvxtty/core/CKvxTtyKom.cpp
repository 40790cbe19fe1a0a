/*
 * Runs one transfer at a time as a chain of steps driven by window messages. begin() takes over
 * the line's receive notification and sets the step; data, sent and timer messages become events
 * for callStep(), which ends the transfer on 0 or -1 and otherwise arms the timeout again.
 * endTransfer() gives the notification back. Meanwhile received bytes are also passed on to the
 * window that had it before.
 */
#include "kvxtty/core/CKvxTtyKom.h"

#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"

namespace kvxtty {

using platform::msg::LParam;
using platform::msg::WParam;

CKvxTtyKom::CKvxTtyKom(KomLine& line, platform::msg::Clock* clock)
    : line_(line),
      window_([this](UINT m, WParam w, LParam l) { return onMessage(m, w, l); }, clock),
      timeoutMs_(kIdleTimeoutMs) {}

// An open transfer is ended so that the line does not keep this object's window as its receiver.
CKvxTtyKom::~CKvxTtyKom() {
  if (step_ != nullptr) endTransfer();
}

void CKvxTtyKom::ForwardBuffer::append(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  // What the receiver has not collected yet stays; beyond the buffer nothing is forwarded.
  const std::size_t room = kReceiveBufferBytes - std::min(bytes_.size(), kReceiveBufferBytes);
  bytes_.append(bytes, 0, std::min(room, bytes.size()));
}

std::string CKvxTtyKom::ForwardBuffer::take() {
  std::lock_guard lock(mutex_);
  std::string out;
  out.swap(bytes_);
  return out;
}

platform::msg::LResult CKvxTtyKom::onMessage(UINT message, WParam w, LParam l) {
  if (message == WM_SERIAL_DATA) onSerialData(w, l);
  if (message == WM_SERIAL_SENT) {
    std::lock_guard lock(stepLock_);
    callStep({KomEventKind::TransmitDone, static_cast<long>(w)});
  }
  if (message == platform::msg::WM_TIMER) onTimer(w);
  return 0;
}

// A nested message loop inside a step may deliver the next data message
// while this one is still handled: it is dropped here, and one message is
// posted again afterwards so that its bytes are collected.
void CKvxTtyKom::onSerialData(WParam w, LParam l) {
  std::lock_guard lock(receiveLock_);
  if (inReceive_) {
    if (l != 0) droppedData_ = l;
    return;
  }
  inReceive_ = true;
  handleSerialData(w, l);
  inReceive_ = false;
  if (droppedData_ != 0) {
    window_.post(WM_SERIAL_DATA, 0, droppedData_);
    droppedData_ = 0;
  }
}

void CKvxTtyKom::handleSerialData(WParam w, LParam l) {
  if (!line_.IsOpen()) {
    trace(kTracePort, "Com Message overrun (ttykom)");
    dropTransfer();
    return;
  }
  if (l == 0) {
    // Only 0 starts a new reply, so bytes that follow an error are added to the old one.
    appendMode_ = -1;
    if (previous_ != Hwnd::Null) platform::msg::PostMessage(previous_, WM_SERIAL_DATA, w, 0);
    std::lock_guard lock(stepLock_);
    callStep({KomEventKind::ReceiveError, static_cast<long>(w)});
    return;
  }
  const std::string bytes = reinterpret_cast<ReceivedBytes*>(l)->take();
  if (bytes.empty()) {
    appendTrace(receiveTrace_, "!e!");
    return;
  }
  const bool fresh = appendMode_ == 0;
  if (fresh) {
    reply_.clear();
    appendMode_ = 1;
  }
  // The inner minimum keeps the subtraction from wrapping; bytes beyond kReplyMaxBytes are left
  // out of the reply but still forwarded.
  reply_.append(bytes, 0, std::min(bytes.size(), kReplyMaxBytes - std::min(reply_.size(), kReplyMaxBytes)));
  appendTrace(receiveTrace_, fresh ? "!!" : "!+");
  // The whole reply so far is traced, not just the new bytes: "ab" and then "c" give "!!ab!+abc".
  appendTrace(receiveTrace_, reply_);
  if (previous_ != Hwnd::Null) {
    forward_.append(bytes);
    // The bytes have already left the port's buffer, so the message points to forward_, from which
    // the window collects its copy.
    platform::msg::PostMessage(previous_, WM_SERIAL_DATA, 0, reinterpret_cast<LParam>(&forward_));
  }
  std::lock_guard lock(stepLock_);
  callStep({KomEventKind::Reply, 0});
}

void CKvxTtyKom::onTimer(WParam id) {
  if (id != timerId_ || step_ == nullptr) return;
  std::lock_guard lock(stepLock_);
  callStep({KomEventKind::Timeout, 0});
}

void CKvxTtyKom::callStep(const KomEvent& e) {
  if (step_ == nullptr) return;
  // Stopped here and armed anew below, so the timeout counts from the end of the last step.
  if (timerId_ != 0) window_.killTimer(timerId_);
  const int r = (this->*step_)(e);
  if (r == 0 || r == -1) {
    endTransfer();
    return;
  }
  // The step may have ended the transfer itself, leaving no step to time. Without a timer a silent
  // controller would hold the transfer forever, so it ends as timed out.
  if (step_ != nullptr && !armTimer()) {
    finish(KomResult::kTimeout);
    endTransfer();
  }
}

void CKvxTtyKom::begin(Hwnd target, UINT message, Step step) {
  if (step_ != nullptr) {
    // Must come before target_ and message_ change, so that the old transfer reports to its own
    // receiver.
    finish(KomResult::kTimeout);  // the transfer before gives way
    endTransfer();
  }
  target_ = target;
  message_ = message;
  step_ = step;
  state_ = 0;
  counter_ = 0;
  reply_.clear();
  appendMode_ = 0;
  command_.clear();
  sendIndex_ = 0;
  receiveTrace_.clear();
  charTrace_.clear();
  previous_ = line_.SetNotifyWindow(window_.hwnd(), NotifySlot::Receive);
  // Forwarding to the own window would post each reply back to itself without end.
  if (previous_ == window_.hwnd()) previous_ = Hwnd::Null;
}

void CKvxTtyKom::endTransfer() {
  line_.SetNotifyWindow(previous_, NotifySlot::Receive);
  line_.SetNotifyWindow(Hwnd::Null, NotifySlot::Transmit);
  line_.SetTransmitThreadRunning(false);
  block_.clear();
  dropTransfer();
}

// Ends the transfer without touching the port: also when the port went away
// under it (nothing is posted then).
void CKvxTtyKom::dropTransfer() {
  if (timerId_ != 0) window_.killTimer(timerId_);
  timerId_ = 0;
  step_ = nullptr;
  previous_ = Hwnd::Null;
  timeoutMs_ = kIdleTimeoutMs;
  records_.Close();
  binary_.clear();
  progress_->End();
}

bool CKvxTtyKom::armTimer() {
  // Tries ids from kFirstTimerId down to 1 until one can be set; 0 is left to mean no timer.
  for (platform::msg::TimerId id = kFirstTimerId; id >= 1; --id) {
    if (window_.setTimer(id, timeoutMs_)) {
      timerId_ = id;
      return true;
    }
  }
  timerId_ = 0;
  return false;
}

int CKvxTtyKom::finish(int code, long value) {
  platform::msg::PostMessage(target_, message_, static_cast<WParam>(static_cast<LParam>(code)), value);
  return code == KomResult::kOk ? 0 : -1;
}

void CKvxTtyKom::trace(std::uint32_t kind, const std::string& text) {
  if (trace_) trace_(kind, text);
}

// Keeps the end of what was appended: the newest replies tell most.
void CKvxTtyKom::appendTrace(std::string& trace, std::string_view piece) {
  if (piece.size() > kTraceMaxChars) piece = piece.substr(piece.size() - kTraceMaxChars);
  trace.append(piece);
  // Trimmed at the front: if the limit were 5, "abcd" plus "efg" would leave "cdefg".
  if (trace.size() > kTraceMaxChars) trace.erase(0, trace.size() - kTraceMaxChars);
}

void CKvxTtyKom::startCommand(const std::string& command) {
  command_ = command + "\r";
  sendIndex_ = 0;
  freshReply();
  // Only the first character goes out now; the rest needs further calls of sendNextChar(), one per
  // character, with the carriage return last.
  sendNextChar();
}

void CKvxTtyKom::sendNextChar() {
  if (!charsRemain()) return;
  const auto c = static_cast<std::uint8_t>(command_[sendIndex_++]);
  line_.Send(&c, 1);
}

void CKvxTtyKom::sendText(const std::string& bytes) {
  freshReply();
  line_.SendText(bytes);
}

// Switches the controller from its protocol into the firmware monitor.
void CKvxTtyKom::sendSwitchTelegram() { sendText(std::string{kEnq, kStationChar0} + Frame("qzr")); }

bool CKvxTtyKom::replyHas(std::string_view s, std::size_t from) const {
  // With the reply "ab>" a search for ">" succeeds from 2 and fails from 3.
  return from <= reply_.size() && reply_.find(s, from) != std::string::npos;
}

}  // namespace kvxtty
