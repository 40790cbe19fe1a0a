// The interface library's text file, and the request wrappers' export
// lookup, warning question and host fields.

#include <string>

#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/progdir/ProgramFolder.h"

namespace ctrllink::testing {
namespace {

// Expected texts below are the bytes of this file, with umlauts as single bytes such as \xfc.
const std::string kTexts = std::string(SUITE_TEST_DATA_DIR) + "/warnings_and_errors.txt";

class WrapperTest : public LinkFixture {
 protected:
  // This runs after the base constructor, which had chosen the suite's own program folder, and
  // replaces it before any test connects. The base destructor clears the setting again.
  void SetUp() override {
    platform::setProgramFolder(LINK_PROBE_PROG);
    link_->SetTextFileLocator([] { return kTexts; });
  }
  Recorder target_{&clock_};
};

TEST_F(WrapperTest, TextsComeFromTheirSectionsOrTheFallbacks) {
  struct Case {
    // `found` is 1 for an error text, 2 for a warning text and 0 for the fallback, which prints
    // code and value in hexadecimal.
    std::uint32_t code, value;
    int found;
    // Literals are split after \xfc because the letters b and e behind it would otherwise be read
    // as further hex digits.
    const char* text;
  } const errors[] = {
      {0x6B, 0, 1,
       "Zeit\xfc"
       "berschreitung"},
      {0x67, 0x12, 0, "<10008>67 12"},  // only "0067" is there: no two-part key, no warning
      {0x8001, 0, 2,
       "Kurven werden \xfc"
       "berschrieben."},
      {0x70, 0, 0, "<10008>70 0"},  // an empty value is missing
      {0x71, 0, 0, "<10008>71 0"},  // so is the sentinel
  };
  for (const Case& c : errors) {
    std::string text;
    EXPECT_EQ(link_->FormatError(c.code, c.value, text), c.found) << c.code;
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_EQ(link_->FormatStatusText(10, 0x01, text), 1);
  EXPECT_EQ(text, "Achse bereit");
  EXPECT_EQ(link_->FormatStatusText(10, 0x02, text), 0);
  // Code 10 appears as A, so the status fallback is hexadecimal as well.
  EXPECT_EQ(text, "<10008>A 2");
  EXPECT_EQ(link_->FormatRecordingText(2, text), 1);
  EXPECT_EQ(link_->FormatRecordingText(9, text), 0);
  EXPECT_EQ(text, "<10011>9");
  EXPECT_EQ(link_->FormatWarning(0x8002, text), 0);
  EXPECT_EQ(text, "<10012>8002");
  EXPECT_EQ(link_->FormatErrorFromFile(0x8001, 0, kTexts, text), 0);  // [Fehler] only
}

TEST_F(WrapperTest, WithoutLibraryOrExportNothingIsQueued) {
  EXPECT_EQ(link_->SoftwareReset(target_.hwnd(), 0x520, 0), LinkResult::kNoLibrary);
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  // The null result pointer does no harm here because the call ends at the missing export, before
  // a request exists.
  EXPECT_EQ(link_->HoleStatusAuf(target_.hwnd(), 0x520, nullptr, 0), LinkResult::kNoExport);
  int shown = 0;
  link_->SetStatusTextSink([&](int id) { shown = id; });
  char status[41];
  // A missing status export is not reported through the return value: the call gives 0, queues
  // nothing and sends a text id to the sink.
  EXPECT_EQ(link_->StatusHolen(target_.hwnd(), 0x402, status, sizeof status, 1), 0);
  EXPECT_EQ(shown, LinkText::kNoStatusExport);
  EXPECT_EQ(link_->QueuedCount(), 0u);
}

TEST_F(WrapperTest, OnlyLibraryWarningsWithATextAreAskedAndMayBeAccepted) {
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  ui_.answerYes = false;
  // The third argument is the code the wrapper has to deal with here: 0x8001 has a warning text
  // and leads to a question, while 129 and 0x8000 further down come back unchanged.
  EXPECT_EQ(link_->KurvenSenden(target_.hwnd(), 0x520, 0x8001, nullptr, 1, 0), LinkResult::kWarningDeclined);
  ASSERT_EQ(ui_.questions.size(), 1u);
  EXPECT_EQ(ui_.questions[0],
            "<10013>\n\nKurven werden \xfc"
            "berschrieben.\n\n<10014>");
  EXPECT_EQ(link_->QueuedCount(), 0u);
  ui_.answerYes = true;
  EXPECT_EQ(link_->KurvenSenden(target_.hwnd(), 0x520, 0x8001, nullptr, 1, 0), 0);
  EXPECT_EQ(link_->QueuedCount(), 1u);
  // An error code stays an error even when the text file lists it as a
  // warning; a warning code without text is an error too. No question.
  EXPECT_EQ(link_->KurvenSenden(target_.hwnd(), 0x520, 129, nullptr, 1, 0), 129);
  EXPECT_EQ(link_->KurvenSenden(target_.hwnd(), 0x520, 0x8000, nullptr, 1, 0), 0x8000);
  // One question was declined and one accepted; the last two calls added none. The single queued
  // request is the accepted one.
  EXPECT_EQ(ui_.questions.size(), 2u);
  EXPECT_EQ(link_->QueuedCount(), 1u);
}

TEST_F(WrapperTest, TheStationIsTheCurrentControllersAtQueueTime) {
  ASSERT_EQ(connect(1, "probe.dll"), 0);
  std::uint8_t station = 7;
  link_->SetStationProvider([&] { return station; });
  ASSERT_EQ(link_->SoftwareReset(target_.hwnd(), 0x520, 0), 0);
  station = 9;
  ASSERT_EQ(link_->SoftwareReset(target_.hwnd(), 0x521, 0), 0);
  clock_.advance(100);
  pump();
  // The last field is the station. The first request still reports 7 although the provider already
  // returned 9 when the queue ran.
  EXPECT_EQ(target_.only(0x520), (std::vector<Received>{{0x520, 0, 7}}));
  EXPECT_EQ(target_.only(0x521), (std::vector<Received>{{0x521, 0, 9}}));
}

}  // namespace
}  // namespace ctrllink::testing
