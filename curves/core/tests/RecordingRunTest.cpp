// The recording run against a fake link and a fake viewer: the order of
// wait dialog and messages, refusals before anything is sent, and the
// hand-over's answers.
#include <gtest/gtest.h>

#include "curves/core/RecordingConstants.h"
#include "curves/core/RecordingHandOver.h"
#include "curves/core/RecordingRun.h"
#include "curves/core/tests/RecordingTestSupport.h"
#include "platform/fs/Fs.h"
#include "viewer/client/FakeRecordingViewerClient.h"

namespace curves {
namespace {

using testing::XyRef;
using viewer::client::ViewerReply;

// Holds a run between a fake link and a fake viewer; the tests play the controller by filling the
// document's result and passing in the message that reports it. Its members are public because the
// case tables use them through an XyRun reference.
class XyRun : public ::testing::Test {
 public:
  XyRun() {
    // The channel list is stored before the document is built, as the document reads it on
    // construction.
    EXPECT_EQ(testing::StoreXyList(f, kXyChannelList, {XyRef(0x11, 0x1234), XyRef(0x13, 0x2000)}), 0);
    doc = std::make_unique<CXYDoc>(f.context());
    handOver.Create();
    // Without a window no message arrives by itself, so each step of the run happens when a test
    // calls OnMessage.
    run = std::make_unique<RecordingRun>(*doc, link, view, handOver, platform::msg::Hwnd::Null);
  }
  // The set-up read answers two channels of `values` values.
  void SettingsDone(int channels = 2, int values = 4) {
    // The answer is placed in the result first and reported afterwards, because the run reads it
    // from there when the message comes.
    doc->GetResult().channelCount = channels;
    doc->GetResult().valuesPerChannel = values;
    run->OnMessage(WM_XY_SETTINGS_DONE, 0, 0);
  }
  void DataDone() {
    // To be called after SettingsDone, which makes the run allocate the channels these references
    // belong to. The values stay as allocated.
    doc->GetResult().channelRefs = doc->SetupList(0).refs;
    doc->GetResult().divider = 1;
    doc->GetResult().timeBase = 0.4;
    run->OnMessage(WM_XY_DATA_DONE, 0, 0);
  }

  testing::XyFolder f;
  testing::XyLog log;
  // View and messages write into the same log, which is how the tests can check the order of
  // dialog and message.
  testing::XyView view{log};
  testing::FakeRecordingLink link;
  viewer::client::FakeRecordingViewerClient viewer;
  RecordingHandOver handOver{&viewer};
  std::unique_ptr<CXYDoc> doc;
  std::unique_ptr<RecordingRun> run;
};

// Follows a read-out from end to end: the set-up is requested, its arrival triggers the data
// request, and the arrival of the data closes the wait dialog, writes the file and sends the
// viewer two calls, one to load and one to show.
TEST_F(XyRun, AReadOutWritesTheFileAndHandsItToTheViewer) {
  run->ReadOut();
  SettingsDone();
  DataDone();
  // The fake link notes each request by the message that will answer it.
  EXPECT_EQ(link.queued, (std::vector<std::uint32_t>{WM_XY_SETTINGS_DONE, WM_XY_DATA_DONE}));
  EXPECT_EQ(log.events, (std::vector<std::string>{"wait", "close"}));
  EXPECT_TRUE(platform::fs::exists(f.path(kXyGraFile)));
  ASSERT_EQ(viewer.calls.size(), 2u);
  EXPECT_EQ(viewer.calls[0].method, "LoadGraphics");
  EXPECT_EQ(viewer.calls[0].args.at(0).toString().toStdString(), f.path(kXyGraFile));
  EXPECT_EQ(viewer.CommandText(1), "SHOW");
  // The controller's set-up is the document's now.
  EXPECT_EQ(doc->GetSetup().timeBase, 0.4);
  EXPECT_EQ(doc->GetSetup().channelRefs.at(0).controller, 200);
}

TEST_F(XyRun, FailuresOfTheReadOutCloseTheWaitDialogBeforeTheirMessage) {
  struct Case {
    const char* name;
    std::function<void(XyRun&)> act;
    std::vector<std::string> events;
  };
  // Each case lists the log from the start of the read-out. Codes are passed in hex and shown in
  // decimal: 0x103 and 0x21 become "link 259 33", 0x107 becomes 263. The 10 x 381 values cost (2 x
  // 10 + 1) x 381 = 8001, more than the document allocates, so that message carries a second id
  // and no link codes.
  const Case cases[] = {
      {"the set-up read fails",
       [](XyRun& t) { t.run->OnMessage(WM_XY_SETTINGS_DONE, 0x103, 0x21); },
       {"wait", "close", "msg 12017\n\nlink 259 33"}},
      {"the data request fails at once",
       [](XyRun& t) {
         // Refuses the data request alone, so the set-up request still goes out and the failure
         // comes in the middle of the run.
         t.link.refuse = [](std::uint32_t m) { return m == WM_XY_DATA_DONE ? 5 : 0; };
         t.SettingsDone();
       },
       {"wait", "close", "msg 12017\n\nlink 5 0"}},
      {"the values do not fit",
       [](XyRun& t) { t.SettingsDone(10, 381); },
       {"wait", "close", "msg 12017 12015\n\n"}},
      {"the data read fails",
       [](XyRun& t) {
         t.SettingsDone();
         t.run->OnMessage(WM_XY_DATA_DONE, 0x107, 0);
       },
       {"wait", "close", "msg 12017\n\nlink 263 0"}},
      {"a channel the catalogue does not know",
       [](XyRun& t) {
         t.SettingsDone();
         // Set after the channels were allocated, so the unknown reference is met when the
         // finished recording is taken over, later than in the cases above.
         t.doc->GetResult().channelRefs = {XyRef(0x11, 0x1234), XyRef(0x77, 1)};
         t.run->OnMessage(WM_XY_DATA_DONE, 0, 0);
       },
       {"wait", "close", "msg 12017 12029\n\n"}},
  };
  for (const Case& c : cases) {
    XyRun& t = *this;
    log.events.clear();
    // Undoes what the case before left: a refusing link, or channels that would block the next
    // allocation.
    link.refuse = [](std::uint32_t) { return 0; };
    doc->FreeResult();
    run->ReadOut();
    c.act(t);
    EXPECT_EQ(log.events, c.events) << c.name;
    // After a failure there is no file, the document still has its own two channels, and the
    // viewer has heard nothing.
    EXPECT_FALSE(platform::fs::exists(f.path(kXyGraFile))) << c.name;
    EXPECT_EQ(doc->SetupList(0).size(), 2u) << c.name;
    EXPECT_TRUE(viewer.calls.empty()) << c.name;
  }
}

// Tries three reasons against a start: no link, no channels, too many channels. The first two are
// refused silently, as CanStart already says no; the third gives the message.
TEST_F(XyRun, StartIsRefusedBeforeAnythingIsSent) {
  EXPECT_TRUE(run->CanStart());
  link.connected = false;
  EXPECT_FALSE(run->CanStart());
  run->Start();
  link.connected = true;
  doc->SetSetupLists(0, {});
  EXPECT_FALSE(run->CanStart());
  run->Start();
  masks::diag::ParamListe five;
  // The references differ from one another, so the list is refused for its length and not for a
  // repeated channel.
  for (std::uint32_t i = 0; i < 5; ++i) five.append(XyRef(0x11, 0x1234 + i), {});
  doc->SetSetupLists(0, five);
  run->Start();
  EXPECT_TRUE(link.queued.empty());
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"msg 12031"}));
  // Four channels are accepted where five were not, so the limit for starting is four, below the
  // ten that a read-out may bring.
  five.removeAt(4);
  doc->SetSetupLists(0, five);
  run->Start();
  EXPECT_EQ(link.queued, (std::vector<std::uint32_t>{WM_XY_INIT_DONE}));
}

// Covers the status polling and a link lost during a read-out.
TEST_F(XyRun, StatusPassesAndDisconnect) {
  run->Attach();
  EXPECT_EQ(link.queued, (std::vector<std::uint32_t>{WM_XY_STATUS_DONE}));
  run->OnMessage(WM_XY_STATUS_DONE, 0, 0);
  run->OnMessage(WM_XY_STATUS_DONE, 0x107, 0);  // a failing pass is reported and polled again
  // Two passes have been answered, but no more than one request has followed the one from Attach.
  EXPECT_EQ(link.queued.size(), 2u);
  run->ReadOut();
  // The loss of the link has to close the wait dialog of the running read-out and set the status
  // back to -1. The log shows no message for it.
  run->OnMessage(WM_XY_LINK_DISCONNECT, 0x403, 0);
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"status -1", "msg 12016\n\nlink 263 0", "wait", "close", "status -1"}));
  EXPECT_EQ(view.status, -1);
}

TEST_F(XyRun, TheViewerAnswersAreReported) {
  struct Case {
    const char* name;
    ViewerReply load;
    ViewerReply command;
    std::vector<std::string> messages;
  };
  // The value in the reply to the load call decides: 7 counts as loaded, 0 as not loaded. When
  // both calls fail on the bus the user gets one message, not two.
  const Case cases[] = {
      {"loaded", {true, 7, {}}, {true, {}, {}}, {}},
      {"not loaded", {true, 0, {}}, {true, {}, {}}, {"msg 12028"}},
      {"bus error on both calls", {false, {}, "gone"}, {false, {}, "gone"}, {"msg 12027gone\n\n 3"}},
  };
  for (const Case& c : cases) {
    log.events.clear();
    viewer.calls.clear();
    run->ShowRecording();
    // Both calls are out before either is answered; the run does not wait for the load to finish
    // before it asks for the show.
    ASSERT_EQ(viewer.calls.size(), 2u) << c.name;
    viewer.Answer(0, c.load);
    viewer.Answer(1, c.command);
    EXPECT_EQ(log.messages(), c.messages) << c.name;
  }
}

// A viewer that is neither on the bus nor startable by it may be starting:
// the recording goes to it when it comes up, or the user is told in words
// when it does not come in time; the view is never locked out of the viewer.
TEST(XyHandOver, AViewerNotThereYetIsWaitedForThenToldInWords) {
  testing::XyLog log;
  viewer::client::FakeRecordingViewerClient viewer;
  viewer.reachable = false;
  RecordingHandOver handOver(&viewer);
  // Create succeeds without a viewer, since the viewer is needed no earlier than the first
  // recording to show.
  EXPECT_TRUE(handOver.Create());
  EXPECT_TRUE(log.messages().empty()) << "nothing to say before a recording is shown";

  handOver.ShowRecording("/tmp/a.gra");
  handOver.ShowRecording("/tmp/b.gra");  // while waiting: one wait, the latest file
  ASSERT_EQ(viewer.waits.size(), 1u);
  EXPECT_EQ(viewer.waits[0].wait, kXyViewerStartWait);
  EXPECT_TRUE(viewer.calls.empty());
  // The viewer came up in time: the file shown last, b.gra, is sent and a.gra is dropped.
  viewer.EndWait(0, true);
  ASSERT_EQ(viewer.calls.size(), 2u);
  EXPECT_EQ(viewer.calls[0].args.at(0).toString(), QStringLiteral("/tmp/b.gra"));
  EXPECT_EQ(viewer.CommandText(1), QStringLiteral("SHOW"));
  EXPECT_TRUE(log.messages().empty());

  handOver.ShowRecording("/tmp/c.gra");
  // The second wait has index 1, because the first had ended and c.gra needed a new one. It runs
  // out, so the viewer gets no call and the user gets the message.
  viewer.EndWait(1, false);
  EXPECT_EQ(viewer.calls.size(), 2u);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"msg 12032"}));

  // Registered with the bus meanwhile: the next show goes out at once.
  viewer.reachable = true;
  handOver.ShowRecording("/tmp/d.gra");
  // Still two waits: a reachable viewer is called directly.
  EXPECT_EQ(viewer.waits.size(), 2u);
  ASSERT_EQ(viewer.calls.size(), 4u);
  EXPECT_EQ(viewer.calls[2].args.at(0).toString(), QStringLiteral("/tmp/d.gra"));
}

// The wait outlives the hand-over that asked for it, so its end must not reach the destroyed
// object. Both outcomes are played, the viewer coming up and the time running out, and neither may
// cause a call or a message.
TEST(XyHandOver, AWaitOfAViewGoneIsDropped) {
  testing::XyLog log;
  viewer::client::FakeRecordingViewerClient viewer;
  viewer.reachable = false;
  {
    // The inner scope ends the hand-over while its wait is still open; viewer and log live on to
    // be checked.
    RecordingHandOver handOver(&viewer);
    handOver.Create();
    handOver.ShowRecording("/tmp/a.gra");
  }
  viewer.EndWait(0, true);
  viewer.EndWait(0, false);
  EXPECT_TRUE(viewer.calls.empty());
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace curves
