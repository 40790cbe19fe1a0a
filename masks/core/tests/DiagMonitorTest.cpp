// Monitoring and writing against the real link and the in-process simulator,
// on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/core/tests/support/LinkFixture.h"
#include "masks/core/DawWriter.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/DiagMonitor.h"
#include "masks/core/tests/DiagTestSupport.h"
#include "masks/core/tests/MaskTestSupport.h"
#include "tools/kvxsim/SimDiagCatalogue.h"
#include "platform/profile/Profile.h"

namespace masks::diag {
namespace {

using ctrllink::testing::pump;
using masks::testing::DiagFolder;
using masks::testing::RecordingSink;
using masks::testing::Ref;

// The fixture is its own host: monitor and writer call back into it, and it counts those calls.
// Tests drive time by hand through the manual clock and compare host calls, list values and the
// simulator's state.
class DiagMonitorTest : public ctrllink::testing::LinkFixture, public DiagMonitorHost {
 protected:
  void SetUp() override {
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    auto& s = sim_.state();
    // The simulator's state is filled directly, so the values are there before a test connects.
    s.parameters[{0x11, 0x1234}] = 2.5;
    s.parameters[{0x13, 0x2000}] = -7.0;
    // Flag words are keyed by identifier and word index, with 32 flags in each: flag n lies in
    // word (n - 1) / 32.
    s.flagWords[{0x40, 0}] = 0x1;  // flag 1 set
    s.flagWords[{0x40, 1}] = 0x0;  // flags 33..64 clear
  }

  void ValuesChanged() override { ++values; }
  void StateChanged() override { ++states; }
  // Stands in for a modal wait window: it blocks the caller but keeps link and simulator running
  // until CloseWait is called from inside the loop. The flag must be set before the loop, or the
  // wait would end at once.
  void RunWait(int textId) override {
    waits.push_back(textId);
    waitOpen = true;
    runUntil([&] { return !waitOpen; });
  }
  void CloseWait() override { waitOpen = false; }

  // Lets the link and the simulator run until the condition holds.
  template <class Pred>
  void runUntil(Pred done) {
    // The limit of 2000 rounds keeps a condition that never holds from hanging the test. The
    // function then simply returns, so callers check the outcome themselves.
    for (int i = 0; i < 2000 && !done(); ++i) {
      pump();
      // The clock moves on only while the condition is still open, so no extra time passes once it
      // holds.
      if (!done()) clock_.advance(100);
    }
    pump();
  }
  void runPasses(int n) {
    // The target is relative to the current count, so earlier passes do not shorten the wait.
    const int target = values + n;
    runUntil([&] { return values >= target; });
  }
  int count(const std::string& head) const {
    const auto& t = sim_.state().telegrams;
    return static_cast<int>(
        std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; }));
  }

  void addParams() {
    ParaBeschreibung a, b;
    a.name = "Sollwert";
    b.name = "Druck";
    a.writable = b.writable = 1;
    shared.List(kKindParams).append(Ref(0x11, 0x1234), a);
    shared.List(kKindParams).append(Ref(0x13, 0x2000), b);
  }
  void addFlags() {
    ParaBeschreibung d;
    d.writable = 1;
    d.name = "Eingang 1";
    // Flags 1 and 33 lie 32 apart, so they fall into two different words at the same bit.
    shared.List(kKindFlags).append(Ref(0x40, 1), d);
    d.name = "Eingang 33";
    shared.List(kKindFlags).append(Ref(0x40, 33), d);
  }

  DiagFolder folder;
  ProzGemeinsam shared{folder.context()};
  RecordingSink sink;
  int values = 0, states = 0;
  std::vector<int> waits;
  bool waitOpen = false;
};

TEST_F(DiagMonitorTest, StartsOnConnectAcknowledgesAndReadsCyclically) {
  addParams();
  DiagMonitor monitor(*link_, shared, kKindParams, *this, &clock_);
  monitor.Attach();  // not connected yet: nothing queued
  EXPECT_FALSE(monitor.Monitoring());
  ASSERT_EQ(connect(), 0);  // the listener acknowledged
  EXPECT_TRUE(monitor.Monitoring());
  runPasses(3);
  EXPECT_TRUE(monitor.ValuesValid());
  EXPECT_EQ(shared.List(kKindParams).refs[0].value, 2.5);
  EXPECT_EQ(shared.List(kKindParams).refs[1].value, -7.0);
  EXPECT_EQ(count("VA3"), 1);  // the list once, then its registration
  EXPECT_GE(count("VL1"), 2);
  // The variable changes behind the monitor's back; the next pass must bring in the new value.
  sim_.state().parameters[{0x11, 0x1234}] = 3.0;
  runPasses(1);
  EXPECT_EQ(shared.List(kKindParams).refs[0].value, 3.0);

  link_->Disconnect();
  pump();
  // Losing the connection ends monitoring and makes the old values invalid, without a message to
  // the user.
  EXPECT_FALSE(monitor.Monitoring());
  EXPECT_FALSE(monitor.ValuesValid());
  EXPECT_TRUE(sink.ids.empty());
}

TEST_F(DiagMonitorTest, AnEmptyListStartsNothingAndStillAcknowledges) {
  DiagMonitor monitor(*link_, shared, kKindParams, *this, &clock_);
  monitor.Attach();
  ASSERT_EQ(connect(), 0);
  EXPECT_FALSE(monitor.Monitoring());
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(DiagMonitorTest, AReadErrorStopsMonitoringWithOneMessage) {
  addParams();
  DiagMonitor monitor(*link_, shared, kKindParams, *this, &clock_);
  monitor.Attach();
  ASSERT_EQ(connect(), 0);
  runPasses(2);
  // The controller forgets the list and no longer knows one of its variables.
  sim_.state().holdsRegistration = false;
  sim_.state().parameters.erase({0x13, 0x2000});
  runUntil([&] { return !monitor.Monitoring(); });
  EXPECT_FALSE(monitor.Monitoring());
  // Time runs on well after the stop, which would expose a retry or a second message.
  for (int i = 0; i < 20; ++i) clock_.advance(1000);
  pump();
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kParamReadFailed});
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(DiagMonitorTest, AFailedWriteNamesItsOwnEntry) {
  addParams();
  DiagMonitor monitor(*link_, shared, kKindParams, *this, &clock_);
  monitor.Attach();
  ASSERT_EQ(connect(), 0);
  runPasses(2);
  // Both writes are queued before either has run, so the refused one is no longer the latest when
  // its error arrives.
  monitor.WriteParam(0, 1.25);
  monitor.WriteParam(1, 4.0);
  sim_.injectNext({tools::kvxsim::SimFaultKind::Nak, 0x12, {}, 0});
  // Waiting for the second value shows that a refused write does not hold up the one behind it.
  runUntil([&] { return sim_.state().parameters[{0x13, 0x2000}] == 4.0; });
  runPasses(1);
  ASSERT_EQ(sink.ids, std::vector<int>{DiagText::kParamWriteFailed});
  // The message must name entry 0, whose write was refused, and not "Druck", which was queued
  // last.
  EXPECT_NE(sink.shown[0].find("\nSollwert\n"), std::string::npos) << sink.shown[0];
}

TEST_F(DiagMonitorTest, FlagsOutputsAndTheSwitchOffOnClose) {
  addFlags();
  // Held by pointer so the test can destroy the monitor at a chosen moment while link and host are
  // still alive.
  auto monitor = std::make_unique<DiagMonitor>(*link_, shared, kKindFlags, *this, &clock_);
  monitor->Attach();
  ASSERT_EQ(connect(), 0);
  runPasses(2);
  EXPECT_EQ(monitor->WordCount(), 3u);
  EXPECT_TRUE(monitor->FlagSet(0));
  EXPECT_FALSE(monitor->FlagSet(1));
  EXPECT_FALSE(monitor->OutputsOn());

  // Outputs off: 8217 and nothing sent.
  monitor->ToggleFlag(1);
  runPasses(1);
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kOutputsOff});
  EXPECT_EQ(count("va3"), 0);

  monitor->SwitchOutputs();
  // The switch takes effect only after an exchange with the controller, so the test waits for the
  // monitor to see it.
  runUntil([&] { return monitor->OutputsOn(); });
  ASSERT_TRUE(sim_.state().outputsOn);
  // The argument is the position in the list, not the flag number: position 1 is flag 33.
  monitor->ToggleFlag(1);
  runUntil([&] { return monitor->FlagSet(1); });
  EXPECT_EQ((sim_.state().flagWords[{0x40, 1}]), 1u);  // flag 33 is bit 0 of word 1
  monitor->ToggleFlag(0);
  runUntil([&] { return !monitor->FlagSet(0); });
  EXPECT_EQ((sim_.state().flagWords[{0x40, 0}]), 0u);

  // Closing the window with the outputs on waits for the switch-off.
  monitor.reset();
  EXPECT_EQ(waits, std::vector<int>{DiagText::kWaitSwitchOff});
  EXPECT_FALSE(waitOpen);
  EXPECT_FALSE(sim_.state().outputsOn);
  // The one message is the earlier refusal with the outputs off; closing adds none.
  EXPECT_EQ(sink.ids.size(), 1u);
}

TEST_F(DiagMonitorTest, WriteDialogReadsWritesAndZeroesEverythingOnClose) {
  // Replaces the -7.0 from SetUp before the connection is made.
  sim_.state().parameters[{0x13, 0x2000}] = 7.0;
  ASSERT_EQ(connect(), 0);
  DawWriter writer(*link_, folder.context(), *this, &clock_);
  ASSERT_TRUE(writer.Start("Parameter schreiben"));
  // Until the first read has come in, a placeholder stands in place of a number.
  EXPECT_EQ(writer.CurrentValueText(), "*.*");
  runPasses(1);
  EXPECT_EQ(writer.CurrentValueText(), "2.50");
  writer.Select(1);
  // Selecting shows the value already read, without another pass. The decimals belong to the
  // entry: two for 2.50, one for 7.0.
  EXPECT_EQ(writer.CurrentValueText(), "7.0");

  // Trailing characters make the whole input invalid; "1.5x" is not taken as 1.5.
  EXPECT_FALSE(writer.Write("1.5x", "Neuer Wert:"));
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kBadNumberHead});
  EXPECT_TRUE(writer.Write("1.5", "Neuer Wert:"));
  runUntil([&] { return sim_.state().parameters[{0x13, 0x2000}] == 1.5; });

  const int writesBefore = count("va3");
  writer.Close();
  EXPECT_EQ(waits, std::vector<int>{DiagText::kWaitReset});
  EXPECT_EQ(count("va3"), writesBefore + 1);  // one request for the whole list
  // The test never wrote this variable, yet it goes to zero too: closing resets the whole list,
  // not just what was changed.
  EXPECT_EQ((sim_.state().parameters[{0x11, 0x1234}]), 0.0);
  EXPECT_EQ((sim_.state().parameters[{0x13, 0x2000}]), 0.0);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(DiagMonitorTest, WriteDialogWithoutDawEntriesEndsWith8225) {
  // Changes the copy in the temporary folder, so the other tests still get the full sample.
  platform::profile::writeString(folder.folder / "d_diagnose.def", "DAW", "Anza", "0");
  DawWriter writer(*link_, folder.context(), *this, &clock_);
  EXPECT_FALSE(writer.Start("Parameter schreiben"));
  EXPECT_EQ(sink.ids, std::vector<int>{DiagText::kCatalogueProblem});
}

}  // namespace
}  // namespace masks::diag

namespace masks::diag {
namespace {

// The simulator started on the sample catalogue holds exactly its variables.
TEST(DiagSimulatorCatalogue, HoldsExactlyTheCatalogueVariables) {
  DiagFolder f;
  tools::kvxsim::SimState s;
  std::string error;
  ASSERT_TRUE(tools::kvxsim::loadDiagCatalogue(f.folder / "d_diagnose.def", s, error)) << error;
  EXPECT_EQ(s.parameters.count({0x10, 0x100}), 1u);  // option numbers
  EXPECT_EQ(s.parameters.count({0x10, 0x200}), 1u);
  EXPECT_EQ(s.parameters.count({0x12, 0x103f}), 1u);  // array, last index
  // The array covers 0x1000 to 0x103f, so 0x1040 is the first number beyond its 64 elements.
  EXPECT_EQ(s.parameters.count({0x12, 0x1040}), 0u);
  // Two option numbers, 64 array elements and two single variables make 68; the exact size rules
  // out extra ones.
  EXPECT_EQ(s.parameters.size(), 2u + 1u + 64u + 1u);
  EXPECT_EQ(s.flagWords.count({0x40, 1}), 1u);  // flags 33..64
  EXPECT_EQ(s.flagWords.count({0x40, 2}), 0u);
  EXPECT_EQ(s.parameters.count({0x40, 1}), 0u);  // flags are not parameters
  EXPECT_FALSE(tools::kvxsim::loadDiagCatalogue(f.folder / "none.def", s, error));
}

}  // namespace
}  // namespace masks::diag
