// The exchange with the controller on connect: fetch, comparison, choice,
// send, and the acknowledgement that the link waits for, with a link whose
// requests each test completes.
#include <gtest/gtest.h>

#include <cstring>

#include "fieldbus/core/BusExchange.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/testing/FileBytes.h"

namespace fieldbus {
namespace {

using ctrllink::testing::Recorder;
using testing::MakeTable;

// The connect message carries the number of the message that the link window must get back. Two
// different numbers let acks() tell a connect acknowledgement from a disconnect one.
constexpr std::uint32_t kAck = 0x402;
constexpr std::uint32_t kDisconnectAck = 0x403;

class FakeView : public BusExchangeView {
 public:
  void ShowTable() override { log += "show "; }
  // Answers come from the front of the list, so {kCompare, kSendDocument} plays two rounds of the
  // same dialog. With no answer left it returns kKeepDocument, which is how a test plays a user
  // who closes the dialog.
  int AskChoice() override {
    log += "ask ";
    if (choices.empty()) return Choice::kKeepDocument;
    const int c = choices.front();
    choices.erase(choices.begin());
    return c;
  }
  void ShowComparison(const std::string& doc, const std::string& controller) override {
    log += "compare ";
    texts = {doc, controller};
  }
  std::string log;
  std::vector<int> choices;
  std::pair<std::string, std::string> texts;
};

class BusExchangeTest : public ::testing::Test {
 protected:
  BusExchangeTest() {
    ctrllink::testing::ensureCoreApp();
    link.window = linkWindow.hwnd();
    EXPECT_TRUE(doc.Open());
  }
  // Delivers the connect message straight to the exchange, so AttachToLink is not needed first.
  // The fetch is requested before this returns, and its buffer is then known to the fake link.
  void connect() {
    link.connected = true;
    exchange.OnMessage(WM_BM_LINK_CONNECT, kAck, 0);
  }
  // The controller answers the fetch with this table (none: no table).
  void completeFetch(const BusTabelle* controller, std::uint32_t code = 0) {
    // Needs a fetch that was accepted before; without a buffer the assertion leaves this helper.
    ASSERT_NE(link.fetchBuffer, nullptr);
    if (code == 0) {
      // A missing table is played by four 0xFF bytes at the start with zeros behind them.
      BusImage image{};
      if (controller)
        image = ToControllerImage(*controller);
      else
        std::memset(image.data(), 0xFF, 4);
      // The bytes must be in the exchange's own buffer before the completion message below,
      // because the exchange reads them while handling it.
      std::memcpy(link.fetchBuffer, image.data(), image.size());
    }
    // A failed fetch carries the value 9, which comes back in the text: code 0x21 gives "link
    // 33/9".
    exchange.OnMessage(WM_BM_TABLE_FETCHED, code, code ? 9 : 0);
  }
  // Acknowledgements are posted, so the queue is pumped before counting. The count covers the
  // whole test and is not reset between connects.
  int acks(std::uint32_t message = kAck) {
    ctrllink::testing::pump(3);
    return static_cast<int>(linkWindow.only(message).size());
  }

  platform::msg::ManualClock clock{0};
  Recorder linkWindow{&clock};
  Recorder self{&clock};
  // Declared before the document so that its messages already go to the recorder. The exchange
  // comes last, since it is built from the document, link, view and window above it, and it is
  // destroyed first.
  testing::RecordingSink sink;
  testing::ControllerFolder folder{testing::Fixture("canopen-two-blocks.abs")};
  CBMDoc doc{folder.folder.path(), "d_"};
  testing::FakeBusLink link;
  FakeView view;
  BusExchange exchange{doc, link, view, self.hwnd()};
};

// The second "show" without an "ask" is the proof that equal tables need no decision. The
// acknowledgement waits for the fetch, not for the connect message.
TEST_F(BusExchangeTest, EqualTablesShowNoDialogAndAcknowledgeAfterTheFetch) {
  exchange.AttachToLink();
  EXPECT_EQ(link.registered, WM_BM_LINK_CONNECT);
  EXPECT_EQ(view.log, "show ");
  connect();
  EXPECT_EQ(exchange.AwaitedMessage(), WM_BM_TABLE_FETCHED);
  EXPECT_EQ(acks(), 0);
  const BusTabelle same = doc.Working();
  completeFetch(&same);
  EXPECT_EQ(view.log, "show show ");
  EXPECT_EQ(acks(), 1);
  EXPECT_FALSE(exchange.Awaiting());
}

// After the comparison the choice is asked again, hence two answers. Sending starts a second
// request, and the acknowledgement moves behind its completion.
TEST_F(BusExchangeTest, ChoosingTheSendAcknowledgesOnlyAfterTheSendCompletes) {
  connect();
  view.choices = {Choice::kCompare, Choice::kSendDocument};
  completeFetch(nullptr);  // the controller holds no table
  EXPECT_EQ(view.log, "ask compare ask show ");
  EXPECT_EQ(view.texts.second, "<20053>");
  EXPECT_EQ(link.calls, (std::vector<std::string>{"fetch", "send"}));
  EXPECT_EQ(link.sendOption, 1);
  // The send passes the table in the controller's form, so it is compared with the converted image
  // and not with the working table itself.
  EXPECT_EQ(link.sent, ToControllerImage(doc.Working()));
  EXPECT_EQ(acks(), 0);
  EXPECT_EQ(exchange.AwaitedMessage(), WM_BM_TABLE_SENT);
  exchange.OnMessage(WM_BM_TABLE_SENT, 0, 0);
  EXPECT_EQ(acks(), 1);
  // The document's lists are its own again.
  EXPECT_EQ(doc.Lists(kReceive, 0).refs.size(), 2u);
}

// The fetched table is built without list texts. The text with axis 1 is therefore derived again
// from object 0x2002 and the definition, and the single "fetch" shows that nothing goes back to
// the controller.
TEST_F(BusExchangeTest, TakingTheControllersTableReplacesTheWorkingTableOnly) {
  connect();
  const BusTabelle controller = MakeTable(kBusCanOpen, {{{0x2002, 0, -1, 4, 1}}}, {});
  view.choices = {Choice::kTakeController};
  completeFetch(&controller);
  EXPECT_EQ(acks(), 1);
  EXPECT_EQ(doc.Working().rxBlocks[0].entries[0].objectNumber, 0x2002);
  EXPECT_STREQ(doc.Working().rxLists[0], "Sollgeschwindigkeit  (.1);");
  EXPECT_TRUE(doc.IsTableModified());
  EXPECT_EQ(link.calls, (std::vector<std::string>{"fetch"}));
}

// No choice is scripted here, so the view answers kKeepDocument. The tables differ, yet the link
// is acknowledged without a send.
TEST_F(BusExchangeTest, ClosingTheChoiceKeepsTheDocumentsTableAndSendsNothing) {
  connect();
  const BusTabelle before = doc.Working();
  const BusTabelle controller = MakeTable(kBusCanOpen, {{{0x2002, 0, -1, 4, 1}}}, {});
  completeFetch(&controller);
  EXPECT_EQ(view.log, "ask show ");
  EXPECT_TRUE(SameTable(doc.Working(), before));
  EXPECT_STREQ(doc.Working().rxLists[0], before.rxLists[0]);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"fetch"}));
  EXPECT_EQ(acks(), 1);
}

// Object 0x2999 has no description in the definition, so the comparison falls back to its
// hexadecimal number in brackets. Taking such a table must still end in an acknowledgement.
TEST_F(BusExchangeTest, AnUndescribableEntryIsOfferedAndShownByItsNumber) {
  connect();
  BusTabelle controller = doc.Working();
  controller.rxBlocks[0].entries[1].objectNumber = 0x2999;
  view.choices = {Choice::kCompare, Choice::kTakeController};
  completeFetch(&controller);
  EXPECT_NE(view.texts.second.find("[2999]"), std::string::npos) << view.texts.second;
  EXPECT_EQ(acks(), 1);
}

// The disconnect arrives while the fetch is open, so its acknowledgement is held back until the
// fetch completes. It then takes the place of the connect acknowledgement, which is not sent at
// all.
TEST_F(BusExchangeTest, ADisconnectDuringAnExchangeIsAcknowledgedWhenItCompletes) {
  connect();
  exchange.OnMessage(WM_BM_LINK_DISCONNECT, kDisconnectAck, 0);
  EXPECT_FALSE(exchange.Connected());
  EXPECT_EQ(acks(kDisconnectAck), 0);
  view.choices = {Choice::kSendDocument};
  completeFetch(nullptr);
  // No send while disconnected, and the link is not left waiting.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"fetch"}));
  EXPECT_EQ(acks(kDisconnectAck), 1);
  EXPECT_EQ(acks(kAck), 0);
}

// With no request open there is no completion to wait for, so the acknowledgement must come from
// the disconnect message itself.
TEST_F(BusExchangeTest, AnIdleDisconnectIsAcknowledgedAtOnce) {
  connect();
  const BusTabelle same = doc.Working();
  completeFetch(&same);
  exchange.OnMessage(WM_BM_LINK_DISCONNECT, kDisconnectAck, 0);
  EXPECT_EQ(acks(kDisconnectAck), 1);
}

TEST_F(BusExchangeTest, FailedRequestsShowTheLinksTextAndStillAcknowledge) {
  // Code 5 refuses the fetch as it is requested. No completion follows, so the error text and the
  // acknowledgement must both come out of connect().
  link.queueCodes = {5};
  connect();
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"link 5/0"}));
  EXPECT_EQ(acks(), 1);

  connect();
  completeFetch(nullptr, 0x21);
  EXPECT_EQ(sink.shown.back(), "link 33/9");
  EXPECT_EQ(acks(), 2);

  // The third failure comes after a successful fetch, in the send: 0x22 with value 4 reads "link
  // 34/4". The count of 3 means one acknowledgement for each of the three connects.
  connect();
  view.choices = {Choice::kSendDocument};
  completeFetch(nullptr);
  exchange.OnMessage(WM_BM_TABLE_SENT, 0x22, 4);
  EXPECT_EQ(sink.shown.back(), "link 34/4");
  EXPECT_EQ(acks(), 3);
  EXPECT_TRUE(doc.Working().busType == kBusCanOpen);
}

}  // namespace
}  // namespace fieldbus
