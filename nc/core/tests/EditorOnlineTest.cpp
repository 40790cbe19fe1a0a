// An NC editor on the controller link: going online and offline, the
// deferred answer to a disconnect, the line-request chain and its failures.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "nc/core/NcEditorOnline.h"
#include "nc/core/NcLink.h"

namespace nc {
namespace {

using Hwnd = platform::msg::Hwnd;
// Editor and link have different handles, so a request or an answer that goes to the wrong window
// fails the checks in the fakes.
constexpr Hwnd kEditor = static_cast<Hwnd>(7);
constexpr Hwnd kLink = static_cast<Hwnd>(9);
// The message number the link wants back as its answer. A connect carries this one and a
// disconnect the next, so the list of answers shows which was given.
constexpr std::uint32_t kAck = 0x402;

// Records what the editor asks of the link and answers nothing by itself. The transfer calls are
// not part of these tests and just return 0.
class FakeLink : public NcLink {
 public:
  Hwnd LinkWindow() const override { return kLink; }
  void RegisterLinkListener(Hwnd, std::uint32_t base) override { registered.push_back(base); }
  void UnregisterLinkListener(Hwnd, std::uint32_t) override { ++unregistered; }
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  bool HasExport(const std::string&) const override { return true; }
  int SendeNCProgramm(Hwnd, std::uint32_t, const std::string&, const iflib::ProtoRecordList&,
                      const std::string&, int, int, int, int, const std::string&) override {
    return 0;
  }
  int HoleNCProgrammZip(Hwnd, std::uint32_t, const std::string&, const std::string&, const std::string&,
                        std::uint32_t*, std::uint32_t*, int) override {
    return 0;
  }
  std::string ErrorText(std::uint32_t code, std::uint32_t) const override {
    return "link " + std::to_string(code);
  }
  // Keeps the pointer instead of filling it, as the line arrives later. The caller's variable
  // therefore has to stay valid until kLineDone comes in. A requestResult other than 0 refuses the
  // request at once.
  int HoleAktuelleNCZeile(Hwnd target, std::uint32_t message, std::uint32_t* line,
                          std::uint8_t mask) override {
    EXPECT_EQ(target, kEditor);
    EXPECT_EQ(message, editor::kLineDone);
    buffer = line;
    masks.push_back(mask);
    return requestResult;
  }
  std::vector<std::uint32_t> registered;
  int unregistered = 0;
  std::uint32_t* buffer = nullptr;
  std::vector<int> masks;
  int requestResult = 0;
};

// Plays the editor window and keeps each call for the tests. count is the balance of CountIn and
// CountOut, so counting twice shows as 2 or -1.
class FakeHost : public NcEditorOnlineHost {
 public:
  Hwnd EditorWindow() const override { return kEditor; }
  bool CommOnline() const override { return commOnline; }
  void CountIn() override { ++count; }
  void CountOut() override { --count; }
  void SetReadOnly(bool on) override { readOnly = on; }
  // The answer is recorded even when postWorks is false; the return value alone tells the editor
  // that posting failed.
  bool PostAck(Hwnd window, std::uint32_t message) override {
    EXPECT_EQ(window, kLink);
    acks.push_back(message);
    return postWorks;
  }
  bool RParamWindowsOpen() const override { return rParamOpen; }
  void CloseOffline() override { ++closed; }
  void SelectExecutingLine(std::uint32_t line) override { selected.push_back(line); }
  void Warn(int id, const std::string& detail) override { warnings.emplace_back(id, detail); }

  bool commOnline = true;
  int count = 0;
  bool readOnly = false;
  bool postWorks = true;
  bool rParamOpen = false;
  int closed = 0;
  std::vector<std::uint32_t> acks, selected;
  std::vector<std::pair<int, std::string>> warnings;
};

class EditorOnlineTest : public ::testing::Test {
 protected:
  // Registers up front because a connect that reaches an unregistered editor only brings a
  // warning.
  EditorOnlineTest() { online.Register(); }
  // The notifications name the link object; the answers go to the link's window.
  void connect() { online.OnMessage(editor::kLinkConnect, kAck, kLinkObject); }
  void disconnect() { online.OnMessage(editor::kLinkDisconnect, kAck + 1, kLinkObject); }
  // Unlike kLink, so an answer posted to this value instead of the link's window is caught in
  // PostAck.
  static constexpr platform::msg::LParam kLinkObject = 0x1234;
  // The controller answers the pending request with line.
  void complete(std::uint32_t line, std::uint32_t code = 0) {
    // A fatal assertion leaves only this helper, which is enough to keep the write below from
    // going through a null pointer.
    ASSERT_NE(link.buffer, nullptr);
    *link.buffer = line;
    online.OnMessage(editor::kLineDone, code, 0);
  }
  // online holds on to both fakes, so it is declared last and destroyed first.
  FakeLink link;
  FakeHost host;
  NcEditorOnline online{host, &link, 1};
};

// The mask is 1 shifted by the slot, so slot 3 gives 8. It has eight bits, and a slot outside 0 to
// 7 gives 0, which names no program.
TEST_F(EditorOnlineTest, ProgramMaskHasTheSlotsBitUpToSlotSeven) {
  EXPECT_EQ(NcEditorOnline::ProgramMask(0), 1);
  EXPECT_EQ(NcEditorOnline::ProgramMask(3), 8);
  EXPECT_EQ(NcEditorOnline::ProgramMask(7), 0x80);
  EXPECT_EQ(NcEditorOnline::ProgramMask(8), 0);
  EXPECT_EQ(NcEditorOnline::ProgramMask(-1), 0);
}

// The link gets its answer in either case. The first connect must leave no trace in the editor; a
// count of 1 after the second shows that the first was not counted.
TEST_F(EditorOnlineTest, ConnectAnswersAndGoesOnlineOnlyWhileTheNcSideIsOnline) {
  host.commOnline = false;
  connect();
  EXPECT_EQ(host.acks, std::vector<std::uint32_t>{kAck});
  EXPECT_FALSE(online.online());
  EXPECT_FALSE(host.readOnly);
  host.commOnline = true;
  connect();
  EXPECT_TRUE(online.online());
  EXPECT_TRUE(host.readOnly);
  EXPECT_EQ(host.count, 1);
  disconnect();
  EXPECT_FALSE(online.online());
  EXPECT_FALSE(host.readOnly);
  EXPECT_EQ(host.count, 0);
  EXPECT_EQ(host.acks.back(), kAck + 1);
}

// The first warning comes from a second editor object that was not registered. The second comes
// from the registered one: without a posted answer it must not go online.
TEST_F(EditorOnlineTest, ConnectWithoutRegistrationOrPostingShowsItsWarning) {
  NcEditorOnline unregistered(host, &link, 1);
  unregistered.OnConnect(kAck, kLink);
  host.postWorks = false;
  connect();
  EXPECT_FALSE(online.online());
  ASSERT_EQ(host.warnings.size(), 2u);
  EXPECT_EQ(host.warnings[0].first, editor::kTextNotRegistered);
  EXPECT_EQ(host.warnings[1].first, editor::kTextAckFailed);
}

TEST_F(EditorOnlineTest, TrackingRequestsAgainAfterEveryLineUntilSwitchedOff) {
  connect();
  online.ToggleTracking();
  complete(1);
  complete(5);
  online.ToggleTracking();  // off: the pending request still completes
  EXPECT_TRUE(online.requestPending());
  complete(6);
  EXPECT_FALSE(online.requestPending());
  EXPECT_EQ(host.selected, (std::vector<std::uint32_t>{1, 5, 6}));
  EXPECT_EQ(link.masks, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(host.warnings.empty());
}

// While a request is pending, the link still holds a pointer to the editor's line variable. The
// disconnect is therefore only noted, and the editor stays online and read-only. When the line
// arrives, the answer goes out, the editor goes offline and tracking ends, so no new request
// starts on a link that is closing.
TEST_F(EditorOnlineTest, ADisconnectDuringARequestIsAnsweredWhenItCompletes) {
  connect();
  online.ToggleTracking();
  disconnect();
  EXPECT_EQ(host.acks.size(), 1u);  // only the connect's
  EXPECT_TRUE(online.online());
  EXPECT_TRUE(host.readOnly);
  complete(3);
  EXPECT_EQ(host.acks, (std::vector<std::uint32_t>{kAck, kAck + 1}));
  EXPECT_FALSE(online.online());
  EXPECT_FALSE(host.readOnly);
  EXPECT_FALSE(online.tracking());
  EXPECT_EQ(link.masks.size(), 1u);  // no further request
}

TEST_F(EditorOnlineTest, NoExecutingLineOrAFailedRequestEndsTracking) {
  connect();
  online.ToggleTracking();
  complete(0);
  EXPECT_FALSE(online.tracking());
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0].first, editor::kTextNoExecutingLine);
  EXPECT_TRUE(host.selected.empty());
  link.requestResult = 6;
  online.ToggleTracking();
  EXPECT_FALSE(online.tracking());
  EXPECT_FALSE(online.requestPending());
  EXPECT_EQ(host.warnings.back(), (std::pair<int, std::string>{0, "link 6"}));
}

// The link still gets its answer to the disconnect, although the editor closes itself.
TEST_F(EditorOnlineTest, OfflineWithRParameterWindowsOpenClosesTheEditor) {
  connect();
  host.rParamOpen = true;
  disconnect();
  EXPECT_EQ(host.acks.back(), kAck + 1);
  EXPECT_EQ(host.warnings.back().first, editor::kTextClosedOffline);
  EXPECT_EQ(host.closed, 1);
}

// Releasing while online also takes back the count made at the connect. The second call must find
// nothing to do, or the count would fall to -1 and the link would be told twice.
TEST_F(EditorOnlineTest, ReleasingCountsOutAndUnregistersOnce) {
  connect();
  online.ReleaseLink();
  online.ReleaseLink();
  EXPECT_EQ(host.count, 0);
  EXPECT_EQ(link.unregistered, 1);
  EXPECT_EQ(online.registration(), 0);
}

}  // namespace
}  // namespace nc
