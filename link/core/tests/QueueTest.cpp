// Order, timers, groups, cancels and retries of the request queue, with
// requests whose step functions need no library.

#include "iflib/contract/ProtoRequest.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"

namespace ctrllink::testing {
namespace {

using iflib::ProtoKind::kCyclic;
using iflib::ProtoKind::kNotifyOnErrorOnly;
using iflib::ProtoKind::kOneShot;
using iflib::ProtoKind::kOneShotAlt;

constexpr std::uint32_t kQueueDone = 0x500;

class QueueTest : public LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(connect(), 0);
    // Spend the first-request retries on a request of their own, so that the
    // tests below see plain runs.
    link_->QueueRequest(fakeRequest('0', 0, kOneShot, target_.hwnd(), kQueueDone));
    clock_.advance(100 + 50);
    fakeLog().clear();
    target_.messages.clear();
  }
  Recorder target_{&clock_};
};

TEST_F(QueueTest, IdleTimerStartsAnEmptyQueueAndTheNextRequestFollowsAtOnce) {
  clock_.advance(30);  // the queue is idle, the idle timer re-armed at 150
  link_->QueueRequest(fakeRequest('a', 0, kOneShot, target_.hwnd(), kQueueDone, 50));
  clock_.advance(69);
  EXPECT_EQ(fakeLog(), "");  // waits for the idle timer
  clock_.advance(1);
  EXPECT_EQ(fakeLog(), "a");  // 250: within 100 ms of the queue going idle
  link_->QueueRequest(fakeRequest('b', 0, kOneShot, target_.hwnd(), kQueueDone, 50));
  clock_.advance(50);
  EXPECT_EQ(fakeLog(), "ab");  // b starts as a ends, without the idle interval
  EXPECT_EQ(target_.only(kQueueDone).size(), 1u);
}

TEST_F(QueueTest, SinglesGoToTheFrontGroupsToTheEndAndCyclicRequestsStay) {
  link_->QueueRequest(fakeRequest('B', 0, kCyclic, target_.hwnd(), kQueueDone));
  link_->QueueRequest(fakeRequest('A', 0, kCyclic, target_.hwnd(), kQueueDone));
  clock_.advance(100);  // A starts
  link_->QueueRequest(fakeRequest('C', 0, kOneShot, target_.hwnd(), kQueueDone));
  std::vector<OwnedRequest> group;
  group.push_back(fakeRequest('g', 0, kNotifyOnErrorOnly, target_.hwnd(), kQueueDone + 1));
  group.push_back(fakeRequest('h', 0, kOneShotAlt, target_.hwnd(), kQueueDone + 1));
  link_->QueueRequestGroup(std::move(group));
  clock_.advance(50 * 8);
  EXPECT_EQ(fakeLog(), "ABghCABAB");
  // The successful group reports once, through its last member.
  EXPECT_EQ(target_.only(kQueueDone + 1), (std::vector<Received>{{kQueueDone + 1, 0, 0}}));
}

TEST_F(QueueTest, AFailingGroupMemberReportsOnceAndCancelsTheRest) {
  std::vector<OwnedRequest> group;
  group.push_back(fakeRequest('g', 107, kNotifyOnErrorOnly, target_.hwnd(), kQueueDone));
  group.push_back(fakeRequest('h', 0, kOneShotAlt, target_.hwnd(), kQueueDone));
  link_->QueueRequestGroup(std::move(group));
  clock_.advance(100 + 50 * 3);
  EXPECT_EQ(fakeLog(), "g");
  EXPECT_EQ(target_.only(kQueueDone), (std::vector<Received>{{kQueueDone, 107, 0}}));
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(QueueTest, CancelledRequestsPostNothingAndLeaveTheQueue) {
  link_->QueueRequest(fakeRequest('c', 0, kCyclic, target_.hwnd(), kQueueDone + 1));
  link_->QueueRequest(fakeRequest('o', 0, kOneShot, target_.hwnd(), kQueueDone));
  clock_.advance(100 + 10);  // 'o' runs
  EXPECT_EQ(link_->CancelRequest(target_.hwnd(), kQueueDone), 1);
  EXPECT_EQ(link_->CancelRequest(target_.hwnd(), kQueueDone), 0);  // marked already
  clock_.advance(40 + 99);  // 'o' runs to its end, then 'c' once and into a second pass
  EXPECT_EQ(fakeLog(), "occ");
  EXPECT_TRUE(target_.only(kQueueDone).empty());
  EXPECT_EQ(target_.only(kQueueDone + 1).size(), 1u);
  EXPECT_EQ(link_->CancelRequestsOfWindow(target_.hwnd()), 1);
  clock_.advance(50 * 4);
  EXPECT_EQ(fakeLog(), "occ");  // the running pass ends unreported, then nothing more
  EXPECT_EQ(target_.only(kQueueDone + 1).size(), 1u);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(QueueTest, EachRequestRunsOnItsOwnTimeoutAndAnIdleTimerExpiryDoesNothing) {
  link_->QueueRequest(fakeRequest('l', 7, kOneShot, target_.hwnd(), kQueueDone, 300));
  link_->QueueRequest(fakeRequest('s', 5, kOneShot, target_.hwnd(), kQueueDone, 20));
  clock_.advance(100 + 20);
  EXPECT_EQ(target_.only(kQueueDone), (std::vector<Received>{{kQueueDone, 5, 0}}));
  clock_.advance(299);
  EXPECT_EQ(target_.only(kQueueDone).size(), 1u);
  clock_.advance(1);
  EXPECT_EQ(target_.only(kQueueDone).back(), (Received{kQueueDone, 7, 0}));
  clock_.advance(5000);  // idle: the queue stays empty and quiet
  EXPECT_EQ(target_.messages.size(), 2u);
}

TEST_F(QueueTest, DisconnectDropsQueuedRequestsWithoutMessages) {
  link_->QueueRequest(fakeRequest('c', 0, kCyclic, target_.hwnd(), kQueueDone));
  link_->QueueRequest(fakeRequest('o', 0, kOneShot, target_.hwnd(), kQueueDone));
  clock_.advance(100 + 10);
  link_->Disconnect();
  clock_.advance(1000);
  pump();
  EXPECT_TRUE(target_.messages.empty());
  EXPECT_EQ(link_->QueuedCount(), 0u);
  EXPECT_FALSE(link_->IsConnected());
}

TEST_F(QueueTest, ARequestFailingAtItsStartDoesNotRecurseThroughTheQueue) {
  link_->QueueRequest(fakeRequest('f', 101, kCyclic, target_.hwnd(), kQueueDone, 50, true));
  clock_.advance(100);
  pump(5);
  // One pass per round of the message loop, each reported, none nested.
  EXPECT_GE(target_.only(kQueueDone).size(), 3u);
  EXPECT_EQ(target_.only(kQueueDone).front(), (Received{kQueueDone, 101, 0}));
  link_->CancelRequestsOfWindow(target_.hwnd());
  pump(3);
}

class RetryTest : public LinkFixture {
 protected:
  Recorder target_{&clock_};
};

TEST_F(RetryTest, OnlyTheFirstRequestAfterAConnectIsRetriedFromItsQueuedState) {
  ASSERT_EQ(connect(), 0);
  link_->QueueRequest(fakeRequest('e', 0x6B, kOneShot, target_.hwnd(), 0x500, 50));
  link_->QueueRequest(fakeRequest('n', 0x6B, kOneShot, target_.hwnd(), 0x501, 50));
  clock_.advance(100 + 50 * 5);
  // The first runs three times in all, the second once; each report is the error.
  EXPECT_EQ(fakeLog(), "nnne");
  EXPECT_EQ(fakeBufferSeen(), "qqqq");  // every retry began from the request as queued
  EXPECT_EQ(target_.only(0x501), (std::vector<Received>{{0x501, 0x6B, 0}}));
  EXPECT_EQ(target_.only(0x500), (std::vector<Received>{{0x500, 0x6B, 0}}));
}

TEST_F(RetryTest, ASuccessIsNeverRetriedAndTheAttemptsFollowTheTransport) {
  ASSERT_EQ(connect(), 0);
  link_->QueueRequest(fakeRequest('k', 0, kOneShot, target_.hwnd(), 0x500, 50));
  clock_.advance(100 + 50 * 3);
  EXPECT_EQ(fakeLog(), "k");
  link_->Disconnect();

  fakeLog().clear();
  link_->SetTransportFactory([this](const LinkConnection&) {
    auto t = std::make_unique<SimTransport>(&sim_);
    t->attempts = 1;  // as on CAN
    transport_ = t.get();
    return t;
  });
  ASSERT_EQ(connect(), 0);
  link_->QueueRequest(fakeRequest('c', 0x6B, kOneShot, target_.hwnd(), 0x500, 50));
  clock_.advance(100 + 50 * 3);
  EXPECT_EQ(fakeLog(), "c");
}

}  // namespace
}  // namespace ctrllink::testing
