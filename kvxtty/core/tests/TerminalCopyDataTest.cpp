// The terminal's packets to its caller, to titled windows and to the trace
// viewer, received by endpoints of the test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <future>
#include <vector>

#include "kvxtty/core/TerminalCopyData.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/testing/TempFolder.h"

namespace kvxtty {
namespace {

using platform::copydata::CopyDataEndpoint;
using platform::copydata::Packet;

// Sends packets through TerminalCopyData to endpoints within the test and checks which of them
// received what. Each endpoint appends to its own vector. The sender runs on another thread in
// aside() while the test's thread handles Qt events. The destination text picks the receiver: "@@"
// stands for the caller's handle, and "@" with a title for the window of that title.
class TerminalCopyDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are static. There may be just one such object in a process, hence the check before it is
    // made.
    static int argc = 1;
    static char name[] = "kvxtty_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  // Set before a test opens its endpoints, so each test has a runtime folder of its own.
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }

  // Sends from another thread while this one receives.
  template <class F>
  static bool aside(F send) {
    auto result = std::async(std::launch::async, send);
    QElapsedTimer t;
    t.start();
    // Asks without waiting, so that events go on being handled. After five seconds the loop gives
    // up and get() waits for the send to return by itself.
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
  }

  suite::testing::TempFolder runtime_{"kvxtty-copydata"};
  std::vector<Packet> caller_, trace_, other_;
};

TEST_F(TerminalCopyDataTest, DestinationsAndTheTraceCopy) {
  CopyDataEndpoint caller([this](const Packet& p) { caller_.push_back(p); });
  CopyDataEndpoint other("Tarvini", [this](const Packet& p) { other_.push_back(p); });
  ASSERT_TRUE(caller.IsOpen() && other.IsOpen());
  TerminalCopyData packets(caller.Handle());
  packets.LookUpTraceViewer();
  // No viewer is open yet. The outcome of this lookup stays in force until the next one.
  EXPECT_FALSE(packets.TraceViewerFound());
  EXPECT_TRUE(aside([&] { return packets.SendTo("@@", TerminalPacket::kResult, "512"); }));
  EXPECT_TRUE(aside([&] { return packets.SendTo("@Tarvini", TerminalPacket::kChecksum, "03024864"); }));
  EXPECT_FALSE(aside([&] { return packets.SendTo("#$1", TerminalPacket::kResult, "0"); }));
  EXPECT_FALSE(aside([&] { return packets.SendTo("@Nobody", TerminalPacket::kResult, "0"); }));
  // Still one packet: the two refused sends did not fall back to the caller.
  ASSERT_EQ(caller_.size(), 1u);
  EXPECT_EQ(caller_[0].dwData, TerminalPacket::kResult);
  EXPECT_EQ(caller_[0].bytes, "512");
  ASSERT_EQ(other_.size(), 1u);
  EXPECT_EQ(other_[0].dwData, TerminalPacket::kChecksum);

  {
    // A viewer that starts after the script started gets no copies; one that
    // ran at the start does.
    CopyDataEndpoint viewer(kTraceViewerTitle, [this](const Packet& p) { trace_.push_back(p); });
    ASSERT_TRUE(viewer.IsOpen());
    EXPECT_TRUE(aside([&] { return packets.SendTo("@@", TerminalPacket::kResult, "0"); }));
    EXPECT_TRUE(trace_.empty());
    packets.LookUpTraceViewer();
    EXPECT_TRUE(aside([&] { return packets.SendTo("@@", TerminalPacket::kResult, "7"); }));
    // The trace function takes no sender object. The lambda returns true merely because aside()
    // hands back a bool.
    aside([] {
      DebugViewTrace(TerminalPacket::kTraceScript, "9 \"@@\" #$1");
      return true;
    });
    // Two and not three: "0" was sent before the second lookup and left no copy.
    ASSERT_EQ(trace_.size(), 2u);
    EXPECT_EQ(trace_[0].bytes, "7");
    EXPECT_EQ(trace_[1].dwData, TerminalPacket::kTraceScript);
  }
  // Handle 0 means no caller. The send fails at once, so it needs no receiving thread beside it.
  TerminalCopyData noCaller(0);
  EXPECT_FALSE(noCaller.SendTo("@@", TerminalPacket::kResult, "0"));
}

}  // namespace
}  // namespace kvxtty
