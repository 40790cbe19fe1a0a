#pragma once
// A host for library tests: implements the host services on one request
// the way the serial link does (receive buffer with end-byte and count
// completion, overflow as event 1, a periodic request timer), but with a
// manual clock and bytes delivered by the test or by a peer, so that step
// functions run event by event and deterministically.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "iflib/contract/ProtoHostServices.h"

namespace iflib::testing {

class ScriptedHost {
 public:
  // Called with every sent byte block; returns chunks that arrive later.
  using Peer = std::function<std::vector<std::string>(std::string_view sent)>;

  static constexpr std::size_t kReceiveCapacity = 20480;
  static constexpr std::size_t kTransmitCapacity = 16384;

  explicit ScriptedHost(ProtoRequest& request, Peer peer = {});

  static const ProtoHostServices& services();

  // Starts (or retries) the request: result and sent log cleared, event 3.
  void start();
  // Appends one chunk as a transport data message would.
  void deliver(std::string_view chunk);
  // The request timer fires (the manual clock jumps to its deadline).
  void fireTimer();
  // Starts the request and runs it until it finishes: pending chunks are
  // delivered in order, otherwise the timer fires. False when it stalls
  // (nothing pending, no timer) or exceeds maxEvents.
  bool run(int maxEvents = 100000);
  // Delivers pending chunks, then fires the timer, until finished.
  bool runToEnd(int maxEvents = 100000);

  bool finished() const { return finished_; }
  int lastState() const { return state_; }
  int resultCode() const { return resultCode_; }
  std::uint32_t resultValue() const { return resultValue_; }
  bool timerRunning() const { return timerRunning_; }
  std::uint32_t timerIntervalMs() const { return timerInterval_; }
  std::uint64_t nowMs() const { return now_; }
  // How often the timer was (re)started; a real-time driver re-arms on change.
  int timerStarts() const { return timerStarts_; }
  const std::vector<std::string>& sent() const { return sent_; }
  std::size_t receivedCount() const { return received_.size(); }
  std::deque<std::string>& pending() { return pending_; }
  void failSends(bool fail) { failSends_ = fail; }
  // Bytes per received unit: 1 as on the serial line; 13 for frame records
  // (CAN), where the count of ExpectReceive is in frames and its end value
  // names the node whose frames the transport passes.
  void setReceiveUnit(std::size_t bytes) { receiveUnit_ = bytes; }

 private:
  void runStep(int event);
  bool receiveArmed() const { return awaited_ > 0 || endByte_ != 0; }

  // Service implementations (host = this).
  static int startTimer(void* h);
  static void stopTimer(void* h);
  static ProtoReplyParser getReplyParser(void* h);
  static void setReplyParser(void* h, ProtoReplyParser p);
  static void* getResultBuffer(void* h, std::uint32_t* size);
  static std::uint32_t getTelegram(void* h, std::uint8_t** buffer, std::uint32_t* offset);
  static std::uint8_t getFlags(void* h);
  static void setFlags(void* h, std::uint8_t f);
  static void setTimeout(void* h, std::uint32_t ms);
  static std::uint8_t getKind(void* h);
  static std::uint8_t getStation(void* h);
  static std::uint8_t getReplyStation(void* h);
  static void setReplyStation(void* h, std::uint8_t s);
  static void setTelegram(void* h, std::uint32_t length, std::uint32_t offset);
  static ProtoBlockSupplier getBlockSupplier(void* h);
  static void expectReceive(void* h, std::uint32_t count, std::uint32_t end, int mode);
  static int sendBytes(void* h, const std::uint8_t* data, std::uint32_t length);
  static void setResult(void* h, int code, std::uint32_t value);
  static std::uint32_t getReceivedCount(void* h);
  static std::uint32_t copyReceived(void* h, std::uint8_t* dest, std::uint32_t max, int clear);

  ProtoRequest& rq_;
  Peer peer_;
  std::string received_;
  std::size_t awaited_ = 0;
  std::uint8_t endByte_ = 0;
  bool runAgain_ = false;
  int state_ = ProtoEvent::kIdle;
  bool finished_ = false;
  int resultCode_ = 0;
  std::uint32_t resultValue_ = 0;
  bool timerRunning_ = false;
  std::uint32_t timerInterval_ = 0;
  std::uint64_t now_ = 0;
  std::uint64_t deadline_ = 0;
  bool failSends_ = false;
  std::size_t receiveUnit_ = 1;
  int timerStarts_ = 0;
  std::vector<std::string> sent_;
  std::deque<std::string> pending_;
};

}  // namespace iflib::testing
