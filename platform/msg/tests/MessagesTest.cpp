/*
 * Checks posting, sending and teardown of message targets, on one thread and across threads.
 * Targets on the test's thread handle posted messages only when a test pumps events, which lets
 * the tests look at the state before delivery. For a second thread, WorkerTarget runs an event
 * loop and hands its handle back through a promise. The teardown tests destroy a target from
 * outside, from its own handler and while a sender waits.
 */
#include <gtest/gtest.h>

#include <QEventLoop>

#include <atomic>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/msg/MessageWindow.h"
#include "platform/msg/Messages.h"
#include "platform/msg/tests/CoreApp.h"

using namespace platform::msg;

namespace {

// One handler call with the thread it ran on, so that tests can check order, values and thread
// together.
struct Received {
  UINT message;
  WParam wParam;
  LParam lParam;
  std::thread::id thread;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { msgtest::ensureCoreApp(); }
};

// A target on a thread of its own, running an event loop until it is told
// to stop with message kQuit.
class WorkerTarget {
 public:
  // Taken by the wrapper and not passed on, so a test's handler does not see this number.
  static constexpr UINT kQuit = WM_USER + 99;

  explicit WorkerTarget(MessageHandler handler) {
    std::promise<Hwnd> ready;
    thread_ = std::thread([this, handler = std::move(handler), &ready]() mutable {
      QEventLoop loop;
      // Created inside the thread, because a target belongs to the thread that constructs it.
      auto window = std::make_unique<MessageWindow>([&](UINT m, WParam w, LParam l) -> LResult {
        if (m == kQuit) {
          loop.quit();
          return 0;
        }
        return handler(m, w, l);
      });
      // Written before the promise is set, so the constructing thread can read it once get() has
      // returned.
      threadId_ = std::this_thread::get_id();
      ready.set_value(window->hwnd());
      loop.exec();
      // The loop has ended and no handler is running, so the target is deleted here at once, on
      // its own thread.
      window.reset();
    });
    // Blocks until the target exists, so messages can be sent as soon as the constructor returns.
    hwnd_ = ready.get_future().get();
  }
  ~WorkerTarget() {
    // Goes through the queue like other posts, so messages posted earlier are handled before the
    // loop stops. The join then keeps whatever the handler captured in use only while this object
    // lives.
    PostMessage(hwnd_, kQuit, 0, 0);
    thread_.join();
  }
  Hwnd hwnd() const { return hwnd_; }
  std::thread::id threadId() const { return threadId_; }

 private:
  std::thread thread_;
  std::thread::id threadId_;
  Hwnd hwnd_ = Hwnd::Null;
};

TEST_F(MessagesTest, PostFromAnotherThreadArrivesOnTheTargetThreadInOrder) {
  std::vector<Received> got;
  MessageWindow window([&](UINT m, WParam w, LParam l) -> LResult {
    got.push_back({m, w, l, std::this_thread::get_id()});
    return 0;
  });
  constexpr int kCount = 500;
  std::thread poster([hwnd = window.hwnd()] {
    // The index travels as wParam and its negative as lParam, so message 3 carries 3 and -3, and a
    // lost or reordered message shows up at its position.
    for (int i = 0; i < kCount; ++i) PostMessage(hwnd, WM_USER + 1, WParam(i), -LParam(i));
    // Native width both ways: a pointer-sized value and a negative one.
    PostMessage(hwnd, WM_USER + 2, std::numeric_limits<WParam>::max(), std::numeric_limits<LParam>::min());
  });
  poster.join();
  // The poster has finished, yet all 501 messages still wait because this thread has not pumped
  // events.
  EXPECT_TRUE(got.empty());  // nothing runs on the poster's thread
  ASSERT_TRUE(msgtest::pumpUntil([&] { return got.size() == kCount + 1; }));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(got[i].wParam, WParam(i));
    EXPECT_EQ(got[i].lParam, -LParam(i));
    EXPECT_EQ(got[i].thread, std::this_thread::get_id());
  }
  EXPECT_EQ(got.back().message, WM_USER + 2);
  EXPECT_EQ(got.back().wParam, std::numeric_limits<WParam>::max());
  EXPECT_EQ(got.back().lParam, std::numeric_limits<LParam>::min());
}

TEST_F(MessagesTest, SendMessageReturnsTheHandlersResultOnEitherThread) {
  // A plain variable is enough here because the local handler runs on this thread; the worker's
  // counterpart below is atomic.
  std::thread::id handledOn;
  MessageWindow local([&](UINT, WParam w, LParam l) -> LResult {
    handledOn = std::this_thread::get_id();
    return LResult(w) * l;
  });
  EXPECT_EQ(SendMessage(local.hwnd(), WM_USER, 6, 7), 42);  // direct, no event loop needed
  EXPECT_EQ(handledOn, std::this_thread::get_id());

  std::atomic<std::thread::id> workerHandledOn;
  WorkerTarget worker([&](UINT, WParam w, LParam l) -> LResult {
    workerHandledOn = std::this_thread::get_id();
    return LResult(w) - l;
  });
  // Subtraction also checks the argument order: 50 - 8 is 42, while swapped arguments would give
  // -42.
  EXPECT_EQ(SendMessage(worker.hwnd(), WM_USER, 50, 8), 42);
  EXPECT_EQ(workerHandledOn.load(), worker.threadId());
}

TEST_F(MessagesTest, MessagesToADestroyedTargetAreDropped) {
  int handled = 0;
  // Returns the raised count, so a handler that ran would answer at least 1 and could not be
  // mistaken for the 0 of a dead handle.
  auto window = std::make_unique<MessageWindow>([&](UINT, WParam, LParam) -> LResult { return ++handled; });
  const Hwnd hwnd = window->hwnd();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_TRUE(SetTimer(hwnd, 1, 10));
  // No handler is running, so the core is deleted at once and its queued message goes with it.
  window.reset();  // one message still queued

  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  EXPECT_FALSE(SetTimer(hwnd, 1, 10));
  EXPECT_FALSE(KillTimer(hwnd, 1));
  EXPECT_FALSE(PostMessage(Hwnd::Null, WM_USER, 0, 0));
  // Gives a message or timer that outlived the target the chance to run before the count is
  // checked.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(handled, 0);

  MessageWindow next([](UINT, WParam, LParam) -> LResult { return 0; });
  EXPECT_NE(next.hwnd(), hwnd);  // handles are not reused
}

TEST_F(MessagesTest, TargetDestroyedByItsOwnHandlerDropsWhatIsStillQueued) {
  std::vector<WParam> handled;
  std::unique_ptr<MessageWindow> window;
  // Assigned separately from the declaration because the handler captures the pointer it will
  // later reset.
  window = std::make_unique<MessageWindow>([&](UINT, WParam w, LParam) -> LResult {
    handled.push_back(w);
    // The handler is still on the stack, so retire() only schedules the deletion. Messages 2 and 3
    // may still reach the object, where dispatch() drops them because it is retired.
    if (w == 1) window.reset();
    return 0;
  });
  const Hwnd hwnd = window->hwnd();
  for (WParam w = 1; w <= 3; ++w) PostMessage(hwnd, WM_USER, w, 0);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Deferred deletions are requested by type here, as no event loop is running to carry them out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(handled, std::vector<WParam>{1});
  EXPECT_FALSE(IsWindow(hwnd));
}

// Three threads take part: the worker holds its target inside a handler, a second thread sends to
// it, and the test releases the worker once the sender has had time to queue.
TEST_F(MessagesTest, SenderWaitingOnATargetThatGoesAwayGetsZero) {
  std::promise<void> entered;
  std::promise<void> release;
  auto releaseFuture = release.get_future();
  std::promise<Hwnd> ready;
  std::thread worker([&] {
    QEventLoop loop;
    std::unique_ptr<MessageWindow> window;
    window = std::make_unique<MessageWindow>([&](UINT m, WParam, LParam) -> LResult {
      if (m == WM_USER) {  // hold the thread until a sender waits, then go away
        entered.set_value();
        releaseFuture.wait();
        window.reset();
        loop.quit();
      }
      // The waiting sender must not get this value: its own message is dropped, so it sees 0.
      return 99;
    });
    ready.set_value(window->hwnd());
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  });
  const Hwnd hwnd = ready.get_future().get();
  PostMessage(hwnd, WM_USER, 0, 0);
  // Once this returns, the worker is inside the handler and cannot handle the next message.
  entered.get_future().wait();
  auto sent = std::async(std::launch::async, [hwnd] { return SendMessage(hwnd, WM_USER + 1, 0, 0); });
  // Give the sender a moment to queue its message, then let the target go.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A sender that was slower than the pause finds the handle gone, which gives 0 as well.
  release.set_value();
  // The time limit turns a sender that is never answered into a failure before get() could block.
  ASSERT_EQ(sent.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(sent.get(), 0);
  worker.join();
}

}  // namespace
