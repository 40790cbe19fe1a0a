// The request queue on a window and transport of its own, without a link:
// what Start, Stop and Halt leave running, and the receive and send sides as
// the transport's capacities bound them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "iflib/contract/ProtoRequest.h"
#include "iflib/contract/ProtoResult.h"
#include "link/core/CTransport.h"
#include "link/core/LinkConstants.h"
#include "link/core/RequestQueue.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/Messages.h"

namespace ctrllink::testing {
namespace {

// Completion message of every request in these tests; target_ records it, and only() filters the
// recording down to it.
constexpr std::uint32_t kRequestDone = 0x520;

// Small capacities, so that the bounds show with a few bytes.
class SmallTransport : public CTransport {
 public:
  int Open(platform::msg::Hwnd, platform::msg::Hwnd) override { return 0; }
  int Close() override { return 1; }
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd, int) override { return platform::msg::Hwnd::Null; }
  int SetBaudRate(std::uint32_t) override { return 1; }
  platform::msg::UINT GetDataMessage() const override { return WM_SERIAL_DATA; }
  platform::msg::UINT GetWriteMessage() const override { return WM_SERIAL_WRITTEN; }
  // Eight bytes is the bound the overflow case runs into: of ten bytes delivered, the result
  // counts 8.
  std::uint32_t GetReceiveCapacity() const override { return 8; }
  // Four bytes may be sent at once; five are refused.
  std::uint32_t GetSendCapacity() const override { return 4; }
  std::uint32_t GetReceiveUnit() const override { return 1; }
  // A single attempt, so the non-zero code of an overflow is posted at once instead of the request
  // being run again.
  std::uint32_t GetFirstRequestAttempts() const override { return 1; }
  int GetConnectText() const override { return LinkText::kSerialConnect; }
  int GetDisconnectText() const override { return LinkText::kSerialDisconnect; }
  int GetEndByteMode() const override { return 0; }
  // Copies the bytes, because the step's own string is gone when the step returns. The 0 is also
  // what the step is expected to report for a send that fits.
  int Write(const std::uint8_t* data, std::uint32_t length) override {
    written.emplace_back(reinterpret_cast<const char*>(data), length);
    return 0;
  }
  // Nothing is fetched from here: the tests hand the received bytes straight to OnReceived of the
  // queue.
  bool TakeReceived(platform::msg::WParam, std::vector<std::uint8_t>&) override { return false; }
  std::vector<std::string> written;
};

// Buffer byte 0: how many bytes to await; reports the count received, with
// 108 when the receive ended by an overflow or an error.
int countStep(void* host, const iflib::ProtoHostServices* s, int event) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  if (event == iflib::ProtoEvent::kStart) {
    // Waits for a count only, so the end byte is 0. The step returns unfinished and is called a
    // second time when the receive ends.
    s->ExpectReceive(host, buffer[0], 0, iflib::ProtoReceive::kClearAndArm);
    return 5;
  }
  // Overflow and receive error arrive as the same event and are told apart only by the count: 8
  // when the buffer was full, 2 when an error followed two bytes.
  const int code = event == iflib::ProtoEvent::kOverflow ? iflib::ProtoResult::kOverflow : 0;
  s->SetResult(host, code, s->GetReceivedCount(host));
  return iflib::kProtoFinished;
}

// Sends as many bytes as buffer byte 0 says; reports SendBytes' answer.
int sendFirstByteCountStep(void* host, const iflib::ProtoHostServices* s, int) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  const std::string bytes(buffer[0], 's');
  // The answer of SendBytes goes out as the result code and so becomes wParam of the completion: 0
  // for four bytes, 1 for five.
  s->SetResult(host, s->SendBytes(host, reinterpret_cast<const std::uint8_t*>(bytes.data()), buffer[0]), 0);
  return iflib::kProtoFinished;
}

class RequestQueueTest : public ::testing::Test {
 protected:
  RequestQueueTest() {
    ensureCoreApp();
    // The log is shared by all tests of the program, so each one starts with an empty text to
    // compare against.
    fakeLog().clear();
  }
  ~RequestQueueTest() override {
    // Members are destroyed in reverse order, window_ and transport_ before queue_. Stopping here
    // makes the queue let go of them while both still exist.
    queue_.Stop();
    pump(2);
  }

  // Builds a one-shot request whose single buffer byte is the step's parameter and whose result is
  // posted to target_.
  OwnedRequest stepRequest(iflib::ProtoStepFunction step, std::uint8_t byte0) {
    OwnedRequest r;
    r.buffer = {byte0};
    r.rq.step = step;
    r.rq.kind = iflib::ProtoKind::kOneShot;
    r.rq.timeoutMs = 50;
    r.rq.targetWindow = static_cast<std::uintptr_t>(target_.hwnd());
    r.rq.completionMessage = kRequestDone;
    return r;
  }
  // Starts the queue and runs `request` at once.
  void runNow(OwnedRequest request) {
    // A failed assertion leaves only this helper, not the calling test. Starting again also
    // empties the queue, so an earlier request must have finished by then.
    ASSERT_EQ(queue_.Start(window_, transport_), 0);
    queue_.QueueRequest(std::move(request));
    // One idle interval is enough for the idle timer to fire and start the request.
    clock_.advance(kIdleIntervalMs);
  }

  // Declared first because window_ and target_ keep its address and must be gone before it is.
  platform::msg::ManualClock clock_{0};
  RequestQueue queue_;
  platform::msg::MessageWindow window_{
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
        // The queue has no message loop of its own: it moves on only when its window passes on the
        // timers and the start-next message.
        if (m == platform::msg::WM_TIMER) queue_.OnTimer(w);
        if (m == WM_LINK_START_NEXT) queue_.StartNextRequest();
        return platform::msg::LResult{0};
      },
      &clock_};
  SmallTransport transport_;
  Recorder target_{&clock_};
};

TEST_F(RequestQueueTest, RunsOnTheTimersOfItsWindowAndStopsWithThem) {
  runNow(fakeRequest('a', 0, iflib::ProtoKind::kOneShot, target_.hwnd(), kRequestDone));
  clock_.advance(50);
  EXPECT_EQ(fakeLog(), "a");
  // Message, wParam and lParam: code 0 and value 0.
  EXPECT_EQ(target_.only(kRequestDone), (std::vector<Received>{{kRequestDone, 0, 0}}));

  queue_.QueueRequest(fakeRequest('c', 0, iflib::ProtoKind::kCyclic, target_.hwnd(), kRequestDone));
  clock_.advance(kIdleIntervalMs + 10);  // 'c' runs and waits for its timer
  queue_.Stop();
  EXPECT_EQ(queue_.QueuedCount(), 0u);
  clock_.advance(1000);  // neither the idle nor the request timer is left
  EXPECT_EQ(fakeLog(), "ac");
  // Still the completion of 'a' alone: stopping drops 'c' without posting anything for it.
  EXPECT_EQ(target_.only(kRequestDone).size(), 1u);
}

TEST_F(RequestQueueTest, AHaltedQueueStartsNothingUntilItIsStartedAgain) {
  ASSERT_EQ(queue_.Start(window_, transport_), 0);
  queue_.Halt();
  EXPECT_TRUE(queue_.IsHalted());
  queue_.QueueRequest(fakeRequest('h', 0, iflib::ProtoKind::kOneShot, target_.hwnd(), kRequestDone));
  // Both ways to start a request are tried, the direct call here and the timers in the next step.
  queue_.StartNextRequest();
  clock_.advance(500);
  EXPECT_EQ(fakeLog(), "");

  ASSERT_EQ(queue_.Start(window_, transport_), 0);
  EXPECT_FALSE(queue_.IsHalted());
  EXPECT_EQ(queue_.QueuedCount(), 0u);  // what was queued while halted is gone
  // The request has to be queued anew, and a single "h" in the log shows that the first one never
  // ran.
  queue_.QueueRequest(fakeRequest('h', 0, iflib::ProtoKind::kOneShot, target_.hwnd(), kRequestDone));
  clock_.advance(kIdleIntervalMs + 50);
  EXPECT_EQ(fakeLog(), "h");
}

TEST_F(RequestQueueTest, TimersOfOtherOwnersAreNotTheQueues) {
  ASSERT_EQ(queue_.Start(window_, transport_), 0);
  // 0 and the number after kLastTimerId lie outside the queue's range. kFirstTimerId lies inside
  // it, yet is refused too once the queue has stopped.
  EXPECT_FALSE(queue_.OnTimer(0));
  EXPECT_FALSE(queue_.OnTimer(kLastTimerId + 1));
  queue_.Stop();
  EXPECT_FALSE(queue_.OnTimer(kFirstTimerId));
}

// One receive: the count to await, the chunks delivered, whether an error follows them, and the
// code and count the completion must carry.
struct ReceiveCase {
  const char* name;
  std::uint8_t awaited;
  std::vector<std::string> chunks;
  bool errorAfter;
  std::uint32_t code;
  std::intptr_t count;
};

TEST_F(RequestQueueTest, ReceiveEndsAtTheCountAtTheCapacityOrAtAnError) {
  // The first case awaits 4: "ab" leaves it waiting, "cdef" brings the count to 6, and all 6 are
  // reported, not just the 4 awaited. In the second, 12 can never be reached with room for 8.
  const ReceiveCase cases[] = {
      {"count reached over two chunks", 4, {"ab", "cdef"}, false, 0, 6},
      {"beyond the receive capacity", 12, {"abcdefghij"}, false, iflib::ProtoResult::kOverflow, 8},
      {"receive error while armed", 4, {"ab"}, true, iflib::ProtoResult::kOverflow, 2},
  };
  for (const ReceiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder outlives the loop pass, so completions of the previous case would otherwise be
    // compared again.
    target_.messages.clear();
    runNow(stepRequest(&countStep, c.awaited));
    for (const std::string& chunk : c.chunks) queue_.OnReceived({chunk.begin(), chunk.end()}, false);
    if (c.errorAfter) queue_.OnReceived({}, true);
    pump();
    EXPECT_EQ(target_.only(kRequestDone), (std::vector<Received>{{kRequestDone, c.code, c.count}}));
    queue_.Stop();
  }
}

TEST_F(RequestQueueTest, BytesOutsideARunningReceiveWakeNoStep) {
  runNow(stepRequest(&countStep, 4));
  // These four bytes finish the request. Whatever comes later finds no receive armed, and a step
  // woken by it would show as a new completion.
  queue_.OnReceived({'a', 'b', 'c', 'd'}, false);
  pump();
  target_.messages.clear();
  queue_.OnReceived({'e'}, false);
  queue_.OnReceived({}, true);
  pump();
  EXPECT_TRUE(target_.messages.empty());
}

TEST_F(RequestQueueTest, SendBytesWritesThroughTheTransportWithinItsSendCapacity) {
  runNow(stepRequest(&sendFirstByteCountStep, 4));
  runNow(stepRequest(&sendFirstByteCountStep, 5));
  pump();
  EXPECT_EQ(target_.only(kRequestDone), (std::vector<Received>{{kRequestDone, 0, 0}, {kRequestDone, 1, 0}}));
  // Only the four bytes reached the transport: the send of five is refused whole, not cut to the
  // capacity.
  EXPECT_EQ(transport_.written, std::vector<std::string>{"ssss"});
}

}  // namespace
}  // namespace ctrllink::testing
