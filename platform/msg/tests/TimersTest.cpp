/*
 * Checks timer behaviour, mostly on a ManualClock that starts at 1000, so the expected times are
 * exact. Each advance() fires due timers and runs their handlers on the test's thread before it
 * returns, which lets tests compare the log directly. The last test uses the system clock and real
 * waiting to cover the QTimer path.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <thread>
#include <utility>
#include <vector>

#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "platform/msg/tests/CoreApp.h"

using namespace platform::msg;

namespace {

// Which timer fired at which clock time, over one or more targets.
struct TimerLog {
  std::vector<std::pair<std::int64_t, WParam>> fired;
};

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { msgtest::ensureCoreApp(); }

  // Builds a handler that logs clock time and tag + timer id. The tag tells targets apart: with
  // tag 200, timer 1 is logged as 201. The log must outlive the window.
  MessageHandler logging(TimerLog& log, WParam tag = 0) {
    return [this, &log, tag](UINT m, WParam w, LParam) -> LResult {
      if (m == WM_TIMER) log.fired.emplace_back(clock_.nowMs(), tag + w);
      return 0;
    };
  }

  // The fixture member outlives the windows, which are locals of the test bodies and unregister
  // from it when destroyed.
  ManualClock clock_{1000};
};

using Fired = std::vector<std::pair<std::int64_t, WParam>>;

TEST_F(TimersTest, LongTimeoutFiresWhenTheClockIsAdvancedWithoutWaiting) {
  TimerLog log;
  MessageWindow window(logging(log), &clock_);
  QElapsedTimer wall;
  wall.start();
  ASSERT_TRUE(window.setTimer(7, 10000));
  // Armed at 1000 the timer is due at 11000; this stops at 10999, one millisecond short.
  clock_.advance(9999);
  EXPECT_TRUE(log.fired.empty());
  clock_.advance(1);
  EXPECT_EQ(log.fired, (Fired{{11000, 7}}));
  // One call passes two deadlines, 21000 and 31000, and each is logged with its own time.
  clock_.advance(20000);  // periodic until killed
  EXPECT_EQ(log.fired, (Fired{{11000, 7}, {21000, 7}, {31000, 7}}));
  EXPECT_TRUE(window.killTimer(7));
  EXPECT_FALSE(window.killTimer(7));
  clock_.advance(50000);
  EXPECT_EQ(log.fired.size(), 3u);
  // More than 80 simulated seconds must pass in under one real second.
  EXPECT_LT(wall.elapsed(), 1000);
}

TEST_F(TimersTest, ArmingAnIdAgainReplacesItAndShortIntervalsAreClamped) {
  TimerLog log;
  MessageWindow window(logging(log), &clock_);
  window.setTimer(1, 100);
  clock_.advance(60);
  window.setTimer(1, 100);  // restarts from now
  // The time is now 1120, past the first arming's deadline of 1100 but short of the new one at
  // 1060 + 100 = 1160.
  clock_.advance(60);
  EXPECT_TRUE(log.fired.empty());
  clock_.advance(40);
  EXPECT_EQ(log.fired, (Fired{{1160, 1}}));
  window.setTimer(1, 500);  // new interval replaces the old one
  // The old interval would have fired at 1260; the new one, armed at 1160, is due at 1660.
  clock_.advance(499);
  EXPECT_EQ(log.fired.size(), 1u);
  clock_.advance(1);
  EXPECT_EQ(log.fired.back(), (std::pair<std::int64_t, WParam>{1660, 1}));

  window.killTimer(1);
  window.setTimer(2, 0);  // at least 10 ms, as on Windows
  // The interval 0 became 10, so the timer armed at 1660 is still silent at 1669.
  clock_.advance(9);
  EXPECT_EQ(log.fired.size(), 2u);
  clock_.advance(1);
  EXPECT_EQ(log.fired.back(), (std::pair<std::int64_t, WParam>{1670, 2}));
}

TEST_F(TimersTest, TimersOfSeveralTargetsFireInTimeOrder) {
  TimerLog log;
  MessageWindow a(logging(log, 100), &clock_);
  MessageWindow b(logging(log, 200), &clock_);
  a.setTimer(1, 300);
  b.setTimer(1, 200);
  b.setTimer(2, 250);
  // Runs to 1600, where timers of both targets are due together. They fire in the order the
  // targets registered with the clock, so 101 comes before 201.
  clock_.advance(600);
  EXPECT_EQ(
      log.fired,
      (Fired{{1200, 201}, {1250, 202}, {1300, 101}, {1400, 201}, {1500, 202}, {1600, 101}, {1600, 201}}));
}

// The controller link's pattern: an idle timer that, when it fires, starts a
// request with a timeout timer; the reply kills the timeout.
TEST_F(TimersTest, HandlersArmAndKillTimersWhileTheClockRuns) {
  constexpr TimerId kIdle = 1, kTimeout = 2, kOther = 3;
  std::vector<std::pair<std::int64_t, WParam>> fired;
  // Set after construction because the handler needs the window it belongs to; no message is
  // handled before that.
  MessageWindow* self = nullptr;
  MessageWindow window(
      [&](UINT m, WParam w, LParam) -> LResult {
        if (m != WM_TIMER) return 0;
        fired.emplace_back(clock_.nowMs(), w);
        if (w == kIdle) {
          self->killTimer(kIdle);
          // Armed while advance() is still running, at 1100, so it is due at 11100 and the same
          // call already takes it into account.
          self->setTimer(kTimeout, 10000);
          self->killTimer(kOther);  // due in the same step: its queued WM_TIMER is dropped
        }
        return 0;
      },
      &clock_);
  self = &window;
  window.setTimer(kIdle, 100);
  window.setTimer(kOther, 100);
  // Ends at 11099, one short of the timeout. Timer 3 was queued at 1100 behind timer 1, and its
  // absence from the log shows that the kill reached it in the queue.
  clock_.advance(10099);
  EXPECT_EQ(fired, (Fired{{1100, kIdle}}));
  clock_.advance(1);
  EXPECT_EQ(fired, (Fired{{1100, kIdle}, {11100, kTimeout}}));
}

TEST_F(TimersTest, SystemClockTimerFiresRepeatedlyAndStopsWhenKilled) {
  int fired = 0;
  MessageWindow* self = nullptr;
  MessageWindow window(
      [&](UINT m, WParam w, LParam) -> LResult {
        // The third firing kills the timer from inside its own handler, so the count should stay
        // at 3.
        if (m == WM_TIMER && w == 5 && ++fired == 3) self->killTimer(5);
        return 0;
      },
      &systemClock());
  self = &window;
  // Armed from another thread: the target's thread picks the new deadline up.
  std::thread([hwnd = window.hwnd()] { SetTimer(hwnd, 5, 10); }).join();
  ASSERT_TRUE(msgtest::pumpUntil([&] { return fired == 3; }));
  // A WM_TIMER still pending after the kill would raise the count here.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(fired, 3);
}

}  // namespace
