// Values between a document and the controller: the read at connect with
// its comparison, panel sends, single values, failures midway, and the
// refusals only a link without the wire gives.
#include <gtest/gtest.h>

#include "masks/core/CMDatenDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/tests/docs/DocFixture.h"
#include "tools/kvxsim/SimFault.h"

namespace masks::testing {
namespace {

using tools::kvxsim::SimFault;
using tools::kvxsim::SimFaultKind;

class ExchangeTest : public DocFixture {
 protected:
  // The result of GetValueText is not looked at. The text starts empty, so a value that was not
  // delivered shows up as a mismatch in the caller's comparison.
  std::string value(int number, int panel) {
    std::string text;
    doc_->GetValueText(number, panel, text);
    return text;
  }
  // Counts over the whole telegram log, the read at connect included. A test that wants the
  // fetches of one later read takes the difference of two calls.
  int valueFetches() const {
    int n = 0;
    for (const std::string& t : sim_.state().telegrams) n += !t.empty() && t[0] == 'M';
    return n;
  }
  // Each round handles the waiting messages and moves the test clock on by 100, so that nothing
  // has to wait in real time. The bound of 200 rounds turns a queue that never empties into a
  // failed expectation instead of a hang.
  void pumpUntilIdle() {
    for (int i = 0; i < 200 && link_->QueuedCount() > 0; ++i) {
      ctrllink::testing::pump();
      clock_.advance(100);
    }
    // The loop ends as soon as the queue is empty, so messages left by the last request are
    // handled by this extra call.
    ctrllink::testing::pump();
  }
};

// The document holds 12.50 and the controller 15.00, so the read finds a difference and asks once.
// Taking the controller's value ends with 15.00 on both sides, sending the document's ends with
// 12.50 on both, and leaving keeps the two values apart and the document out of step.
TEST_F(ExchangeTest, TheReadAtConnectComparesAndActsOnTheAnswer) {
  struct Case {
    int answer;
    const char* document;  // the document's value of Kv (axis 1) afterwards
    const char* controller;
    bool outOfStep;
  };
  const Case cases[] = {
      {CompareAnswer::kTakeController, "15.00", "15.00", false},
      {CompareAnswer::kSendDocument, "12.50", "12.50", false},
      {CompareAnswer::kLeave, "12.50", "15.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_NE(openService(), nullptr);
    // The differing value must be in place before the connect, because the read and its question
    // are part of connecting.
    sim_.state().values['M'][1][11].text = "15.00";
    docUi_.compareAnswer = c.answer;
    // Cleared so that index 0 below is the first text of this connect.
    docUi_.progressTexts.clear();
    ASSERT_EQ(connectSeeded(), 0);
    pumpUntilIdle();
    EXPECT_TRUE(link_->IsConnected());  // the connect was acknowledged
    EXPECT_EQ(docUi_.compareCaptions.size(), 1u);
    EXPECT_EQ(value(11, 1), c.document);
    EXPECT_EQ(simValue(1, 11), c.controller);
    EXPECT_EQ(doc_->IsOutOfStep(), c.outOfStep);
    // Must be an assertion, because the lines below index the texts up to 2.
    ASSERT_GE(docUi_.progressTexts.size(), 3u);
    EXPECT_EQ(docUi_.progressTexts[0], "<2086>");
    EXPECT_EQ(docUi_.progressTexts[2], "<2087 2>");
    link_->Disconnect();
    close();
    // The captions outlive the closed document. Without this the next case would count two
    // questions instead of one.
    docUi_.compareCaptions.clear();
  }
}

// A refused read does not undo the connection: the link stays connected, while the document
// reports the failure, is out of step and asks nothing, having no complete answer to compare.
TEST_F(ExchangeTest, AFailedReadAtConnectStillAcknowledges) {
  ASSERT_NE(openService(), nullptr);
  // The connection's first request is repeated: every attempt is refused.
  docUi_.onProgressText = [this](const std::string& text) {
    if (text == "<2086>")
      for (int i = 0; i < 5; ++i) sim_.injectNext(SimFault{SimFaultKind::Nak, 0x12, {}, 0});
  };
  ASSERT_EQ(connectSeeded(), 0);
  EXPECT_TRUE(link_->IsConnected());
  EXPECT_TRUE(sink_.saw(MdText::kReadFailed));
  EXPECT_TRUE(doc_->IsOutOfStep());
  EXPECT_TRUE(docUi_.compareCaptions.empty());
}

TEST_F(ExchangeTest, AReadFailingInPanelTwoTakesNothing) {
  ASSERT_NE(openService(), nullptr);
  ASSERT_EQ(connectSeeded(), 0);
  // Both values differ from the document, one in a panel that is answered and one in the refused
  // panel. Had the first answer been taken at once, the document would hold 5.0 for parameter 3
  // instead of 2.0.
  sim_.state().values['M'][0][3].text = "5.0";
  sim_.state().values['M'][2][11].text = "15.00";
  const int before = valueFetches();
  // The connect has already logged value telegrams of its own, so the search below starts behind
  // them.
  const std::size_t first = sim_.state().telegrams.size();
  // Panel 0's telegram leaves when its request is queued: the fault hits the next one.
  docUi_.onProgressText = [this](const std::string& text) {
    if (text == "<2086>") sim_.injectNext(SimFault{SimFaultKind::Nak, 0x12, {}, 0});
  };
  // The result 0 says that the read was started. The refusal comes later and shows in the message
  // and the out-of-step state, not in the return value.
  EXPECT_EQ(doc_->Komm()->ReadAll(1), 0);
  // Panel 1 answered, panel 2 was refused (a refused telegram is not taken),
  // panel 3 (set character "1") was never asked.
  EXPECT_EQ(valueFetches() - before, 1);
  for (std::size_t i = first; i < sim_.state().telegrams.size(); ++i)
    EXPECT_NE(sim_.state().telegrams[i].substr(0, 2), "M1");
  EXPECT_TRUE(sink_.saw(MdText::kReadFailed));
  EXPECT_TRUE(doc_->IsOutOfStep());
  EXPECT_TRUE(docUi_.compareCaptions.empty());
  EXPECT_EQ(value(3, 0), "2.0");  // nothing half-taken
  // While out of step a single value is neither sent nor fetched.
  doc_->OpenWindow(21);
  // The count is taken after the window is open, so that a difference could come from the single
  // send alone.
  const std::size_t telegrams = sim_.state().telegrams.size();
  ControlEintrag c;
  doc_->SendeWertMdatum(docUi_.View(21), c, 40, 2);
  EXPECT_EQ(sim_.state().telegrams.size(), telegrams);
}

// The connect is expected to fetch values once, for panel 0. Parameter 3 is set to the 2.0 it
// already holds, so no window mark appears and the comparison finds nothing to ask about.
TEST_F(ExchangeTest, EmptyPanelsAreSkippedAndNoDifferenceMeansNoQuestion) {
  docUi_.configAnswer = 0;  // the operator masks use panel 0 only
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(doc_->SetValue(docUi_.View(1), 3, 0, CVariant::number(2)), 0);
  ASSERT_EQ(connectSeeded(), 0);
  EXPECT_EQ(valueFetches(), 1);
  EXPECT_TRUE(docUi_.compareCaptions.empty());
  EXPECT_FALSE(doc_->IsOutOfStep());
  EXPECT_EQ(doc_->GetWindowFlags(1), 0);
}

TEST_F(ExchangeTest, ASendWhereOnlyPanelTwoHoldsChanges) {
  ASSERT_NE(openService(), nullptr);
  ASSERT_EQ(connectSeeded(), 0);
  doc_->OpenWindow(21);
  FakeView* axis2 = docUi_.View(21);
  // The edit sets both marks in the caption, " *" for the change against the file and " #" for the
  // value still to be sent. As window flags these are 1 and 2, together 3.
  ASSERT_EQ(doc_->SetValue(axis2, 40, 2, CVariant::number(800)), 0);
  EXPECT_EQ(axis2->caption.substr(axis2->caption.size() - 4), " * #");
  const std::size_t telegrams = sim_.state().telegrams.size();
  docUi_.progressTexts.clear();
  doc_->Komm()->WriteLists(doc_->CollectChangedDefinitions());
  pumpUntilIdle();
  EXPECT_EQ(simValue(2, 40), "800.0");
  // One telegram more means that the unchanged panels 0 and 1 cost nothing on the wire.
  EXPECT_EQ(sim_.state().telegrams.size(), telegrams + 1);
  EXPECT_EQ(docUi_.progressTexts, std::vector<std::string>{"<2089 2>"});
  EXPECT_EQ(doc_->GetWindowFlags(21), 1);  // sent: only " *" stays
  EXPECT_EQ(axis2->caption.substr(axis2->caption.size() - 2), " *");
}

// Panel 0 is sent and arrives as 4.0, panel 1 is refused and stays at 12.50 in the controller.
// Window 1 still keeps both marks (flags 3), although its own value got through, and panel 1's
// change is still collected for another send.
TEST_F(ExchangeTest, ASendFailingMidwayKeepsTheTransferMarks) {
  ASSERT_NE(openService(), nullptr);
  ASSERT_EQ(connectSeeded(), 0);
  ASSERT_EQ(doc_->SetValue(docUi_.View(1), 3, 0, CVariant::number(4)), 0);
  ASSERT_EQ(doc_->SetValueFromText(11, 1, "20.00"), 0);
  docUi_.onProgressText = [this](const std::string& text) {
    // The second panel's send is queued: its telegram is refused.
    if (text == "<2089 1>") sim_.injectNext(SimFault{SimFaultKind::Nak, 0x12, {}, 0});
  };
  doc_->Komm()->WriteLists(doc_->CollectChangedDefinitions());
  pumpUntilIdle();
  EXPECT_TRUE(sink_.saw(MdText::kSendFailed));
  EXPECT_EQ(simValue(0, 3), "4.0");
  EXPECT_EQ(simValue(1, 11), "12.50");
  EXPECT_EQ(doc_->GetWindowFlags(1), 3);
  EXPECT_EQ(doc_->CollectChangedDefinitions()[1].size(), 1u);
}

TEST_F(ExchangeTest, SingleValuesTravelAndAFetchedDisplayValueLeavesNoMark) {
  ASSERT_NE(openService(), nullptr);
  ASSERT_EQ(connectSeeded(), 0);
  doc_->OpenWindow(21);
  FakeView* axis2 = docUi_.View(21);
  ControlEintrag control;
  ASSERT_EQ(doc_->SetValue(axis2, 40, 2, CVariant::number(900)), 0);
  // The control is a default one: the parameter number 40 and panel 2 passed beside it choose the
  // value.
  doc_->SendeWertMdatum(axis2, control, 40, 2);
  EXPECT_EQ(simValue(2, 40), "900.0");
  EXPECT_EQ(docUi_.progressTexts.back(), "<2096>");

  sim_.state().values['M'][2][41].text = "333.0";
  doc_->HoleWertMdatum(axis2, control, 41, 2);
  EXPECT_EQ(value(41, 2), "333.0");
  EXPECT_TRUE(doc_->IsModified());

  // The read value of a display-only parameter comes without marks.
  doc_->ClearChangeMarks();
  // Marks and earlier edits are gone before the last fetch, so a modified document at the end
  // could come from that fetch alone.
  ASSERT_EQ(doc_->SaveTables(), 0);
  sim_.state().values['M'][0][10].text = "1";
  doc_->HoleWertMdatum(axis2, control, 10, 0);
  EXPECT_EQ(value(10, 0), "1");
  EXPECT_FALSE(doc_->IsModified());
}

// Mode 3 takes what it can: 77 goes into the document, while 500.00 and 600.00 break the limit of
// 100.00 and leave the old values. The two refusals share one message.
TEST_F(ExchangeTest, ReadIntoTheDocumentReportsRefusedValuesOnce) {
  ASSERT_NE(openService(), nullptr);
  ASSERT_EQ(connectSeeded(), 0);
  sim_.state().values['M'][1][11].text = "500.00";  // above 100.00
  sim_.state().values['M'][2][11].text = "600.00";
  sim_.state().values['M'][2][12].text = "77";
  EXPECT_EQ(doc_->Komm()->ReadAll(3), 0);
  EXPECT_EQ(sink_.count(MdText::kValuesRefused), 1);
  EXPECT_EQ(value(12, 2), "77");
  EXPECT_EQ(value(11, 1), "12.50");

  // The view's read command lists what differs in all three.
  EXPECT_EQ(doc_->Komm()->ReadAll(2), 0);
  // Three rows are expected: parameter 11 in panels 1 and 2, where the controller differs from the
  // document, and parameter 12 in panel 2, where the document's new 77 differs from the file.
  EXPECT_EQ(doc_->Differences().size(), 3u);
  EXPECT_NE(docUi_.View(kCompareListWindow), nullptr);
}

// Refusals the wire cannot produce: no library, no export, a warning declined.
class RefusingLink : public MaskLink {
 public:
  explicit RefusingLink(int code) : code_(code) {}
  // Reports a connection so that the document goes on to make its requests. Offline it would stay
  // silent and the refusal would not be reached.
  bool IsConnected() const override { return true; }
  int ReadValues(platform::msg::Hwnd, std::uint32_t, const std::string&, RecordList&, const std::string&,
                 int) override {
    // The code comes back from the call itself. No request is queued and no answer follows, so the
    // caller has to report the refusal at once.
    return code_;
  }
  int SendValues(platform::msg::Hwnd, std::uint32_t, const std::string&, RecordList&, const std::string&,
                 int) override {
    return code_;
  }
  int SoftwareReset(platform::msg::Hwnd, std::uint32_t) override { return code_; }
  std::string ErrorText(std::uint32_t code, std::uint32_t) const override {
    // Carries the code, for example "link 5", so the test can find this text inside the message
    // shown.
    return "link " + std::to_string(code);
  }
  void RegisterListener(platform::msg::Hwnd, std::uint32_t) override {}
  void UnregisterListener(platform::msg::Hwnd, std::uint32_t) override {}
  void CancelRequestsOf(platform::msg::Hwnd) override {}
  void Acknowledge(std::uint32_t) override {}

 private:
  int code_;
};

TEST_F(ExchangeTest, RefusedRequestsAreReportedWithTheLinksText) {
  for (const int code : {5, 6, 7}) {
    SCOPED_TRACE(code);
    // Declared before the document, so it is destroyed after the document that holds a pointer to
    // it.
    RefusingLink refusing(code);
    maskLink_.reset();
    DocSetup setup;
    setup.maskSet = &set_;
    setup.controllerFolder = folder();
    setup.languagePrefix = "e_";
    setup.axisCount = 2;
    setup.ui = &docUi_;
    setup.link = &refusing;
    setup.clock = &clock_;
    docUi_.configAnswer = 0;
    CMDatenDoc doc(setup);
    ASSERT_TRUE(doc.OnNewDocument());
    sink_.texts.clear();
    EXPECT_EQ(doc.Komm()->ReadAll(1), code);
    EXPECT_TRUE(doc.IsOutOfStep());
    // The failed read has left the document out of step, and in that state a single value is not
    // sent. The state is reset so that the send below reaches the link.
    doc.SetOutOfStep(false);
    ControlEintrag control;
    doc.SendeWertMdatum(nullptr, control, 3, 0);
    doc.Komm()->SoftwareReset();
    doc.Komm()->OnResetDone(0x81, 0);  // a reset that failed reports the reset text
    ASSERT_EQ(sink_.shown.size() >= 4, true);
    // Counted from the end, because the messages of the earlier codes stay in the list: read,
    // single send, refused reset and failed reset are the last four.
    const std::size_t n = sink_.shown.size();
    EXPECT_EQ(sink_.shown[n - 4].back(), MdText::kReadFailed);
    EXPECT_EQ(sink_.shown[n - 3].back(), MdText::kSingleSendFailed);
    EXPECT_EQ(sink_.shown[n - 2].back(), MdText::kResetFailed);
    EXPECT_EQ(sink_.shown[n - 1].back(), MdText::kResetFailed);
    EXPECT_NE(sink_.texts[sink_.texts.size() - 4].find("link " + std::to_string(code)), std::string::npos);
    doc.OnCloseDocument();
  }
}

}  // namespace
}  // namespace masks::testing
