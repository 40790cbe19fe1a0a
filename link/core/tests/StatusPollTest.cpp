// The serial library's status request through the link against the
// in-process controller simulator: cyclic passes, a silent controller, and
// the first request's retries.

#include <cstring>

#include "iflib/contract/ProtoResult.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "tools/kvxsim/SimFault.h"

namespace ctrllink::testing {
namespace {

using tools::kvxsim::SimFault;
using tools::kvxsim::SimFaultKind;

class StatusPollTest : public LinkFixture {
 protected:
  // A recognisable value for the first status byte, found again at status_[2] behind the two
  // counts.
  void SetUp() override { sim_.state().statusBytes[0] = 0x21; }
  void startPolling() {
    // The last argument makes the request cyclic; the retry test passes 0 to have it run once.
    ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 1), 0);
  }
  std::vector<Received> completions() const { return window_.only(kStatusCompletion); }

  Recorder window_{&clock_};
  std::uint8_t status_[kStatusBufferBytes] = {};
};

TEST_F(StatusPollTest, ACyclicStatusRequestDeliversEveryPass) {
  ASSERT_EQ(connect(), 0);
  startPolling();
  clock_.advance(100);
  pump(40);
  ASSERT_GE(completions().size(), 2u);
  EXPECT_EQ(completions()[0], (Received{kStatusCompletion, 0, 0}));
  EXPECT_EQ(status_[0], 12);    // status bytes
  EXPECT_EQ(status_[1], 4);     // cells
  EXPECT_EQ(status_[2], 0x21);  // status byte 0
  // The cells begin at offset 14, behind the two counts and the 12 status bytes.
  EXPECT_EQ(std::memcmp(status_ + 2 + 12, "ST", 2), 0);
  EXPECT_EQ(link_->QueuedCount(), 1u);  // stays queued
  link_->CancelRequest(window_.hwnd(), kStatusCompletion);
  pump(40);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(StatusPollTest, ASilentControllerEndsAPassWithTheTimeoutAndPollingGoesOn) {
  ASSERT_EQ(connect(), 0);
  startPolling();
  clock_.advance(100);
  // An answered pass comes first, because the first request after a connect is retried and would
  // hide the single timeout this test waits for.
  pump(10);
  const std::size_t before = completions().size();
  ASSERT_GE(before, 1u);
  link_->CancelRequest(window_.hwnd(), kStatusCompletion);
  pump(10);
  window_.messages.clear();
  // Only one poll goes unanswered, so the pass after the timeout succeeds again.
  sim_.injectNext(SimFault{SimFaultKind::SilentPoll});
  startPolling();
  clock_.advance(100);
  pump(5);
  // The poll is out but its time has not run out, so nothing may be posted yet.
  EXPECT_TRUE(completions().empty());
  clock_.advance(10000);
  ASSERT_FALSE(completions().empty());
  EXPECT_EQ(completions()[0], (Received{kStatusCompletion, iflib::ProtoResult::kTimeout, 0}));
  pump(10);
  EXPECT_GE(completions().size(), 2u);  // the next pass is answered again
  EXPECT_EQ(completions().back().wParam, 0u);
  link_->CancelRequestsOfWindow(window_.hwnd());
  pump(10);
}

TEST_F(StatusPollTest, TheFirstRequestAfterAConnectRunsThreeTimesBeforeItsErrorIsPosted) {
  ASSERT_EQ(connect(), 0);
  // One fault more than the attempts expected: a fourth poll would stay silent too and show in the
  // count below.
  for (int i = 0; i < 4; ++i) sim_.injectNext(SimFault{SimFaultKind::SilentPoll});
  ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 0), 0);
  clock_.advance(100);
  // Each attempt takes 10000 ms to time out. Two have failed by now without a word; the third
  // failure is the one posted.
  clock_.advance(2 * 10000);
  EXPECT_TRUE(completions().empty());
  clock_.advance(10000);
  EXPECT_EQ(completions(), (std::vector<Received>{{kStatusCompletion, iflib::ProtoResult::kTimeout, 0}}));
  // Three polls went out, each unanswered.
  int polls = 0;
  // A poll is a two-byte write that begins with 0x05; other writes are not counted.
  for (const std::string& w : transport_->written) polls += w.size() == 2 && w[0] == 0x05;
  EXPECT_EQ(polls, 3);
}

}  // namespace
}  // namespace ctrllink::testing
