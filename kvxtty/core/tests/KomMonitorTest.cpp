// Monitor start, monitor commands and telegrams against the simulator on a
// pseudo-terminal, with the engine's time-outs on the manual clock.

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/tests/support/KomFixture.h"
#include "tools/kvxsim/SimFault.h"

namespace kvxtty::testing {
namespace {

using tools::kvxsim::SimController;
using tools::kvxsim::SimMonitorFault;

class KomMonitorTest : public KomFixture {};

TEST_F(KomMonitorTest, StartsFromProtocolModeAndFromAnActiveMonitorWithItsVersion) {
  struct Case {
    int major, minor, code;
  };
  for (const Case c : {Case{5, 12, 512}, Case{4, 17, 417}}) {
    simulator([&](SimController& s) {
      s.monitor().leave();
      s.monitor().setVersion(c.major, c.minor);
    });
    ASSERT_EQ(startMonitor(), 0) << c.code;
    EXPECT_EQ(value(), c.code);
    EXPECT_EQ(kom_->GetMonitorVersion(), c.code);
    // Again, now that the monitor runs: the CR alone finds its prompt.
    const int telegramsBefore =
        sim_.with([](SimController& s) { return static_cast<int>(s.state().telegrams.size()); });
    ASSERT_EQ(startMonitor(), 0);
    EXPECT_EQ(value(), c.code);
    simulator([&](SimController& s) {
      EXPECT_EQ(static_cast<int>(s.state().telegrams.size()), telegramsBefore);
      const auto& cmds = s.monitor().commands();
      ASSERT_GE(cmds.size(), 3u);
      EXPECT_EQ(cmds[cmds.size() - 3], "vk");
      EXPECT_EQ(cmds[cmds.size() - 2], "");  // the CR of the second start
      EXPECT_EQ(cmds.back(), "vk");
    });
  }
  // The terminal view saw the traffic and is the receive window again.
  EXPECT_NE(view_->forwarded.find("KVX-Monitor, Version 4.17"), std::string::npos);
  EXPECT_EQ(tty_.SetNotifyWindow(view_->hwnd(), NotifySlot::Receive), view_->hwnd());
}

// The line must be quiet for its full second; the CR behind it waits only
// briefly for an active monitor's prompt before the switch telegram goes.
TEST_F(KomMonitorTest, TheCrAfterTheQuietLineWaitsBrieflyForAPrompt) {
  simulator([](SimController& s) { s.monitor().leave(); });
  ASSERT_EQ(kom_->StartMonitor(view_->hwnd(), kDone), 0);
  EXPECT_EQ(kom_->Timeout(), kMonitorQuietMs);
  settle();
  clock_.advance(kMonitorQuietMs - 1);
  settle();
  EXPECT_EQ(kom_->Timeout(), kMonitorQuietMs) << "nothing happens before the line was quiet for 1 s";
  clock_.advance(1);
  settle();
  EXPECT_EQ(kom_->Timeout(), kMonitorPromptMs);
  clock_.advance(kMonitorPromptMs);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_TRUE(sim_.with([](SimController& s) { return s.monitor().active(); }))
      << "the silent controller got the switch telegram";
}

TEST_F(KomMonitorTest, AControllerThatNeverSwitchesTimesOut) {
  simulator([](SimController& s) { s.state().station = 9; });
  for (int i = 0; i < 5; ++i)
    simulator([](SimController& s) { s.injectNext({tools::kvxsim::SimFaultKind::SilentPoll}); });
  ASSERT_EQ(kom_->StartMonitor(view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive(1000, 30));
  EXPECT_EQ(code(), KomResult::kTimeout);
  EXPECT_EQ(kom_->GetMonitorVersion(), -1);
  EXPECT_FALSE(kom_->Busy());
  EXPECT_EQ(kom_->Timeout(), kIdleTimeoutMs);
}

TEST_F(KomMonitorTest, CommandsEndWithThePromptOrTheirEcho) {
  ASSERT_EQ(startMonitor(), 0);
  std::string result;
  ASSERT_EQ(kom_->RunMonitorCommand("bv", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(result, "bv\r\nKeine Unterschiede\r\n->");

  ASSERT_EQ(kom_->RunMonitorCommand("go 20000 ", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(result, "go 20000 \r\n");

  // A monitor that does not echo stalls the first character: time-out.
  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::NoEcho); });
  ASSERT_EQ(kom_->RunMonitorCommand("bv", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive(kIdleTimeoutMs));
  EXPECT_EQ(code(), KomResult::kTimeout);
  EXPECT_EQ(sim_.with([](SimController& s) { return s.monitor().commands().back(); }), "go 20000 ");

  // A monitor whose answers lack the prompt: the command runs into its time-out.
  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::NoPrompt); });
  ASSERT_EQ(kom_->RunMonitorCommand("bv", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive(kIdleTimeoutMs));
  EXPECT_EQ(code(), KomResult::kTimeout);
}

// The receive trace as chunks of a reply: "!!" starts the reply afresh, "!+"
// shows it grown by a chunk; an empty chunk is "!e!" and no step. The last
// chunk shows the whole reply.
void expectReceiveTrace(const std::string& trace, const std::string& reply) {
  std::string previous;
  bool first = true;
  std::size_t at = 0;
  while (at < trace.size()) {
    if (trace.compare(at, 3, "!e!") == 0) {
      at += 3;
      continue;
    }
    const bool fresh = trace.compare(at, 2, "!!") == 0;
    ASSERT_TRUE(fresh || trace.compare(at, 2, "!+") == 0) << trace.substr(at);
    EXPECT_TRUE(fresh || !first) << "the first chunk starts the reply: " << trace;
    first = false;
    const std::size_t next = std::min(trace.find("!!", at + 2), trace.find("!+", at + 2));
    const std::size_t endE = trace.find("!e!", at + 2);
    const std::size_t end = std::min({next, endE, trace.size()});
    const std::string shown = trace.substr(at + 2, end - at - 2);
    if (!fresh) {
      EXPECT_EQ(shown.rfind(previous, 0), 0u) << "an appended chunk grows the reply: " << trace;
    }
    previous = shown;
    at = end;
  }
  EXPECT_EQ(previous, reply);
}

TEST_F(KomMonitorTest, MonitorCommandsTraceEachReplyAndEveryChunk) {
  ASSERT_EQ(startMonitor(), 0);
  std::vector<std::string> traces;
  kom_->SetTrace([&](std::uint32_t kind, const std::string& text) {
    EXPECT_EQ(kind, kTracePort);
    traces.push_back(text);
  });
  struct NoBytes : ReceivedBytes {
    std::string take() override { return {}; }
  } empty;
  std::string result;
  ASSERT_EQ(kom_->RunMonitorCommand("bv", &result, view_->hwnd(), kDone), 0);
  platform::msg::PostMessage(kom_->hwnd(), WM_SERIAL_DATA, 0,
                             reinterpret_cast<platform::msg::LParam>(&empty));
  ASSERT_TRUE(drive());
  ASSERT_EQ(code(), 0);
  ASSERT_EQ(result, "bv\r\nKeine Unterschiede\r\n->");
  ASSERT_EQ(traces.size(), 1u);
  const std::string& ok = traces.front();
  // "ok%l%", "%" and the reply per reply, "%s%", the command, "xx" and the
  // characters sent (with the CR), "##" and the receive trace.
  const std::size_t command = ok.find("%s%bvxx3##");
  ASSERT_NE(command, std::string::npos) << ok;
  ASSERT_EQ(ok.rfind("ok%l%%", 0), 0u) << ok;
  const std::string perReply = ok.substr(5, command - 5);
  EXPECT_EQ(perReply.substr(perReply.rfind('%') + 1), result) << perReply;
  const std::string received = ok.substr(command + 10);
  EXPECT_EQ(received.find("!e!"), received.rfind("!e!")) << received;
  EXPECT_NE(received.find("!e!"), std::string::npos) << received;
  expectReceiveTrace(received, result);

  // A "go" command is done with its echo and traces nothing.
  traces.clear();
  ASSERT_EQ(kom_->RunMonitorCommand("go 20000 ", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_TRUE(traces.empty());

  // A time-out traces the same, headed by its time.
  traces.clear();
  simulator([](SimController& s) { s.monitor().setFault(SimMonitorFault::NoEcho); });
  ASSERT_EQ(kom_->RunMonitorCommand("bv", &result, view_->hwnd(), kDone), 0);
  ASSERT_TRUE(drive(kIdleTimeoutMs));
  ASSERT_EQ(code(), KomResult::kTimeout);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces.front(), "-99 20000%l%%s%bvxx1##") << "one character went out, nothing came";
}

TEST_F(KomMonitorTest, ClosingTheLineTakesTheControllerOutOfItsMonitor) {
  ASSERT_EQ(startMonitor(), 0);
  EXPECT_TRUE(sim_.with([](SimController& s) { return s.monitor().active(); }));
  tty_.Close();
  settle();
  EXPECT_FALSE(sim_.with([](SimController& s) { return s.monitor().active(); }));
}

TEST_F(KomMonitorTest, PanelModeForwardsEverythingUntilItsEnd) {
  int timeouts = 0;
  // The owner's box runs a nested message loop inside the step: data that
  // arrives meanwhile still reaches the panel.
  kom_->SetPanelTimeoutHandler([&] {
    ++timeouts;
    sim_.inject("\x80panel line one");
    settle();
  });
  Recorder panel(&clock_);
  ASSERT_EQ(kom_->StartPanelMode(panel.hwnd()), 0);
  EXPECT_TRUE(pumpUntil([&] { return !panel.forwarded.empty(); }));  // the controller's answer
  settle();
  EXPECT_TRUE(view_->forwarded.empty());
  clock_.advance(kPanelTimeoutMs);
  EXPECT_TRUE(pumpUntil([&] { return panel.forwarded.find("\x80panel line one") != std::string::npos; }));
  settle();
  EXPECT_EQ(timeouts, 1);
  EXPECT_TRUE(kom_->Busy());
  constexpr std::uint32_t kPanelEnd = 0x4CB;
  kom_->SetPanelEnd(kPanelEnd);
  clock_.advance(kPanelTimeoutMs);
  settle();
  EXPECT_EQ(panel.only(kPanelEnd).size(), 1u);
  EXPECT_FALSE(kom_->Busy());
}

TEST_F(KomMonitorTest, TelegramsOfEachKindAndARefusalWithItsReason) {
  std::string result;
  ASSERT_EQ(kom_->SendTelegram("SX", &result, view_->hwnd(), kDone, 1, TelegramKind::ReplyExpected, 10), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(result.substr(0, 6), std::string("\x06\x05\x41\x02SX", 6));

  ASSERT_EQ(kom_->SendTelegram("!!", &result, view_->hwnd(), kDone, 1, TelegramKind::AcknowledgeOnly, 10), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(result, "\x06");
  EXPECT_EQ(sim_.with([](SimController& s) { return s.state().resets; }), 1);
  // A controller that restarts leaves its next polls unanswered; this one is
  // back at once, so that the next telegram shows its own kind.
  simulator([](SimController& s) { s.state().quietPolls = 0; });

  simulator([](SimController& s) { s.injectNext({tools::kvxsim::SimFaultKind::Nak, 0x8000}); });
  ASSERT_EQ(kom_->SendTelegram("SX", &result, view_->hwnd(), kDone, 1, TelegramKind::ReplyExpected, 10), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(result,
            "\x15"
            "8000");

  ASSERT_EQ(kom_->SendTelegram("", nullptr, view_->hwnd(), kDone, 1, TelegramKind::PresencePoll, 3), 0);
  ASSERT_TRUE(drive());
  EXPECT_EQ(code(), 0);
  // Another station never answers: three polls, one per time-out.
  ASSERT_EQ(kom_->SendTelegram("", nullptr, view_->hwnd(), kDone, 5, TelegramKind::PresencePoll, 3), 0);
  ASSERT_TRUE(drive(kTelegramTimeoutMs));
  EXPECT_EQ(code(), KomResult::kTimeout);
  // The telegram's own time-out was left behind: idle again.
  EXPECT_EQ(kom_->Timeout(), kIdleTimeoutMs);
}

TEST_F(KomMonitorTest, StartsRefuseAClosedPort) {
  tty_.Close();
  std::string r;
  EXPECT_EQ(kom_->StartMonitor(view_->hwnd(), kDone), KomResult::kPortClosed);
  EXPECT_EQ(kom_->RunMonitorCommand("vk", &r, view_->hwnd(), kDone), KomResult::kPortClosed);
  EXPECT_EQ(kom_->FetchSRecords("du 0 f", &r, view_->hwnd(), kDone), KomResult::kNoSource);
  EXPECT_FALSE(kom_->Busy());
}

}  // namespace
}  // namespace kvxtty::testing
