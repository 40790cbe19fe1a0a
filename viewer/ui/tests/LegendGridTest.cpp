// The legend grid on the offscreen platform: groups side by side, the
// factor shown and edited as its reciprocal with 1-2-5 arrows, edits that
// do not convert, the visibility check, selecting a curve, and the symbol
// column in black and white.

#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/FactorSpinBox.h"
#include "viewer/ui/LegendModel.h"
#include "viewer/ui/TLegendGrid.h"

namespace viewer::ui {
namespace {

// Checks the legend through its model, and through the real editor where stepping matters, against
// a set of five curves. The grid keeps a pointer to the set and writes edits into it, so tests
// change one side and read the other. set_ is declared before grid_ and so outlives it, and the
// private base is constructed before both, ahead of the widget. A cell's place depends on how many
// groups fit, so cell() asks the current layout each time.
class LegendGridTest : public ::testing::Test, private platform::ui::test::AppFirst {
 protected:
  LegendGridTest() {
    set_.WerteanzahlAendern(true, 4);
    for (int i = 0; i < 5; ++i) set_.Hinzufuegen()->SetName("Kurve " + std::to_string(i));
    grid_.SetColourDisplay(true);
    grid_.SetKurven(&set_);
  }
  LegendModel& model() { return grid_.Model(); }
  // The cell of a curve's column kind.
  QModelIndex cell(int curve, int kind) {
    const LegendPlace p = model().layout().placeOf(curve, kind);
    return model().index(p.row, p.column);
  }
  // Wide enough for exactly two groups.
  void twoGroups() {
    // Starts too narrow for a second group, so that the sum over all columns is the width of one.
    // The 1 per column allows for the grid line, the final 10 is slack.
    grid_.resize(10, 300);
    grid_.show();
    int oneGroup = 0;
    for (int c = 0; c < model().columnCount(); ++c) oneGroup += grid_.columnWidth(c) + 1;
    grid_.resize(2 * oneGroup + 2 * grid_.frameWidth() + 10, 300);
  }

  TKurven set_;
  TLegendGrid grid_;
};

TEST_F(LegendGridTest, FiveCurvesSpreadOverTwoGroups) {
  twoGroups();
  // Five curves in two groups need three rows: curves 0 to 2 fill the first group, 3 and 4 the
  // second, so curve 3 is back in row 0.
  ASSERT_EQ(model().groups(), 2);
  EXPECT_EQ(model().rowCount(), 3);
  EXPECT_EQ(cell(3, kLegendName).row(), 0);
  EXPECT_EQ(cell(3, kLegendName).data().toString(), "Kurve 3");
  // The third row of the second group holds no curve and takes no edit.
  const QModelIndex empty = model().index(2, cell(3, kLegendName).column());
  EXPECT_EQ(model().flags(empty), Qt::NoItemFlags);
  EXPECT_FALSE(model().setData(empty, "X", Qt::EditRole));
  EXPECT_EQ(set_.Anzahl(), 5);
  EXPECT_EQ(model().headerData(cell(0, kLegendFaktor).column(), Qt::Horizontal, Qt::DisplayRole), "Faktor");
}

TEST_F(LegendGridTest, FactorShowsItsReciprocalAndArrowsStepOneTwoFive) {
  TKurve& k = *set_.Kurve(1);
  k.SetFaktor(2);
  EXPECT_EQ(cell(1, kLegendFaktor).data().toString(), "0.5");
  // The entered value is inverted before it is stored: 1 / 0.2 = 5.
  EXPECT_TRUE(model().setData(cell(1, kLegendFaktor), "0.2", Qt::EditRole));
  EXPECT_DOUBLE_EQ(k.Faktor(), 5.0);

  k.SetFaktor(2);
  grid_.show();
  grid_.setCurrentIndex(cell(1, kLegendFaktor));
  grid_.edit(cell(1, kLegendFaktor));
  auto* editor = grid_.findChild<FactorSpinBox*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "0.5");
  // From 0.5 one step up is 1 and one step down is 0.2; the curve gets the reciprocals 1 and 5.
  editor->stepBy(1);
  EXPECT_EQ(editor->text(), "1");
  EXPECT_DOUBLE_EQ(k.Faktor(), 1.0);  // stored at once
  editor->setText("0.5");
  editor->stepBy(-1);
  EXPECT_EQ(editor->text(), "0.2");
  EXPECT_DOUBLE_EQ(k.Faktor(), 5.0);
}

TEST_F(LegendGridTest, EditsThatDoNotConvertChangeNothing) {
  TKurve& k = *set_.Kurve(0);
  // Set to a value of its own, so a refused edit that reset the axis would show.
  k.SetAchse(2);
  struct Case {
    int kind;
    const char* text;
  } refused[] = {{kLegendAchse, "x"},    {kLegendAchse, "2.5"}, {kLegendFaktor, "0"},
                 {kLegendFaktor, "abc"}, {kLegendOffset, ""},   {kLegendWert, "7"}};
  for (const auto& c : refused)
    EXPECT_FALSE(model().setData(cell(0, c.kind), c.text, Qt::EditRole)) << c.text;
  EXPECT_EQ(k.Achse(), 2);
  EXPECT_DOUBLE_EQ(k.Faktor(), 1.0);
  EXPECT_DOUBLE_EQ(k.Offset(), 0.0);
  EXPECT_TRUE(model().setData(cell(0, kLegendAchse), " 4 ", Qt::EditRole));
  EXPECT_EQ(k.Achse(), 4);
  EXPECT_TRUE(model().setData(cell(0, kLegendOffset), "-1.5", Qt::EditRole));
  EXPECT_EQ(cell(0, kLegendOffset).data().toString(), "-1.500");
  // The two bytes C3 96 are one letter in UTF-8 and become the single byte D6 in the curve's name.
  EXPECT_TRUE(model().setData(cell(0, kLegendName), "Druck \xC3\x96l", Qt::EditRole));
  EXPECT_EQ(k.Name(), "Druck \xD6l");  // stored as Windows-1252
}

TEST_F(LegendGridTest, CheckSelectionAndSymbolColumn) {
  EXPECT_EQ(cell(2, kLegendSichtbar).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
  EXPECT_TRUE(model().setData(cell(2, kLegendSichtbar), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(set_.Kurve(2)->Sichtbar());
  grid_.setCurrentIndex(cell(3, kLegendEinheit));
  EXPECT_EQ(set_.AktuelleKurve(), 3);
  const int columns = model().columnCount();
  grid_.SetColourDisplay(false);
  // Without colours each group gains one symbol column, so the total grows by the number of
  // groups.
  EXPECT_EQ(model().columnCount(), columns + model().groups());
  EXPECT_EQ(model().cellOf(model().index(0, 1)).kind, kLegendSymbol);
}

}  // namespace
}  // namespace viewer::ui
