// A recording against the simulated controller, through the link and the
// serial interface library: start, status steps, read-out into "tmp.gra",
// a refused read-out, and the disconnect.
#include <gtest/gtest.h>

#include "curves/core/ReceiverRecordingLink.h"
#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingHandOver.h"
#include "curves/core/RecordingRun.h"
#include "curves/core/tests/RecordingTestSupport.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/fs/Fs.h"
#include "tools/kvxsim/SimDataCommands.h"
#include "viewer/client/FakeRecordingViewerClient.h"

namespace curves {
namespace {

using testing::XyRef;

// The member order carries the set-up and the tear-down: view takes log and handOver takes viewer,
// so those come first. run is declared last and therefore destroyed first, while the document,
// window, view and link it was given still exist.
class XySim : public ctrllink::testing::LinkFixture {
 protected:
  // Both lists must be on disk before the document is built from the same folder. The channel list
  // has two references without an axis (the default -1) and one on axis 1, which gives the three
  // channels the tests count.
  XySim() {
    EXPECT_EQ(testing::StoreXyList(f, kXyChannelList,
                                   {XyRef(0x11, 0x1234), XyRef(0x13, 0x2000), XyRef(0x10, 0x100, 1)}),
              0);
    EXPECT_EQ(testing::StoreXyList(f, kXyTriggerList, {XyRef(0x11, 0x1234)}), 0);
    doc = std::make_unique<CXYDoc>(f.context());
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    // The window has to exist before run, because run takes its handle. The handler dereferences
    // run, so no message may be dispatched to this window until run is set below.
    window = std::make_unique<platform::msg::MessageWindow>(
        [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
          run->OnMessage(m, w, l);
          return platform::msg::LResult{0};
        },
        &clock_);
    viewer.answerAtOnce = viewer::client::ViewerReply{true, 1, {}};
    handOver.Create();
    run = std::make_unique<RecordingRun>(*doc, recordingLink, view, handOver, window->hwnd());
    run->Attach();
    // The cancel poll also moves time on: each call advances the clock by 50 and answers false, so
    // a wait that polls it sees time pass without being cancelled.
    ui_.cancelWhen = [this] {
      clock_.advance(50);
      return false;
    };
  }
  // Detaching in the destructor body happens before any member is destroyed, so run can still
  // reach its link and window.
  ~XySim() override { run->Detach(); }

  // Tests the condition before each round and gives up after 400 rounds, or 40000 on the clock.
  // Giving up reports nothing, so the caller has to check the result itself.
  template <class Done>
  void settle(Done done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      ctrllink::testing::pump();
      clock_.advance(100);
    }
  }
  // Looks at the newest event only; anything logged after the close makes it false again.
  bool closed() const { return !log.events.empty() && log.events.back().rfind("close", 0) == 0; }

  testing::XyFolder f;
  testing::XyLog log;
  testing::XyView view{log};
  viewer::client::FakeRecordingViewerClient viewer;
  RecordingHandOver handOver{&viewer};
  ReceiverRecordingLink recordingLink{*link_};
  std::unique_ptr<CXYDoc> doc;
  std::unique_ptr<platform::msg::MessageWindow> window;
  std::unique_ptr<RecordingRun> run;
};

TEST_F(XySim, ARecordingRunsToItsEndAndIsReadOut) {
  sim_.state().recordingValues = 120;
  ASSERT_EQ(connect(), 0);
  // The view starts at -2, so 0 can only come from a status call after the connect.
  settle([&] { return view.status == 0; });
  run->Start();
  settle([&] { return view.status == 1; });
  EXPECT_EQ(view.status, 1);
  tools::kvxsim::advanceRecording(sim_.state());
  settle([&] { return view.status == 2; });
  tools::kvxsim::advanceRecording(sim_.state());
  settle([&] { return view.status == 3; });

  run->ReadOut();
  settle([&] { return closed(); });
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.messages().empty()) << log.messages().front();
  ASSERT_TRUE(platform::fs::exists(f.path(kXyGraFile)));
  const XyDisplayModel& d = doc->Display();
  // The count checks stop the test on a mismatch, because the lines below index into these lists.
  ASSERT_EQ(d.channelCount, 3);
  ASSERT_EQ(d.valuesPerChannel, 120);
  EXPECT_DOUBLE_EQ(d.interval, 0.4);
  // Each channel is told apart by its samples: index 119 holds 119, index 5 of the second holds
  // 1005, and the third changes from 0 to 1 between indexes 9 and 10. Swapped or shifted channels
  // would fail here.
  EXPECT_EQ(d.channels[0].values[119], 119.0);
  EXPECT_EQ(d.channels[1].values[5], 1005.0);
  EXPECT_EQ(d.channels[2].values[9], 0.0);
  EXPECT_EQ(d.channels[2].values[10], 1.0);
  ASSERT_EQ(viewer.calls.size(), 2u);
  EXPECT_EQ(viewer.calls[0].method, "LoadGraphics");
}

TEST_F(XySim, ARefusedReadOutKeepsTheSetUpAndWritesNothing) {
  ASSERT_EQ(connect(), 0);
  run->Start();
  settle([&] { return view.status == 1; });
  // The controller refuses the read of a recording that has not finished.
  run->ReadOut();
  settle([&] { return closed() || !log.messages().empty(); });
  // Status passes may fall between the dialog events in varying number, so they are dropped before
  // the order is compared.
  std::vector<std::string> dialogs;  // the events without the status passes
  for (const std::string& e : log.events)
    if (e.rfind("status", 0) != 0) dialogs.push_back(e);
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0], "wait");
  // The wait dialog must be closed before the message box appears.
  EXPECT_EQ(dialogs[1], "close");
  EXPECT_EQ(dialogs[2].rfind("msg 12017", 0), 0u);
  EXPECT_FALSE(platform::fs::exists(f.path(kXyGraFile)));
  EXPECT_EQ(doc->SetupList(0).size(), 3u);

  link_->Disconnect();
  // -1 differs from the view's starting value of -2, so it shows that the disconnect was reported.
  settle([&] { return view.status == -1; });
  EXPECT_EQ(view.status, -1);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

}  // namespace
}  // namespace curves
