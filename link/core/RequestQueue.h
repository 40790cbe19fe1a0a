#pragma once
// The request queue of the link and the engine that runs it, with the host
// services that the interface library's step functions act through (the
// host handed to them is this queue). It runs on the link window of an open
// connection: its idle and request timers are that window's, and it writes
// through that connection's transport.
//
// Single requests go to the front, groups to the end; the queue is walked as
// a ring, so cyclic requests stay in place and run once per pass. A request
// ends with a completion message PostMessage(target, message, code, value).

#include <cstdint>
#include <list>
#include <vector>

#include "iflib/contract/ProtoHostServices.h"
#include "iflib/contract/ProtoRequest.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {

class CTransport;

// A request with the request buffer it owns.
struct OwnedRequest {
  iflib::ProtoRequest rq;
  std::vector<std::uint8_t> buffer;
};

class RequestQueue {
 public:
  using Hwnd = platform::msg::Hwnd;

  RequestQueue() = default;
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  // Runs on `window` and writes through `transport` (both must stay until
  // Stop): takes two timers of the window, sizes the receive and send
  // buffers for the transport and arms the idle timer. 0, or kNoTimer when
  // the window has no two timers free.
  int Start(platform::msg::MessageWindow& window, CTransport& transport);
  // Ends the run: timers, queue and receive state go, without completion
  // messages; after Halt, every request still owed one gets it first, with
  // the transport error.
  void Stop();
  // The connection's device went away: the timers go, and nothing starts or
  // steps any more until Stop.
  void Halt();
  bool IsHalted() const { return halted_; }
  // The completions that the queued and running requests are owed (those of
  // cancelled ones and of group members behind a failed one excepted); the
  // queue is empty afterwards.
  struct OwedCompletion {
    Hwnd target;
    std::uint32_t message;
  };
  std::vector<OwedCompletion> TakeOwed();

  void QueueRequest(OwnedRequest request);
  void QueueRequestGroup(std::vector<OwnedRequest> requests);
  int CancelRequest(Hwnd window, std::uint32_t message);
  int CancelRequestsOfWindow(Hwnd window);
  int CancelRequestGroup(Hwnd window, std::uint32_t message);
  void ClearQueue();
  std::size_t QueuedCount() const { return queue_.size(); }

  // A timer of the link window; false when it is none of the queue's.
  bool OnTimer(platform::msg::WParam id);
  // Bytes of one data message of the transport; `receiveError` when the
  // message reported an error.
  void OnReceived(const std::vector<std::uint8_t>& bytes, bool receiveError);
  // Frame records of the CAN transport: while a node is armed, its answers
  // (identifier 0x580 + node) are kept, the others dropped.
  void OnCanRecords(const std::vector<std::uint8_t>& records);
  // A status report of the CAN transport: true when it ended an armed
  // receive (the running request had event 1).
  bool OnCanStatus();
  // Data units of the Profibus transport: each is kept while there is room
  // for it; a record shorter than a unit is ignored.
  void OnProfibusUnits(const std::vector<std::uint8_t>& units);
  // An error report of a fieldbus transport: true when it ended an armed
  // receive (the running request had event 1).
  bool OnTransportError();
  void StartNextRequest();
  void RunStep();

  // For the terminal program's hand-over of the port: the bytes received so
  // far go, the next request counts as the first of the connection again,
  // and whether the running request runs `step`.
  void DropReceived();
  void ForgetFirstRequest() { firstRequestDone_ = false; }
  bool RunningStepIs(iflib::ProtoStepFunction step);
  // What the link's own step functions (the terminal hand-over) act on; they
  // get this queue as their host like every step and find it here.
  void SetLinkStepContext(void* context) { x_linkStepContext = context; }
  void* LinkStepContext() const { return x_linkStepContext; }

  // Host services table handed to every step function (host = this queue).
  static const iflib::ProtoHostServices& Services();

 private:
  struct QueuedRequest {
    iflib::ProtoRequest rq;
    std::vector<std::uint8_t> buffer;
    // As queued: a retry starts from here, not from where the failed run
    // left the record and its buffer.
    iflib::ProtoRequest initialRq;
    std::vector<std::uint8_t> initialBuffer;
  };
  using Queue = std::list<QueuedRequest>;

  void FinishRequest();
  void OnRequestTimeout();
  void RestartForRetry(QueuedRequest& entry);
  int AllocateTimerIds();
  void KillTimers();
  bool ReceiveArmed() const { return awaitedCount_ > 0 || endByte_ != 0 || nodeFilter_ != 0; }
  void DisarmReceive();
  QueuedRequest* Running();
  Queue::iterator Enqueue(Queue::iterator where, OwnedRequest request);

  // Host services.
  static int SvcStartRequestTimer(void* host);
  static void SvcStopRequestTimer(void* host);
  static iflib::ProtoReplyParser SvcGetReplyParser(void* host);
  static void SvcSetReplyParser(void* host, iflib::ProtoReplyParser parser);
  static void* SvcGetResultBuffer(void* host, std::uint32_t* size);
  static std::uint32_t SvcGetTelegram(void* host, std::uint8_t** buffer, std::uint32_t* offset);
  static std::uint8_t SvcGetFlags(void* host);
  static void SvcSetFlags(void* host, std::uint8_t flags);
  static void SvcSetTimeout(void* host, std::uint32_t ms);
  static std::uint8_t SvcGetKind(void* host);
  static std::uint8_t SvcGetStation(void* host);
  static std::uint8_t SvcGetReplyStation(void* host);
  static void SvcSetReplyStation(void* host, std::uint8_t station);
  static void SvcSetTelegram(void* host, std::uint32_t length, std::uint32_t offset);
  static iflib::ProtoBlockSupplier SvcGetBlockSupplier(void* host);
  static void SvcExpectReceive(void* host, std::uint32_t count, std::uint32_t end, int mode);
  static int SvcSendBytes(void* host, const std::uint8_t* data, std::uint32_t length);
  static void SvcSetResult(void* host, int code, std::uint32_t value);
  static std::uint32_t SvcGetReceivedCount(void* host);
  static std::uint32_t SvcCopyReceived(void* host, std::uint8_t* dest, std::uint32_t max, int clear);

  // The connection it runs on; null while stopped.
  platform::msg::MessageWindow* window_ = nullptr;
  CTransport* transport_ = nullptr;
  bool halted_ = false;
  void* x_linkStepContext = nullptr;

  // Queue and engine.
  Queue queue_;
  Queue::iterator position_ = queue_.end();  // end(): start again at the front
  int currentEvent_ = iflib::ProtoEvent::kIdle;
  std::uint32_t resultCode_ = 0;
  std::uint32_t resultValue_ = 0;
  std::uint32_t retryCount_ = 0;
  std::uint32_t retryLimit_ = 0;
  bool firstRequestDone_ = false;
  bool runAgain_ = false;
  bool starting_ = false;  // inside StartNextRequest
  std::uint32_t idleTimerId_ = 0;
  std::uint32_t requestTimerId_ = 0;

  // Receive and send.
  std::vector<std::uint8_t> received_;
  std::uint32_t receiveCapacity_ = 0;
  std::uint32_t awaitedCount_ = 0;
  std::uint8_t endByte_ = 0;
  std::uint8_t nodeFilter_ = 0;
  std::vector<std::uint8_t> transmit_;
};

}  // namespace ctrllink
