#include "link/core/CTerminalHandOver.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "link/core/RequestQueue.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/text/Text.h"
#include "records/CSRecordCodec.h"

namespace ctrllink {

namespace ProtoEvent = iflib::ProtoEvent;
using platform::text::format;

CTerminalHandOver::CTerminalHandOver(TerminalPort port) : port_(std::move(port)) {}

CTerminalHandOver::~CTerminalHandOver() { Abort(); }

int CTerminalHandOver::TerminalStep(void* host, const iflib::ProtoHostServices* services, int event) {
  auto* handOver = static_cast<CTerminalHandOver*>(static_cast<RequestQueue*>(host)->LinkStepContext());
  if (handOver == nullptr) {
    services->SetResult(host, LinkResult::kTerminalNotStarted, 0);
    return iflib::kProtoFinished;
  }
  return handOver->Step(host, *services, event);
}

int CTerminalHandOver::Step(void* host, const iflib::ProtoHostServices& s, int event) {
  if (event == ProtoEvent::kStart) {
    std::uint8_t* buffer = nullptr;
    const std::uint32_t length = s.GetTelegram(host, &buffer, nullptr);
    const std::string script = buffer != nullptr && length > 0
                                   ? std::string(reinterpret_cast<const char*>(buffer),
                                                 strnlen(reinterpret_cast<const char*>(buffer), length))
                                   : std::string();
    fetch_ = (s.GetFlags(host) & iflib::ProtoFlag::kReplyExpected) != 0;
    if (const int code = StartTerminalProgram(script, s.GetStation(host)); code != 0) {
      s.SetResult(host, code, 0);
      return iflib::kProtoFinished;
    }
    s.StartRequestTimer(host);
    return fetch_ ? TerminalState::kAwaitRecords : TerminalState::kAwaitResult;
  }
  if (event == ProtoEvent::kTimerExpired && phase_ == Phase::Reopening) return TryReopen(host, s);
  if (event == ProtoEvent::kTimerExpired && phase_ == Phase::Waiting) {
    s.StopRequestTimer(host);
    return Finish(host, s, LinkResult::kTerminalSilent, End::AtOnce);
  }
  if (event == TerminalState::kAwaitRecords && phase_ == Phase::Waiting) {
    if (records_) return TerminalState::kAwaitResult;
    s.StopRequestTimer(host);
    return Finish(host, s, ResultCode(result_));
  }
  if (event == TerminalState::kAwaitResult && phase_ == Phase::Waiting) {
    s.StopRequestTimer(host);
    int code = ResultCode(result_);
    if (code == 0 && fetch_ && records_) code = DecodeIntoResult(host, s);
    return Finish(host, s, code);
  }
  return event;
}

// The S-records go into the caller's buffer only when the decoding
// succeeded and the request was not cancelled meanwhile (its caller may
// have let the buffer go).
int CTerminalHandOver::DecodeIntoResult(void* host, const iflib::ProtoHostServices& s) {
  std::uint32_t room = 0;
  void* result = s.GetResultBuffer(host, &room);
  std::vector<std::uint8_t> decoded(room);
  std::size_t count = 0;
  if (CSRecordCodec().DecodeRecords(*records_, decoded.data(), count, decoded.size()) != 0)
    return LinkResult::kTerminalRecordsBad;
  if (s.GetKind(host) != iflib::ProtoKind::kCancelled && result != nullptr && count > 0)
    std::memcpy(result, decoded.data(), count);
  return 0;
}

int CTerminalHandOver::ResultCode(const std::optional<std::string>& text) {
  if (!text || text->empty()) return LinkResult::kTerminalNoResult;
  const std::string& t = *text;
  const std::size_t digitsAt = t[0] == '-' ? 1 : 0;
  if (digitsAt == t.size() || t.size() - digitsAt > 9) return LinkResult::kTerminalNoResult;
  for (std::size_t i = digitsAt; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return LinkResult::kTerminalNoResult;
  return static_cast<int>(std::strtol(t.c_str(), nullptr, 10));
}

int CTerminalHandOver::StartTerminalProgram(const std::string& scriptPath, std::uint8_t station) {
  Abort();
  port_.close();
  records_.reset();
  result_.reset();
  endpoint_ = std::make_unique<platform::copydata::CopyDataEndpoint>(
      [this](const platform::copydata::Packet& p) { OnCopyData(p); });
  const std::vector<std::string> arguments = {
      "/COM" + std::to_string(std::atoi(port_.comPort().c_str())),
      "/language:" + port_.languagePrefix(),
      "/file:" + scriptPath,
      "/script",
      "/window:hide",
      format("/handle:%lx", static_cast<unsigned long>(endpoint_->Handle())),
      format("/kvxadresse:%d", station)};
  if (!endpoint_->IsOpen() ||
      program_.start(kTerminalProgram, arguments) != platform::process::StartError::None) {
    endpoint_.reset();
    program_ = platform::process::Process();
    port_.forgetFirstRequest();
    const int reopened = port_.reopen();
    return reopened != 0 ? reopened : LinkResult::kTerminalNotStarted;
  }
  endpoint_->AcceptOnlyFrom(program_.processId());
  phase_ = Phase::Waiting;
  return 0;
}

void CTerminalHandOver::OnCopyData(const platform::copydata::Packet& packet) {
  if (phase_ != Phase::Waiting || !port_.terminalRequestRunning()) return;
  if ((packet.dwData & kTerminalPacketMask) != kTerminalPacketMark) return;
  if (!packet.bytes.empty()) {
    // The text as far as a terminating zero, as the program sends C texts.
    std::string text = packet.bytes.substr(0, packet.bytes.find('\0'));
    (text.starts_with('S') ? records_ : result_) = std::move(text);
  }
  port_.runStep();
}

void CTerminalHandOver::EndProgram(End end) {
  endpoint_.reset();  // nothing more is heard from this run
  // A program that has answered ends by itself and saves its settings as it
  // goes; it is ended by force only when it takes too long, so that it is
  // not cut off in the middle of writing a file.
  if (end == End::WhenDone && program_.isRunning()) program_.wait(kTerminalEndGraceMs);
  if (program_.isRunning()) program_.terminate();
  program_ = platform::process::Process();
}

void CTerminalHandOver::Abort() {
  EndProgram(End::AtOnce);
  phase_ = Phase::Idle;
}

// Ends the program and gives the port back to the link; the request ends
// with `code` once the port is open again.
int CTerminalHandOver::Finish(void* host, const iflib::ProtoHostServices& s, int code, End end) {
  EndProgram(end);
  port_.forgetFirstRequest();
  pendingCode_ = code;
  reopenAttempts_ = 0;
  return TryReopen(host, s);
}

// The port may still be held for a moment by the ending program: further
// attempts follow on the request timer.
int CTerminalHandOver::TryReopen(void* host, const iflib::ProtoHostServices& s) {
  const int opened = port_.reopen();
  ++reopenAttempts_;
  if (opened == 0 || reopenAttempts_ >= kTerminalReopenAttempts) {
    phase_ = Phase::Idle;
    s.SetResult(host, opened == 0 ? pendingCode_ : opened, 0);
    return iflib::kProtoFinished;
  }
  phase_ = Phase::Reopening;
  s.SetTimeout(host, kTerminalReopenIntervalMs);
  s.StartRequestTimer(host);
  return TerminalState::kReopening;
}

}  // namespace ctrllink
