// Monitor start, monitor commands, telegrams and the panel mode.
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/text/Text.h"

namespace kvxtty {

namespace {
constexpr char kCr[] = "\r";

// 500 plus the number behind the "." of "Version 5.", else the loader version.
int versionOf(const std::string& reply) {
  const std::size_t p = reply.find("Version 5.");
  if (p == std::string::npos) return kLoaderVersion;
  // Finds the dot inside "Version 5.", so "Version 5.12" gives 512.
  const std::size_t dot = reply.find('.', p);
  return 500 + static_cast<int>(platform::text::toLong(std::string_view(reply).substr(dot + 1)));
}
}  // namespace

int CKvxTtyKom::StartMonitor(Hwnd target, UINT message) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  begin(target, message, &CKvxTtyKom::stepMonitor);
  // Nothing is sent yet: the first event decides, a time-out meaning a quiet line and a reply a
  // talking one. version_ is reset so that a failed start leaves no old version behind, and
  // SendBinaryFile refuses to run until a start succeeds.
  timeoutMs_ = kMonitorQuietMs;
  version_ = -1;
  limit_ = kSwitchRetries;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kTimeout;
  }
  return KomResult::kOk;
}

int CKvxTtyKom::stepMonitor(const KomEvent& e) {
  // State 0 listens, 1 polls with ENQ, 2 has sent the switch telegram, 3 has sent a CR, and 4 asks
  // for the version with "vk". States 2 and 3 can fall back to 0 when a long reply holds no
  // prompt.
  switch (state_) {
    case 0:
      return monitorQuiet(e);
    case 1:
      return monitorEnq(e);
    case 2:
      return monitorSwitch(e);
    case 3:
      return monitorActive(e);
    default:
      return monitorVersion(e);
  }
}

// Nothing sent yet: a quiet line gets a CR (an active monitor answers with
// its prompt); a talking line gets ENQ polls until it is quiet.
int CKvxTtyKom::monitorQuiet(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) {
    sendText(kCr);
    timeoutMs_ = kMonitorPromptMs;
    state_ = 3;
  } else if (e.kind == KomEventKind::Reply) {
    sendText(std::string(1, kEnq));
    counter_ = 1;
    state_ = 1;
  }
  return 1;
}

int CKvxTtyKom::monitorEnq(const KomEvent& e) {
  if (e.kind == KomEventKind::ReceiveError) return finish(KomResult::kUnexpected);
  // Here the time-out is the wanted result: the line has gone quiet and the switch telegram can be
  // sent.
  if (e.kind == KomEventKind::Timeout) {
    timeoutMs_ = kMonitorAnswerMs;
    sendSwitchTelegram();
    state_ = 2;
    return 1;
  }
  if (e.kind != KomEventKind::Reply || reply_.size() < kQuietLineChars) return 1;
  // counter_ already includes the poll sent by monitorQuiet. A line that keeps talking past the
  // limit ends the start.
  if (counter_ > kMaxEnqPolls) return finish(KomResult::kTimeout);
  sendText(std::string(1, kEnq));
  ++counter_;
  return 1;
}

int CKvxTtyKom::monitorSwitch(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) {
    // With limit_ at 2, two time-outs repeat the telegram and the third ends the start. limit_ is
    // not refilled on the way back to state 0, so all rounds of one start share these repeats.
    if (limit_-- <= 0) return finish(KomResult::kTimeout);
    sendSwitchTelegram();
    return 1;
  }
  if (e.kind != KomEventKind::Reply) return 1;
  if (replyHas(kPrompt)) {
    timeoutMs_ = kMonitorAnswerMs;
    startCommand("vk");
    state_ = 4;
  } else if (reply_.size() >= kLongReplyChars) {
    state_ = 0;
  }
  return 1;
}

int CKvxTtyKom::monitorActive(const KomEvent& e) {
  // No prompt came after the CR, so the monitor is not taken as active and has to be switched on.
  if (e.kind == KomEventKind::Timeout) {
    timeoutMs_ = kMonitorAnswerMs;
    sendSwitchTelegram();
    state_ = 2;
    return 1;
  }
  if (e.kind != KomEventKind::Reply) return 1;
  if (replyHas(kPrompt)) {
    timeoutMs_ = kMonitorAnswerMs;
    startCommand("vk");
    state_ = 4;
  } else if (reply_.size() < kLongReplyChars) {
    timeoutMs_ = kMonitorAnswerMs;
  } else {
    // Too much text without a prompt: start over, this time with the resync time as the measure of
    // a quiet line.
    state_ = 0;
    timeoutMs_ = kMonitorResyncMs;
  }
  return 1;
}

int CKvxTtyKom::monitorVersion(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) return finish(KomResult::kTimeout);
  if (e.kind != KomEventKind::Reply) return 1;
  // The prompt counts only once "vk" and its CR are out.
  if (charsRemain()) {
    sendNextChar();
    return 1;
  }
  if (replyHas(kPrompt)) {
    // Stored before finish, so the version is in place when the completion is posted.
    version_ = versionOf(reply_);
    return finish(KomResult::kOk, version_);
  }
  return reply_.size() <= kLongReplyChars ? 1 : finish(KomResult::kUnexpected);
}

int CKvxTtyKom::RunMonitorCommand(const std::string& command, std::string* result, Hwnd target,
                                  UINT message) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  begin(target, message, &CKvxTtyKom::stepCommand);
  // The caller's string must outlive the transfer: it is written only when the command succeeds,
  // and stays untouched on a time-out or an unexpected reply.
  result_ = result;
  command2_ = command;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kNoTimer;
  }
  startCommand(command);
  return KomResult::kOk;
}

// A "go" command is done with its echo (the program it starts answers no
// more); any other with the prompt behind the echo's first characters.
int CKvxTtyKom::stepCommand(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) {
    trace(kTracePort, commandTrace(platform::text::format("-99 %u", timeoutMs_)));
    return finish(KomResult::kTimeout);
  }
  if (e.kind == KomEventKind::Reply) {
    appendTrace(charTrace_, "%");
    appendTrace(charTrace_, reply_);
  }
  // Unlike the other steps, this one sends the next character on a receive error too, not just on
  // a reply.
  if (charsRemain()) {
    sendNextChar();
    return 1;
  }
  if (e.kind != KomEventKind::Reply) return 1;
  const bool isGo = command2_.find("go") != std::string::npos;
  if (isGo ? replyHas(command_) : replyHas(kPrompt, 2)) {
    if (result_ != nullptr) *result_ = reply_;
    if (!isGo) trace(kTracePort, commandTrace("ok"));
    return finish(KomResult::kOk);
  }
  // Bounds the wait for a prompt: a reply that reaches kLongReplyChars without one ends the
  // command.
  return reply_.size() < kLongReplyChars ? 1 : finish(KomResult::kUnexpected);
}

std::string CKvxTtyKom::commandTrace(const std::string& head) const {
  return head + "%l%" + charTrace_ + "%s%" + command2_ + "xx" + std::to_string(sendIndex_) + "##" +
         receiveTrace_;
}

int CKvxTtyKom::SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message,
                             int station, TelegramKind kind, int attempts) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  begin(target, message,
        kind == TelegramKind::PresencePoll ? &CKvxTtyKom::stepPresence : &CKvxTtyKom::stepTelegram);
  // Only the idle default is replaced; a time set by the caller through SetTimeout stays.
  if (timeoutMs_ == kIdleTimeoutMs) timeoutMs_ = kTelegramTimeoutMs;
  result_ = result;
  telegram_ = text;
  telegramKind_ = kind;
  station_ = static_cast<char>(kStationBase + station);
  limit_ = attempts;
  // sendPoll counts itself, so the poll sent below makes this 1.
  counter_ = 0;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kNoTimer;
  }
  sendPoll();
  state_ = 1;
  return KomResult::kOk;
}

void CKvxTtyKom::sendPoll() {
  ++counter_;
  sendText(std::string{kEnq, station_});
}

int CKvxTtyKom::stepTelegram(const KomEvent& e) {
  // State 1 polls the station, 2 awaits ACK and a framed reply, 21 just the ACK, and 3 the rest of
  // a refusal.
  if (state_ == 1) return telegramPoll(e);
  if (e.kind == KomEventKind::Timeout) return finish(KomResult::kTimeout);
  if (e.kind != KomEventKind::Reply) return 1;
  if (state_ == 3) return telegramNak();
  const bool ack = replyHas(std::string(1, kAck));
  if (!ack) return telegramNak();
  const std::size_t etx = reply_.find(kEtx);
  // The frame is complete with the two checksum characters behind ETX. For ACK, STX, "ok", ETX the
  // ETX is at index 4, so 7 bytes are needed.
  if (state_ == 2 && (etx == std::string::npos || reply_.size() < etx + 3)) return 1;
  if (result_ != nullptr) *result_ = reply_;
  return finish(KomResult::kOk);
}

int CKvxTtyKom::telegramPoll(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) {
    // With three attempts and a silent station, three polls go out and the third time-out ends the
    // transfer.
    if (counter_ >= limit_) return finish(KomResult::kTimeout);
    sendPoll();
    return 1;
  }
  if (e.kind != KomEventKind::Reply) return 1;
  if (replyHas(std::string(1, kAck))) {
    sendText(Frame(telegram_));
    state_ = telegramKind_ == TelegramKind::ReplyExpected ? 2 : 21;
    return 1;
  }
  // Replies without an ACK use up the same counter but send no new poll; with a limit of 3, the
  // third of them ends the transfer.
  return counter_++ < limit_ ? 1 : finish(KomResult::kUnexpected);
}

// A refusal carries a four-digit reason behind the NAK; until it is complete
// the engine waits for the rest.
int CKvxTtyKom::telegramNak() {
  const std::size_t nak = reply_.find(kNak);
  if (nak == std::string::npos)
    return state_ == 3 ? finish(KomResult::kUnexpected) : finish(KomResult::kTimeout);
  // The NAK and its four digits make five bytes.
  if (reply_.size() - nak < 5) {
    state_ = 3;
    return 1;
  }
  if (result_ != nullptr) *result_ = reply_;
  // A refusal also completes with kOk, so the caller has to look into the result text to tell it
  // from an answer.
  return finish(KomResult::kOk);
}

int CKvxTtyKom::stepPresence(const KomEvent& e) {
  if (e.kind == KomEventKind::Reply && replyHas(std::string(1, kAck))) return finish(KomResult::kOk);
  if (e.kind != KomEventKind::Reply && e.kind != KomEventKind::Timeout) return 1;
  // A wrong reply and a time-out both cost one attempt and lead to a new poll; no telegram follows
  // the ACK.
  if (counter_ >= limit_) return finish(KomResult::kTimeout);
  sendPoll();
  return 1;
}

int CKvxTtyKom::StartPanelMode(Hwnd panel) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  begin(panel, 0, &CKvxTtyKom::stepPanel);
  previous_ = panel;  // every chunk goes to the panel dialog
  panelEnd_ = 0;
  timeoutMs_ = kPanelTimeoutMs;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kTimeout;
  }
  // ENQ, station and telegram go out in one write, without awaiting the ACK in between as
  // telegramPoll does.
  sendText(std::string{kEnq, kStationChar0} + Frame("b3"));
  return KomResult::kOk;
}

void CKvxTtyKom::SetPanelEnd(UINT message) {
  // Has no effect unless the panel mode is running; passing 0 withdraws an end that has not been
  // carried out yet.
  if (step_ == &CKvxTtyKom::stepPanel) panelEnd_ = message;
}

int CKvxTtyKom::stepPanel(const KomEvent& e) {
  // Checked before the event kind, so a time-out can end the mode as well, and the time-out
  // handler is then not called.
  if (panelEnd_ != 0) {
    platform::msg::PostMessage(target_, panelEnd_, 0, 0);
    previous_ = Hwnd::Null;  // the panel is not the terminal's receive window afterwards
    return 0;
  }
  if (e.kind == KomEventKind::Timeout && panelTimeout_) panelTimeout_();
  return 1;
}

}  // namespace kvxtty
