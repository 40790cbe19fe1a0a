// What the viewer's windows compute about a recording: numbering of unnamed
// recordings and computed curves, the clipboard table, the GRF time base,
// the version words.

#include <gtest/gtest.h>

#include "viewer/core/Kurven.h"
#include "viewer/core/RecordingCommands.h"
#include "viewer/core/ViewerVersion.h"

namespace viewer {
namespace {

// The next number is the highest one found plus 1, so gaps are not filled: 0 and 3 lead to 4, not
// 1. Only the last part of a path is looked at, so a folder called "ohne Namen 5" does not count.
TEST(RecordingCommandsTest, UnnamedRecordingsAreNumberedAfterTheHighest) {
  struct Case {
    const char* name;
    std::vector<std::string> captions;
    int next;
  } cases[] = {
      {"none open", {}, 0},
      {"0 and 3 open", {"ohne Namen 0", "ohne Namen 3"}, 4},
      {"no digits count as nothing", {"ohne Namen x", "ohne Namen "}, 0},
      {"leading blanks skipped", {"ohne Namen   7"}, 8},
      {"files do not count", {"/tmp/a.GRA", "/tmp/ohne Namen 5/b.GRA"}, 0},
      {"only the file-name part", {"/tmp/x/ohne Namen 2"}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(NextUnnamedNumber(c.captions), c.next) << c.name;
}

// Unlike unnamed recordings, computed curves do fill gaps. Once curve 0 is renamed, number 0 is
// free again although 1 and 2 are still in use.
TEST(RecordingCommandsTest, ComputedCurvesTakeTheSmallestFreeNumber) {
  TKurven set;
  set.WerteanzahlAendern(true, 3);
  EXPECT_EQ(ComputedCurveName(set), "Berechnete Kurve #0");
  set.Hinzufuegen()->SetName("Berechnete Kurve #0");
  set.Hinzufuegen()->SetName(ComputedCurveName(set));
  set.Hinzufuegen()->SetName(ComputedCurveName(set));
  EXPECT_EQ(set.Kurve(1)->Name(), "Berechnete Kurve #1");
  EXPECT_EQ(set.Kurve(2)->Name(), "Berechnete Kurve #2");
  set.Kurve(0)->SetName("Druck");
  EXPECT_EQ(ComputedCurveName(set), "Berechnete Kurve #0");
}

TEST(RecordingCommandsTest, ClipboardTableOfTwoCurvesAndThreeSamples) {
  TKurven set;
  // The number is a change, not a total: three samples are added at the end of a set that had
  // none.
  set.WerteanzahlAendern(true, 3);
  set.SetZeitabstand(2.0);
  // This flag brings the Adresse row into the table.
  set.ZeigeAdresse = true;
  TKurve* a = set.Hinzufuegen();
  a->SetName("Druck");
  a->SetEinheit("bar");
  a->SetAchse(1);
  a->SetAdresse(4);
  TKurve* b = set.Hinzufuegen();
  b->SetName("Weg");
  b->SetEinheit("mm");
  for (int i = 0; i < 3; ++i) {
    a->SetzeWert(i, 1.5 * i);
    b->SetzeWert(i, -i);
  }
  // Each line has a tab after its last cell, ahead of the line end. Sample rows leave the first
  // cell empty, and their times are index * 2 ms: 0, 2 and 4. The decimal sign passed in shows up
  // in 1,5, while whole numbers carry no decimals.
  EXPECT_EQ(ClipboardTable(set, ','),
            "Name\tZeit\tDruck\tWeg\t\r\n"
            "Achse\t\t1\t0\t\r\n"
            "Adresse\t\t4\t0\t\r\n"
            "Einheit\tms\tbar\tmm\t\r\n"
            "\t0\t0\t0\t\r\n"
            "\t2\t1,5\t-1\t\r\n"
            "\t4\t3\t-2\t\r\n");
}

// Both the interval and the trigger time have to be whole milliseconds. An interval of 2.0 fails
// with a trigger at 0.5, and an interval of 0 fails although it is whole.
TEST(RecordingCommandsTest, GrfKeepsOnlyWholeMillisecondTimeBases) {
  struct Case {
    double interval, trigger;
    bool keeps;
  } cases[] = {{1.0, 0.0, true}, {0.4, 0.0, false}, {2.5, 0.0, false}, {2.0, 0.5, false}, {0.0, 0.0, false}};
  for (const auto& c : cases) {
    TKurven set;
    set.WerteanzahlAendern(true, 10);
    set.SetZeitabstand(c.interval);
    set.SetTriggerzeit(c.trigger);
    EXPECT_EQ(GrfKeepsTimeBase(set), c.keeps) << c.interval << " " << c.trigger;
  }
}

TEST(RecordingCommandsTest, VersionWordsAndTheBetaRule) {
  // Each word packs two version parts, the first times 65536 plus the second: 131075 = 2 * 65536 +
  // 3 and 65536 = 1 * 65536 + 0, which reads 2.3.1.0. In 65541 the last part is 5, and the label
  // gains "beta".
  EXPECT_EQ(FileVersionHigh, 131075);
  EXPECT_EQ(FileVersionLow, 65536);
  EXPECT_EQ(VersionLabelText(FileVersionHigh, FileVersionLow), "Version: 2.3.1.0");
  EXPECT_EQ(VersionLabelText(131075, 65541), "Version: 2.3.1.5 beta");
}

}  // namespace
}  // namespace viewer
