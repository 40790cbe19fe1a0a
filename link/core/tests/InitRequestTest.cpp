// The initialisation program's request wrappers against a library of chosen
// exports: which export each one takes, what it passes, the silent warning,
// and the codes for a missing library or export; then the serial libraries
// against the simulator.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/dynlib/Library.h"
#include "platform/progdir/ProgramFolder.h"
#include "records/GleichlaufDaten.h"

namespace ctrllink::testing {
namespace {

// Sends the initialisation requests first to a probe library that logs the arguments it receives,
// then through the serial library to the simulator. A wrapper returns a code at once, 0 meaning
// queued, and the result follows later as a kInitDone message to target_. The tests therefore pump
// and move the clock until the expected number of messages is there, and only then look at replies
// or the simulator's state.
constexpr std::uint32_t kInitDone = 0x591;

class InitRequestTest : public LinkFixture {
 protected:
  void SetUp() override {
    platform::setProgramFolder(LINK_PROBE_PROG);
    link_->SetTextFileLocator([] { return std::string(SUITE_TEST_DATA_DIR) + "/warning_8002.txt"; });
    ClearGleichlauf(group_);
    // Set after the record is cleared; this 2 is the first number in the expected "group 2 1;".
    group_.anzahlTeilnehmer = 2;
  }
  // Opens the library the link also loads, to reach the log inside it. log_ keeps it loaded, so
  // the returned reference stays valid for the rest of the test.
  std::string& probeLog() {
    if (!log_.isOpen()) log_.open("init_probe.dll");
    return *log_.function<std::string* (*)()>("probe_log")();
  }

  struct Call {
    const char* name;
    std::function<int()> run;
    const char* logged;
  };
  // Pairs each wrapper with the exact text its export should log. The calls run only when invoked,
  // so one table serves a missing library, missing exports and the working case.
  std::vector<Call> calls() {
    return {
        {"baud", [this] { return link_->SetzeBaudrate(target_.hwnd(), kInitDone, "115200", '1'); },
         "baud 115200 1;"},
        {"init", [this] { return link_->StartEndeInit(target_.hwnd(), kInitDone, 1, 3); }, "init 1 3;"},
        {"faults", [this] { return link_->SendeStoermDialogm(target_.hwnd(), kInitDone, "/p/d_qp7.dlg"); },
         "faults /p/d_qp7.dlg;"},
        // Only the older export: the date identifier alone.
        {"ident",
         [this] {
           return link_->ProjektKennungSenden(target_.hwnd(), kInitDone, "2006030290507", "KVX40", "Presse");
         },
         "ident@12 2006030290507;"},
        // Warning 0x8002 with a text, questions off: queued without asking.
        {"mask", [this] { return link_->SendeProzessMaske(target_.hwnd(), kInitDone, "/p/d_qp7.stx"); },
         "mask /p/d_qp7.stx;"},
        // Both definitions exports: the initialisation program takes @24.
        {"defs", [this] { return link_->RMDefSenden(target_.hwnd(), kInitDone, "M", {}, "", 2, 0); },
         "defs@24 M 0  2;"},
        {"group",
         [this] { return link_->GleichlaufEinstellungenSenden(target_.hwnd(), kInitDone, group_, 0); },
         "group 2 1;"},
        {"monitor",
         [this] { return link_->MonitorKommandoAusfuehren(target_.hwnd(), kInitDone, "ver", reply_, 20); },
         "monitor ver;"},
    };
  }

  Recorder target_{&clock_};
  GleichlaufDaten group_;
  char reply_[20] = {};
  platform::dynlib::Library log_;
};

TEST_F(InitRequestTest, NoLibraryGivesFiveAndAMissingExportSix) {
  for (const Call& c : calls()) EXPECT_EQ(c.run(), LinkResult::kNoLibrary) << c.name;
  // This library loads but has none of the exports the table needs, so the code changes from
  // kNoLibrary to kNoExport and still nothing is queued.
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  for (const Call& c : calls()) EXPECT_EQ(c.run(), LinkResult::kNoExport) << c.name;
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(InitRequestTest, EachWrapperQueuesItsExportsRequest) {
  ASSERT_EQ(connect(1, "init_probe.dll"), 0);
  link_->SetDefinitionsExportOrder(CReceiverProtoWnd::DefinitionsExport::OlderFirst);
  link_->SetAskBeforeWarnings(0);
  // The log lives in the library and may hold text from an earlier test in the same process.
  probeLog().clear();
  const auto all = calls();
  for (const Call& c : all) {
    // Remembering the length isolates what this one call appended, so a wrapper that logs twice or
    // not at all is noticed.
    const std::size_t before = probeLog().size();
    EXPECT_EQ(c.run(), 0) << c.name;
    EXPECT_EQ(probeLog().substr(before), c.logged) << c.name;
  }
  EXPECT_TRUE(ui_.questions.empty());
  EXPECT_EQ(link_->QueuedCount(), all.size());
  for (int i = 0; i < 20 && target_.only(kInitDone).size() < all.size(); ++i) {
    clock_.advance(100);
    pump();
  }
  EXPECT_EQ(target_.only(kInitDone), std::vector<Received>(all.size(), Received{kInitDone, 0, 0}));
  // The reply is written into a member, because the buffer has to live until the queued request
  // has finished.
  EXPECT_STREQ(reply_, "OK ver");
}

TEST_F(InitRequestTest, DefinitionsOrderIsPerProgramAndTheWarningQuestionFollowsItsSwitch) {
  ASSERT_EQ(connect(1, "init_probe.dll"), 0);
  probeLog().clear();
  // tarvos32's order: the newer export, with the extra value.
  EXPECT_EQ(link_->RMDefSenden(target_.hwnd(), kInitDone, "M", {}, "md", 1, 7), 0);
  // Without OlderFirst the export with the extra value is taken, so the 7 appears at the end; the
  // older one logs no such value.
  EXPECT_EQ(probeLog(), "defs@28 M 0 md 1 7;");
  ui_.answerYes = false;
  EXPECT_EQ(link_->SendeProzessMaske(target_.hwnd(), kInitDone, "m"), LinkResult::kWarningDeclined);
  EXPECT_EQ(ui_.questions.size(), 1u);
  // The one queued request is the definitions request from above; the declined mask was not added.
  EXPECT_EQ(link_->QueuedCount(), 1u);
}

// The same wrappers through the serial library and the simulator.
class InitRoundTripTest : public LinkFixture {
 protected:
  // Waits for count messages in total since the start of the test, for at most 300 rounds of 100
  // ms, or 30 s of manual time.
  void runAll(std::size_t count) {
    for (int i = 0; i < 300 && target_.only(kInitDone).size() < count; ++i) {
      pump();
      if (target_.only(kInitDone).size() < count) clock_.advance(100);
    }
  }
  Recorder target_{&clock_};
};

TEST_F(InitRoundTripTest, TheInitialisationRequestsReachTheController) {
  sim_.state().monitorAnswers["ver"] = "0301";
  sim_.state().identification = "@tKVX40@A2";  // two axes, as the mode is started for
  ASSERT_EQ(connect(0), 0);
  link_->SetDefinitionsExportOrder(CReceiverProtoWnd::DefinitionsExport::OlderFirst);
  char reply[20] = {};
  // Comes first and puts the controller into its initialisation mode, which initActive confirms at
  // the end.
  ASSERT_EQ(link_->StartEndeInit(target_.hwnd(), kInitDone, 1, 2), 0);
  ASSERT_EQ(link_->SetzeBaudrate(target_.hwnd(), kInitDone, "38400", '1'), 0);
  ASSERT_EQ(link_->ProjektKennungSenden(target_.hwnd(), kInitDone, "2006030290507", "KVX40", "Presse"), 0);
  ASSERT_EQ(link_->MonitorKommandoAusfuehren(target_.hwnd(), kInitDone, "ver", reply, sizeof reply), 0);
  runAll(4);
  EXPECT_EQ(target_.only(kInitDone), std::vector<Received>(4, Received{kInitDone, 0, 0}));
  EXPECT_TRUE(sim_.state().initActive);
  // The text "38400" reaches the controller as the single digit '9', with the mode character
  // passed on unchanged.
  EXPECT_EQ(sim_.state().baudDigit, '9');
  EXPECT_EQ(sim_.state().baudMode, '1');
  // The three arguments arrive as one string of items: date identifier, type, then name.
  EXPECT_EQ(sim_.state().identificationSent, "@p2006030290507@tKVX40@NPresse");
  EXPECT_STREQ(reply, "0301");
}

TEST_F(InitRoundTripTest, AnOlderLibrarySendsTheDateIdentifierAlone) {
  ASSERT_EQ(connect(0, "selvar_alt.dll"), 0);
  ASSERT_EQ(link_->ProjektKennungSenden(target_.hwnd(), kInitDone, "2006030290507", "KVX40", "Presse"), 0);
  runAll(1);
  EXPECT_EQ(target_.only(kInitDone), (std::vector<Received>{{kInitDone, 0, 0}}));
  // The date arrives bare, without the "@p" key that the fuller request puts before it; type and
  // name are dropped without an error.
  EXPECT_EQ(sim_.state().identificationSent, "2006030290507");
}

}  // namespace
}  // namespace ctrllink::testing
