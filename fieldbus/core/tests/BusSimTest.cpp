// The exchange on connect against the simulated controller, through the
// link and the serial interface library; and with the older library that
// leaves the bus table to the terminal program, through its stand-in.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <filesystem>

#include "fieldbus/core/BusExchange.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/ReceiverBusLink.h"
#include "fieldbus/core/tests/FieldbusTestSupport.h"
#include "link/core/CBusTableFallback.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/MessageWindow.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/testing/FileBytes.h"

namespace fieldbus {
namespace {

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
  ~BusSimTest() override {
    exchange->Detach();
    platform::setProgramFolder("");
  }
  // Runs until no exchange is awaited, the link's clock moved by `advanceMs`
  // each round (the terminal stand-in runs in real time).
  void settle(std::int64_t advanceMs = 100) {
    QElapsedTimer t;
    t.start();
    while (exchange->Awaiting() && t.elapsed() < 5000) {
      ctrllink::testing::pump();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      clock_.advance(advanceMs);
    }
    ctrllink::testing::pump();
  }

  testing::RecordingSink sink;
  testing::ControllerFolder folder{testing::Fixture("canopen-two-blocks.abs")};
  CBMDoc doc{folder.folder.path(), "d_"};
  ReceiverBusLink busLink{*link_};
  SimView view;
  std::unique_ptr<platform::msg::MessageWindow> window;
  std::unique_ptr<BusExchange> exchange;
};

TEST_F(BusSimTest, TheSentTableIsTheControllersAndTheNextConnectAsksNothing) {
  exchange->AttachToLink();
  ASSERT_EQ(connect(), 0);  // the controller holds no table
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(sink.shown.empty()) << sink.shown.front();
  const BusImage image = ToControllerImage(doc.Working());
  EXPECT_EQ(sim_.state().busTable, std::string(image.begin(), image.end()));
  EXPECT_FALSE(exchange->AcknowledgementPending());

  link_->Disconnect();
  ctrllink::testing::pump();
  ASSERT_EQ(connect(), 0);
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_FALSE(exchange->AcknowledgementPending());
}

TEST_F(BusSimTest, TheOlderLibraryFetchesThroughTheTerminalProgram) {
  suite::testing::TempFolder root("fieldbus-terminal");
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  std::filesystem::create_directories(root / "run");
  std::filesystem::create_directories(root / "prog");
  std::filesystem::copy_file(std::string(SUITE_TEST_BIN_DIR) + "/terminal_standin", root / "prog/kvxtty");
  const BusTabelle controller = testing::MakeTable(kBusCanOpen, {{{0x2002, 0, -1, 4, 1}}}, {});
  folder.putTable(controller);
  std::filesystem::rename(folder.path("bustabelle.abs"), folder.path("controller.abs"));
  suite::testing::writeBytes(folder.path("BustabelleHolen.script"), "records controller.abs\nresult 0\n");
  link_->BusTableFallback().SetControllerFolderLocator([this] { return folder.folder.path(); });
  link_->SetAskBeforeWarnings(0);
  ASSERT_EQ(connect(0, "selvar_alt.dll"), 0);
  platform::setProgramFolder(root / "prog");

  view.choice = Choice::kTakeController;
  exchange->AttachToLink();
  settle(1);
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(sink.shown.empty()) << sink.shown.front();
  EXPECT_TRUE(SameTable(doc.Working(), controller));
  EXPECT_STREQ(doc.Working().rxLists[0], "Sollgeschwindigkeit  (.1);");
}

}  // namespace
}  // namespace fieldbus
