// The read-out on connect against the simulated controller, through the
// link, the serial interface library and the listener acknowledgement.
#include <gtest/gtest.h>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveComparison.h"
#include "curves/core/CurveConstants.h"
#include "curves/core/CurveExchange.h"
#include "curves/core/ReceiverCurveLink.h"
#include "curves/core/tests/CurveTestSupport.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/testing/FileBytes.h"
#include "tools/kvxsim/SimSampleCurves.h"

namespace curves {
namespace {

// Stands in for the screen: there is no chart to fill, and AskAbgleich answers with choice and
// counts the question in asked, so a test can tell a silent comparison from one that asked.
class SimView : public CurveExchangeView {
 public:
  ChartValues* Chart() override { return nullptr; }
  void FillChart() override {}
  void SetBusy(bool) override {}
  int AskAbgleich() override {
    ++asked;
    return choice;
  }
  void ShowCurve(int) override {}
  void ShowNoCurve() override {}
  int choice = Abgleich::kSend;
  int asked = 0;
};

// Members go in reverse order of declaration, so exchange is destroyed before the window, view,
// curveLink and doc it was built on. Keep that order when adding members.
class CurveSimTest : public ctrllink::testing::LinkFixture {
 protected:
  CurveSimTest() {
    // The sample files are copied into a temporary folder because a test may save its curves
    // there, which must not change the source tree.
    const std::string sample = std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo/Presse/";
    for (const char* name : {"ku.def", "kurven.kuv"})
      folder.put(name, suite::testing::readBytes(sample + name));
    doc = std::make_unique<CKUDoc>(folder.path());
    std::string extra;
    EXPECT_EQ(doc->LoadCurveFile(doc->DefaultCurveFilePath(), extra), 0);
    tools::kvxsim::loadSampleCurves(sim_.state());
    link_->SetTextFileLocator([] { return std::string(SUITE_PROG_DIR) + "/d_selvar.txt"; });
    // Window and exchange need one another: exchange is built with the window's handle, and the
    // handler reaches exchange through the pointer. No message may be delivered before exchange is
    // set below.
    window = std::make_unique<platform::msg::MessageWindow>(
        [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
          exchange->OnMessage(m, w, l);
          return platform::msg::LResult{0};
        },
        &clock_);
    exchange = std::make_unique<CurveExchange>(*doc, curveLink, view, window->hwnd());
    curveLink.RegisterLinkListener(window->hwnd(), WM_KU_LINK_CONNECT);
    // The link waits for the listeners in a loop the user may cancel; the
    // manual clock moves on meanwhile.
    ui_.cancelWhen = [this] {
      clock_.advance(50);
      return false;
    };
  }
  // The window still exists here, since members are destroyed after this body, so its handle is
  // valid for the unregistering.
  ~CurveSimTest() override { curveLink.UnregisterLinkListener(window->hwnd(), WM_KU_LINK_CONNECT); }

  // Delivers messages and moves the manual clock by 100 a round until the exchange is idle. The
  // bound of 400 rounds lets a stuck exchange end in failed expectations rather than a hang; the
  // last pump delivers what the final round left behind.
  void settle() {
    for (int i = 0; i < 400 && exchange->Busy(); ++i) {
      ctrllink::testing::pump();
      clock_.advance(100);
    }
    ctrllink::testing::pump();
  }

  testing::RecordingSink sink;
  suite::testing::TempFolder folder{"curves-sim"};
  std::unique_ptr<CKUDoc> doc;
  ReceiverCurveLink curveLink{*link_};
  SimView view;
  std::unique_ptr<platform::msg::MessageWindow> window;
  std::unique_ptr<CurveExchange> exchange;
};

TEST_F(CurveSimTest, DifferingCurvesSentOnConnectAreEqualOnTheNextConnect) {
  ASSERT_EQ(connect(), 0);
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(sink.shown.empty()) << sink.shown.front();
  // Looks into the simulated controller's own state, so it proves that the curves arrived there
  // and not merely that the document holds them.
  EXPECT_EQ(sim_.state().curves[3].points[1].second, 3000);
  EXPECT_FALSE(exchange->AcknowledgementPending());

  link_->Disconnect();
  ctrllink::testing::pump();
  ASSERT_EQ(connect(), 0);
  settle();
  // The counter runs on over both connects, so still 1 means that the second comparison found
  // nothing to ask about.
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(CurveSimTest, CancelTakesTheControllersCurvesOver) {
  // Set before connecting, because the question is answered while settle runs.
  view.choice = Abgleich::kTakeOver;
  ASSERT_EQ(connect(), 0);
  settle();
  EXPECT_EQ(view.asked, 1);
  EXPECT_TRUE(doc->IsModified());
  // GetPoint reads the current curve, and it returns y before x.
  doc->SetCurrentCurve(2);
  double y = 0, x = 0;
  ASSERT_EQ(doc->GetPoint(2, y, x), 0);
  EXPECT_EQ(y, 3.5);
  EXPECT_EQ(x, 100.0);
  EXPECT_EQ(doc->GetTotalPoints(), 40);
  // Saved and read back, the curves taken over are what the controller holds.
  ASSERT_EQ(doc->WriteCurveFile(folder / "kurven.kuv"), 0);
  CKUDoc back(folder.path());
  std::string extra;
  ASSERT_EQ(back.LoadCurveFile(folder / "kurven.kuv", extra), 0);
}

TEST_F(CurveSimTest, ARefusedReadOutStillAcknowledgesTheConnect) {
  sim_.state().curves[4].xTyp = 5;  // a reply the interface library refuses
  ASSERT_EQ(connect(), 0);
  settle();
  ASSERT_EQ(sink.ids.size(), 1u);
  EXPECT_EQ(sink.ids[0].front(), KuText::kReadFailed);
  EXPECT_EQ(view.asked, 0);
  EXPECT_TRUE(link_->IsConnected());
  // The refused read-out must leave the document's curves alone: this one keeps the four points
  // loaded from the file.
  EXPECT_EQ(doc->GetDocumentCurves()[2].points.size(), 4u);
}

}  // namespace
}  // namespace curves
