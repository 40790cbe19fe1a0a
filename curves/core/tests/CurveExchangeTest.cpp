// The read-out on connect, the comparison and its report, the take-over and
// the send, with a fake link that lets each test complete the requests.
#include <gtest/gtest.h>

#include "curves/core/CKUDoc.h"
#include "curves/core/CurveComparison.h"
#include "curves/core/CurveConstants.h"
#include "curves/core/CurveExchange.h"
#include "curves/core/tests/CurveTestSupport.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/msg/ManualClock.h"

namespace curves {
namespace {

using ctrllink::testing::Recorder;
using platform::msg::Hwnd;
using testing::RecordingSink;

// The number the tests hand over with the connect message; the exchange posts it back to the link
// window once the read-out has ended.
constexpr std::uint32_t kAck = 0x402;

struct Call {
  std::string name;
  std::uint32_t message;
  int mode;
  // The last argument of the request: the array size for a read or a send of all curves, the
  // curve's number counted from 1 for a send of one curve.
  int count;
};

// Requests are recorded and answered with the next queue code; the
// controller's curves stand in `image` until a completion fills them in.
class FakeLink : public CurveLink {
 public:
  bool IsConnected() const override { return connected; }
  Hwnd LinkWindow() const override { return window; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequestsOfWindow(Hwnd) override { return 0; }
  int KurvenDefHolen(Hwnd, std::uint32_t m, KurvenDaten* c, std::uint32_t n) override {
    return record("defs", m, 0, static_cast<int>(n), c);
  }
  int KurvenDefPunkteHolen(Hwnd, std::uint32_t m, KurvenDaten* c, std::uint32_t n) override {
    return record("points", m, 0, static_cast<int>(n), c);
  }
  int KurvenSenden(Hwnd, std::uint32_t m, int mode, KurvenDaten* c, int n) override {
    return record("send", m, mode, n, c);
  }
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override {
    return "link " + std::to_string(code) + "/" + std::to_string(value);
  }

  // What the library writes on a completed definitions and points read.
  void fillDefinitions() {
    // Writes only the point counts, as the exchange needs them to size its point lists before it
    // requests the points. A read must have been recorded first, since records is null until then.
    for (std::size_t i = 0; i < image.size(); ++i)
      records[i].controllerPointCount = static_cast<std::int32_t>(image[i].points.size());
  }
  void fillPoints() {
    for (std::size_t i = 0; i < image.size(); ++i) {
      // The assignment from the image would replace the point list the caller prepared. The list
      // and the count are therefore set aside and put back, so that the values land in the
      // elements the caller made and a wrongly sized list shows up in the tests.
      auto pts = std::move(records[i].points);
      const auto keep = records[i].controllerPointCount;
      records[i] = image[i];
      records[i].controllerPointCount = keep;
      records[i].points = std::move(pts);
      auto from = image[i].points.begin();
      // Walks the prepared list and the image side by side; the image must hold at least as many
      // points as the list.
      for (auto& p : records[i].points) {
        p.x = from->x;
        p.y = from->y;
        ++from;
      }
    }
  }

  bool connected = true;
  Hwnd window = Hwnd::Null;
  std::vector<int> codes;  // queue results in turn, 0 when none is left
  std::vector<Call> calls;
  std::vector<KurvenDaten> image;
  KurvenDaten* records = nullptr;

 private:
  int record(const char* name, std::uint32_t m, int mode, int n, KurvenDaten* c) {
    calls.push_back({name, m, mode, n});
    // Only reads set the target of the fill functions. A send must not redirect them to the array
    // it passes.
    if (std::string(name) != "send") records = c;
    if (codes.empty()) return 0;
    const int code = codes.front();
    codes.erase(codes.begin());
    return code;
  }
};

// Writes the calls it receives into one string, so that a test can compare their order as well as
// their number.
class FakeView : public CurveExchangeView {
 public:
  // Without withChart the exchange sees a view that has no chart.
  ChartValues* Chart() override { return withChart ? &chart : nullptr; }
  void FillChart() override { log += "fill "; }
  void SetBusy(bool on) override { log += on ? "busy " : "idle "; }
  int AskAbgleich() override {
    log += "ask ";
    return choice;
  }
  void ShowCurve(int i) override { log += "show" + std::to_string(i) + " "; }
  void ShowNoCurve() override { log += "none "; }
  int choice = Abgleich::kTakeOver;
  std::string log;
  bool withChart = false;
  ChartValues chart;
};

class CurveExchangeTest : public ::testing::Test {
 protected:
  CurveExchangeTest() {
    ctrllink::testing::ensureCoreApp();
    link.window = linkWindow.hwnd();
    testing::SetPoints(doc, 0, {{0, 1}, {5, 2}, {10, 3}});
    testing::SetPoints(doc, 1, {{0, 0}, {10, 5}});
    doc.SetCurrentCurve(0);
    // Cleared after the set-up, so that a modified flag seen later comes from the exchange.
    doc.SetModified(false);
    // The controller starts out equal to the document; a test creates a difference by changing the
    // image.
    link.image = doc.GetDocumentCurves();
  }

  // The link tells the view that it has connected.
  void connect() {
    // The first parameter carries the message to post back, the second the window that waits for
    // it.
    exchange.OnMessage(WM_KU_LINK_CONNECT, kAck, static_cast<platform::msg::LParam>(linkWindow.hwnd()));
  }
  int acks() {
    // The acknowledgement is posted, not sent, so the queue must be pumped before it can be
    // counted. The count runs on until the recorder's messages are cleared.
    ctrllink::testing::pump(3);
    return static_cast<int>(linkWindow.only(kAck).size());
  }
  void completeDefinitions(std::uint32_t code = 0) {
    // The data must be in place before the message arrives, because the handler goes on to use it.
    // After an error nothing is filled in, and 7 serves as the value that goes with the code.
    if (code == 0) link.fillDefinitions();
    exchange.OnMessage(WM_KU_DEFS_DONE, code, code ? 7 : 0);
  }
  void completePoints(std::uint32_t code = 0) {
    if (code == 0) link.fillPoints();
    exchange.OnMessage(WM_KU_POINTS_DONE, code, code ? 7 : 0);
  }
  bool controllerPointsFreed() const {
    for (const auto& c : doc.GetControllerCurves())
      if (!c.points.empty()) return false;
    return true;
  }

  // The order of the members matters: the document needs the folder and the sink, the recorders
  // need the clock, and the exchange refers to the document, the link and the view. Being last,
  // the exchange is destroyed before them.
  RecordingSink sink;
  testing::ControllerFolder ctl;
  CKUDoc doc{ctl.folder.path()};
  FakeLink link;
  FakeView view;
  platform::msg::ManualClock clock{0};
  Recorder linkWindow{&clock};
  Recorder self{&clock};
  CurveExchange exchange{doc, link, view, self.hwnd()};
};

TEST_F(CurveExchangeTest, EveryEndOfTheReadOutPostsTheAcknowledgementOnce) {
  const struct {
    const char* name;
    // Codes are used up in turn and then read as 0, so {0, 133} queues the definitions and refuses
    // the points, and an empty list accepts every request.
    std::vector<int> queueCodes;  // definitions, points, send
    std::uint32_t defsCode;       // completion codes; 99: not reached
    std::uint32_t pointsCode;
    bool differ;
    int choice;
    std::vector<int> messages;  // first text id of each message shown
    // Shows how far the read-out came. A refused first request leaves it empty, since the view is
    // never made busy; a send after the question adds a second "busy" with no "idle", because its
    // completion is still outstanding.
    std::string log;
  } cases[] = {
      {"definitions not queued", {131}, 99, 99, false, 0, {14028}, ""},
      {"definitions fail", {}, 132, 99, false, 0, {14028}, "busy idle "},
      {"points not queued", {0, 133}, 0, 99, false, 0, {14028}, "busy idle "},
      {"points fail", {}, 0, 135, false, 0, {14028}, "busy idle "},
      {"equal", {}, 0, 0, false, 0, {}, "busy idle "},
      {"differ, take over", {}, 0, 0, true, Abgleich::kTakeOver, {}, "busy idle ask show0 "},
      {"differ, send", {}, 0, 0, true, Abgleich::kSend, {}, "busy idle ask fill busy "},
      {"differ, send not queued", {0, 0, 5}, 0, 0, true, Abgleich::kSend, {14041}, "busy idle ask fill "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link.codes = c.queueCodes;
    link.calls.clear();
    // Taken afresh for each case, so that a difference made for one case does not reach the next.
    link.image = doc.GetDocumentCurves();
    // Raises the last y of curve 2 from 5 to 6, which is enough to bring up the question.
    if (c.differ) link.image[1].points.back().y = 6.0;
    view.log.clear();
    view.choice = c.choice;
    sink.ids.clear();
    linkWindow.messages.clear();

    connect();
    // A request that was never queued gets no completion, so the marker 99 skips the step.
    if (c.defsCode != 99) completeDefinitions(c.defsCode);
    if (c.pointsCode != 99) completePoints(c.pointsCode);
    // The acknowledgement belongs to the end of the read-out and does not wait for the send that
    // may follow it.
    EXPECT_EQ(acks(), 1);
    EXPECT_FALSE(exchange.AcknowledgementPending());
    EXPECT_TRUE(controllerPointsFreed());
    EXPECT_EQ(view.log, c.log);
    std::vector<int> firsts;
    for (const auto& ids : sink.ids) firsts.push_back(ids.empty() ? 0 : ids.front());
    EXPECT_EQ(firsts, c.messages);
    if (!c.messages.empty()) {
      // The cause supplied by the link is appended to the message after an empty line.
      EXPECT_NE(sink.shown.back().find("\n\nlink "), std::string::npos);
    }
    // Only the case whose send was queued gets here: the calls are definitions, points and send,
    // and the send covers the whole array of ten curves in mode 0.
    if (c.choice == Abgleich::kSend && c.queueCodes.empty()) {
      ASSERT_EQ(link.calls.size(), 3u);
      EXPECT_EQ(link.calls[2].mode, 0);
      EXPECT_EQ(link.calls[2].count, 10);
      exchange.OnMessage(WM_KU_SENDALL_DONE, 0, 0);
      EXPECT_EQ(acks(), 1);  // nothing further pending
      EXPECT_FALSE(exchange.Busy());
    }
    // Restore the document for the next case.
    testing::SetPoints(doc, 1, {{0, 0}, {10, 5}});
    doc.SetCurrentCurve(0);
    doc.SetModified(false);
  }
}

TEST_F(CurveExchangeTest, TakeOverReplacesTheDocumentCurvesAndMarksTheDocument) {
  // Curve 1 grows from three points to four; with the two of curve 2 the total must be recomputed
  // to 6.
  link.image[0].points.push_back({12.0, 4.0, 0});
  link.image[0].eeprom = 1;
  connect();
  completeDefinitions();
  completePoints();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPointCountOf(0), 4);
  EXPECT_EQ(doc.GetDocumentCurves()[0].eeprom, 1);
  EXPECT_EQ(doc.GetTotalPoints(), 6);
  EXPECT_EQ(doc.IsActive(0), 1);
}

TEST_F(CurveExchangeTest, ACurveOfATypeTheFileCannotStoreIsNotTakenOver) {
  // The take-over decides per curve: curve 2 has the type that cannot be stored and keeps its
  // document values, while the changed y of curve 1 still arrives.
  link.image[1].xTyp = 4;
  link.image[0].points.back().y = 9.0;
  connect();
  completeDefinitions();
  completePoints();
  ASSERT_EQ(sink.ids.size(), 1u);
  EXPECT_EQ(sink.ids[0], (std::vector<int>{KuText::kTypeNotStorable}));
  EXPECT_EQ(doc.GetDocumentCurves()[1].xTyp, 0);
  EXPECT_EQ(doc.GetDocumentCurves()[1].points.back().y, 5.0);
  EXPECT_EQ(doc.GetDocumentCurves()[0].points.back().y, 9.0);
}

TEST_F(CurveExchangeTest, AReadOutWithoutAConnectPostsNoAcknowledgement) {
  // Started by hand, the read-out has no window waiting for it, so its end posts nothing.
  exchange.ReadCurvesFromController();
  completeDefinitions();
  completePoints();
  EXPECT_EQ(acks(), 0);
}

TEST_F(CurveExchangeTest, AViewClosedDuringTheReadOutStillAcknowledges) {
  connect();
  exchange.Abandon();
  EXPECT_EQ(acks(), 1);
  EXPECT_FALSE(exchange.Busy());
  // The first call used up the pending acknowledgement; the count is cumulative and must stay at
  // 1.
  exchange.Abandon();
  EXPECT_EQ(acks(), 1);
}

TEST_F(CurveExchangeTest, DisconnectCancelsAndAcknowledgesAtOnce) {
  connect();
  // The disconnect brings its own message number, 0x403, and that one is posted back without
  // waiting for the outstanding definitions.
  exchange.OnMessage(WM_KU_LINK_DISCONNECT, 0x403, static_cast<platform::msg::LParam>(linkWindow.hwnd()));
  ctrllink::testing::pump(3);
  EXPECT_EQ(linkWindow.only(0x403).size(), 1u);
  EXPECT_FALSE(exchange.Busy());
}

TEST_F(CurveExchangeTest, SendsOfTheShownCurveAndTheirFailures) {
  doc.SetCurrentCurve(1);
  view.withChart = true;
  // The same values as the stored points of curve 2, in increasing x order, so the sends are not
  // held up by a question about the chart.
  view.chart = {{0, 10}, {0, 5}};
  exchange.SendCurrentCurve(SendMode::kCurrent);
  exchange.SendCurrentCurve(SendMode::kCurrentDirect);
  ASSERT_EQ(link.calls.size(), 2u);
  EXPECT_EQ(link.calls[0].message, WM_KU_SENDCURVE_DONE);
  EXPECT_EQ(link.calls[0].count, 2);  // the curve's number
  EXPECT_EQ(link.calls[1].mode, 3);
  EXPECT_EQ(link.calls[1].message, WM_KU_SENDCURVE3_DONE);
  // A send can fail in two places: here in the completion, and below when the link refuses to
  // queue it. Each reports the text of its own send mode.
  exchange.OnMessage(WM_KU_SENDCURVE3_DONE, 131, 2);
  link.codes = {7};
  exchange.SendCurrentCurve(SendMode::kCurrent);
  ASSERT_EQ(sink.ids.size(), 2u);
  EXPECT_EQ(sink.ids[0].front(), KuText::kSend3Failed);
  EXPECT_EQ(sink.ids[1].front(), KuText::kSendFailed);
  link.connected = false;
  exchange.SendCurrentCurve(SendMode::kCurrent);
  exchange.ReadDefinitionsOnly();
  // The refused send was recorded too, which makes three; without a connection neither the send
  // nor the read reaches the link.
  EXPECT_EQ(link.calls.size(), 3u);
}

// --- comparison ---------------------------------------------------------------------

class ComparisonTest : public CurveExchangeTest {
 protected:
  // The controller array as a completed read-out leaves it.
  void readOut() {
    // Runs the steps of the exchange without its messages. The old points go first, the counts
    // must be there before the lists are sized by them, and the lists must exist before the values
    // are filled in.
    doc.DeleteAllControllerPoints();
    link.records = doc.GetControllerCurves().data();
    link.fillDefinitions();
    doc.PrepareControllerPoints();
    link.fillPoints();
  }
};

TEST_F(ComparisonTest, WhatCountsAsEqual) {
  const struct {
    const char* name;
    std::function<void(std::vector<KurvenDaten>&)> change;
    int equal;
  } cases[] = {
      {"same", [](auto&) {}, 1},
      {"fourth decimal", [](auto& c) { c[0].points.front().x = 0.0004; }, 1},
      {"yMax only", [](auto& c) { c[0].yMax = 99; }, 1},
      {"x scale of a time axis", [](auto& c) { c[0].xUmrech = 1000; }, 1},
      {"third decimal", [](auto& c) { c[0].points.front().y = 1.001; }, 0},
      {"y scale", [](auto& c) { c[1].yUmrech = 2; }, 0},
      {"encoder x scale",
       [](auto& c) {
         c[1].xTyp = 3;
         c[1].xUmrech = 2;
       },
       0},
      {"EEPROM", [](auto& c) { c[1].eeprom = 1; }, 0},
      {"one point more",
       [](auto& c) {
         c[1].points.push_back({12, 1, 0});
       },
       0},
      {"a curve with one point in the file",
       [](auto& c) {
         c[2].points.push_back({1, 1, 0});
       },
       1},
  };
  for (const auto& c : cases) {
    link.image = doc.GetDocumentCurves();
    c.change(link.image);
    readOut();
    // The document gets the encoder type as well. Otherwise the differing type alone would give 0
    // and the scale would not be tested.
    if (std::string(c.name) == "encoder x scale") doc.GetDocumentCurves()[1].xTyp = 3;
    EXPECT_EQ(CompareWithController(doc), c.equal) << c.name;
    doc.GetDocumentCurves()[1].xTyp = 0;
  }
}

TEST_F(ComparisonTest, TheReportListsTheDifferencesPerCurve) {
  link.image = doc.GetDocumentCurves();
  link.image[0].points.front().y = 1.25;
  link.image[0].points.back().x = 9.5;
  link.image[0].eeprom = 1;
  link.image[0].yTyp = 1;
  link.image[1].points.push_back({12, 1, 0});
  readOut();
  // The lines follow the report's own order, not that of the changes above. Where the point counts
  // differ, as in curve 2, the points are not compared one by one.
  const std::vector<std::string> expected = {
      "                         Datei                Steuerung",
      "Kurve 1",
      "y-Typ:               gesteuert                    Geber",
      "Save EEPROM:                 0                        1",
      "Punkt 1 Y:               1.000                    1.250",
      "Punkt 3 X:              10.000                    9.500",
      " ",
      "Kurve 2",
      "Punktanzahl:                 2                        3",
      " ",
  };
  EXPECT_EQ(BuildComparisonReport(doc), expected);

  link.image = doc.GetDocumentCurves();
  readOut();
  // Equal curves give one line with the text for it, without the column heading.
  EXPECT_EQ(BuildComparisonReport(doc), std::vector<std::string>{"<14030>"});
}

}  // namespace
}  // namespace curves
