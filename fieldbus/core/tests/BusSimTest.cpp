// The exchange on connect against the simulated controller, through the
// link and the serial interface library.
#include <gtest/gtest.h>

#include "fieldbus/core/BusExchange.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/ReceiverBusLink.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/FileBytes.h"

namespace fieldbus {
namespace {

// Answers every question with the send and counts the questions, so a test can tell whether a
// connect found a difference.
class SimView : public BusExchangeView {
 public:
  void ShowTable() override {}
  int AskChoice() override {
    ++asked;
    return choice;
  }
  void ShowComparison(const std::string&, const std::string&) override {}
  int choice = Choice::kSendDocument;
  int asked = 0;
};

class BusSimTest : public ctrllink::testing::LinkFixture {
 protected:
  BusSimTest() {
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    EXPECT_TRUE(doc.Open());
    // The exchange needs the window's handle, so the window is made first. Its handler looks up
    // the exchange when a message arrives, and so no message may be dispatched before the exchange
    // exists.
    window = std::make_unique<platform::msg::MessageWindow>(
        [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
          exchange->OnMessage(m, w, l);
          return platform::msg::LResult{0};
        },
        &clock_);
    exchange = std::make_unique<BusExchange>(doc, busLink, view, window->hwnd());
    // The link waits for the listeners in a loop; the manual clock moves on meanwhile.
    ui_.cancelWhen = [this] {
      clock_.advance(50);
      return false;
    };
  }
  // Detaching in the destructor body happens while the window, the link and the document still
  // exist.
  ~BusSimTest() override { exchange->Detach(); }
  // Runs until no exchange is awaited.
  void settle() {
    // The bound of 400 rounds, 100 clock units each, ends the loop even if a completion stays
    // away. The pump after it delivers what the last step posted.
    for (int i = 0; i < 400 && exchange->Awaiting(); ++i) {
      ctrllink::testing::pump();
      clock_.advance(100);
    }
    ctrllink::testing::pump();
  }

  testing::RecordingSink sink;
  testing::ControllerFolder folder{testing::Fixture("canopen-two-blocks.abs")};
  CBMDoc doc{folder.folder.path(), "d_"};
  ReceiverBusLink busLink{*link_};
  SimView view;
  // Declared before the exchange, so the exchange is destroyed first and its window handle stays
  // valid until then.
  std::unique_ptr<platform::msg::MessageWindow> window;
  std::unique_ptr<BusExchange> exchange;
};

// The first connect finds no table, asks once and sends the document's. The second connect fetches
// that table back, finds it equal and leaves the count at 1.
TEST_F(BusSimTest, TheSentTableIsTheControllersAndTheNextConnectAsksNothing) {
  exchange->AttachToLink();
  ASSERT_EQ(connect(), 0);  // the controller holds no table
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(sink.shown.empty()) << sink.shown.front();
  const BusImage image = ToControllerImage(doc.Working());
  // Compares the simulated controller's stored bytes with the converted image, which covers the
  // whole way through the link and the serial library.
  EXPECT_EQ(sim_.state().busTable, std::string(image.begin(), image.end()));
  EXPECT_FALSE(exchange->AcknowledgementPending());

  link_->Disconnect();
  ctrllink::testing::pump();
  ASSERT_EQ(connect(), 0);
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_FALSE(exchange->AcknowledgementPending());
}

}  // namespace
}  // namespace fieldbus
