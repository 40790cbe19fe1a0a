// The printed legend's lines: blocks and rows, column texts and widths.

#include <gtest/gtest.h>

#include "viewer/core/Kurven.h"
#include "viewer/core/PrintLegend.h"

namespace viewer {
namespace {

// Three curves over two blocks make 2 rows per block, and the heading makes the band 3 rows high.
// The five lines are one heading per block followed by the three curves.
TEST(PrintLegendTest, ThreeCurvesInLandscapeFillTwoBlocks) {
  TKurven set;
  for (const std::string& name : {std::string("Druck"), std::string("Weg"), std::string(40, 'N')})
    set.Hinzufuegen()->SetName(name);
  // The factor is printed as its reciprocal: 1 / 0.25 gives 4 behind the multiplication sign. The
  // expected texts are split after \xD7 because a digit directly behind it would be read as part
  // of the hex escape.
  set.Kurve(0)->SetFaktor(0.25);
  set.Kurve(0)->SetOffset(2.0);
  set.Kurve(1)->SetOffset(-2.0);
  set.Kurve(0)->SetEinheit("bar");
  const PrintLegend l = LegendeAufbauen(set, true, ',');
  EXPECT_EQ(l.blocks, 2);
  EXPECT_EQ(l.rowsPerBlock, 2);
  EXPECT_EQ(l.bandRows, 3);
  ASSERT_EQ(l.lines.size(), 5u);
  const std::string nameColumn(40, ' ');
  // Each column but the name's: its widest text and one blank.
  EXPECT_EQ(l.lines[0].text, "Name" + nameColumn.substr(4) + " Achse Faktor Offset Einheit");
  // Texts after the name are aligned to the right under their headings, so "bar" ends where
  // "Einheit" ends.
  EXPECT_EQ(l.lines[2].text, "Druck" + nameColumn.substr(5) +
                                 "     0     \xD7"
                                 "4 +2,000     bar");
  EXPECT_EQ(l.lines[3].text.substr(40),
            "     0     \xD7"
            "1 -2,000        ");
  EXPECT_EQ(l.lines[4].text.substr(0, 29), std::string(28, 'N') + " ");  // cut to 28
  EXPECT_EQ(std::make_pair(l.lines[2].block, l.lines[2].row), std::make_pair(0, 1));
  EXPECT_EQ(std::make_pair(l.lines[3].block, l.lines[3].row), std::make_pair(0, 2));
  // Block 0 is full after two curves, so the third opens block 1. Row 0 is taken by the heading
  // there too.
  EXPECT_EQ(std::make_pair(l.lines[4].block, l.lines[4].row), std::make_pair(1, 1));
}

TEST(PrintLegendTest, OffsetFactorTextsAndAnEmptyRecording) {
  EXPECT_EQ(PrintOffsetText(2.0, '.'), "+2.000");
  EXPECT_EQ(PrintOffsetText(-2.0, '.'), "-2.000");
  // Only zero goes without a sign here; a positive offset gets its plus written out.
  EXPECT_EQ(PrintOffsetText(0.0, '.'), "0.000");
  EXPECT_EQ(PrintFactorText(0.25),
            "\xD7"
            "4");
  EXPECT_EQ(PrintFactorText(3.0),
            "\xD7"
            "0.333333");
  // An empty recording still gets one block with its heading, and the band keeps room for one
  // curve row below it.
  TKurven none;
  const PrintLegend l = LegendeAufbauen(none, false, '.');
  EXPECT_EQ(l.blocks, 1);
  EXPECT_EQ(l.bandRows, 2);
  EXPECT_EQ(l.lines.size(), 1u);
}

}  // namespace
}  // namespace viewer
