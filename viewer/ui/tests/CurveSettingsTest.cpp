// The curve settings window and the display format dialog on a main window
// of their own: fields read from the current curve and written back, the
// messages for what cannot be read, the format codes through the dialog and
// the binary editor's boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/FactorSpinBox.h"
#include "viewer/ui/TAnzeigeformatForm.h"
#include "viewer/ui/TAufzeichnungseinstellungsForm.h"
#include "viewer/ui/TBinaryEdit.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// The fixture tests open a small recording in a main window, put text into the fields of the curve
// settings window and call the handler for leaving a field themselves, then compare the curve or
// axis with what the field shows. Fields are found by object name and type. The settings window
// works on the recording last passed to Aktualisieren(), which also has to be called again after a
// curve is changed directly. Messages are answered with OK by a hook and collected in messages_.
// BinaryEditTest needs no main window and works on the editor alone.
class CurveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(dir_.isValid());
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages_ << r.text;
      return platform::ui::kIdOk;
    });
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->resize(900, 700);
    form_->show();
  }
  void TearDown() override {
    // The form goes before the hook is removed, so that a message raised while closing is caught
    // too.
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  TXYForm& recording(int curves) {
    TKurven set;
    set.WerteanzahlAendern(true, 4);
    set.SetZeitabstand(1.0);
    for (int c = 0; c < curves; ++c) set.Hinzufuegen()->SetName("K" + std::to_string(c));
    // The set takes the way through a file because OpenRecording() expects a path. The local set
    // is no longer needed after that.
    const QString path = dir_.filePath(QStringLiteral("r.GRA"));
    SaveRecording(set, path.toStdString());
    TXYForm* window = form_->OpenRecording(path);
    EXPECT_NE(window, nullptr);
    settings().Aktualisieren(window);
    return *window;
  }
  TAufzeichnungseinstellungsForm& settings() { return form_->CurveSettings(); }
  template <class W>
  W* field(const char* name) {
    // Gives a null pointer if no child has both this name and this type, so a renamed field shows
    // up as a crash in the test.
    return settings().findChild<W*>(QString::fromLatin1(name));
  }
  void enter(const char* name, const QString& text) {
    auto* e = field<QLineEdit>(name);
    e->setText(text);
    // QLineEdit::setText() clears the modified flag, so it has to be set afterwards. Without it
    // the handler would take the field for untouched and ignore the text.
    e->setModified(true);
  }

  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
  QStringList messages_;
};

TEST_F(CurveSettingsTest, FactorIsShownAndTakenAsItsReciprocal) {
  TXYForm& window = recording(2);
  TKurve* k = window.Chart().Kurven().Kurve(0);
  k->SetFaktor(0.5);
  settings().Aktualisieren(&window);
  auto* faktor = field<FactorSpinBox>("FaktorEdit");
  EXPECT_EQ(faktor->text(), QStringLiteral("2"));
  faktor->setText(QStringLiteral("4"));
  settings().FaktorExit();
  EXPECT_EQ(k->Faktor(), 0.25);
  // Zero has no reciprocal and abc is no number. Either one leaves the curve at 0.25, puts 4 back
  // into the field and raises one message.
  for (const char* bad : {"0", "abc"}) {
    faktor->setText(QString::fromLatin1(bad));
    settings().FaktorExit();
    EXPECT_EQ(k->Faktor(), 0.25) << bad;
    EXPECT_EQ(faktor->text(), QStringLiteral("4")) << bad;
  }
  EXPECT_EQ(messages_, QStringList(2, QString::fromUtf8("Sie haben keinen gültigen Faktor eingegeben!")));
  // The arrows step the shown factor 2 to 5 (up) and to 1 (down).
  for (const auto& [steps, shown] : {std::pair{1, 5.0}, std::pair{-1, 1.0}}) {
    // Back to a shown 2 in each round, so that both steps start from the same place.
    k->SetFaktor(0.5);
    settings().Aktualisieren(&window);
    faktor->stepBy(steps);
    EXPECT_DOUBLE_EQ(1.0 / k->Faktor(), shown) << steps;
  }
}

TEST_F(CurveSettingsTest, OffsetFormulaAndXAxisFollowTheCurve) {
  TXYForm& one = recording(1);
  // With a single curve there is nothing to choose for the x axis. Once a second curve has been
  // added below, the box has three entries.
  EXPECT_FALSE(field<QComboBox>("EinstComboBox")->isEnabled());
  EXPECT_EQ(field<QComboBox>("EinstComboBox")->count(), 1);
  EXPECT_FALSE(field<QLineEdit>("FormelEdit")->isEnabled()) << "a stored curve has no formula";
  field<QLineEdit>("OffsetEdit")->setText(QStringLiteral("1.5"));
  settings().OffsetExit();
  EXPECT_EQ(one.Chart().Kurven().Kurve(0)->Offset(), 1.5);
  field<QLineEdit>("OffsetEdit")->setText(QStringLiteral("x"));
  settings().OffsetExit();
  // value() gives an empty string if no message came, where operator[] would go beyond the end of
  // the list.
  EXPECT_EQ(messages_.value(0), QString::fromUtf8("Sie haben keinen gültigen Offset eingegeben!"));

  form_->AddComputedCurve(one, QStringLiteral("2"));
  TKurven& set = one.Chart().Kurven();
  // The computed curve is the last one. It has to be made current because the window shows the
  // fields of the current curve.
  set.SetAktuelleKurve(set.Anzahl() - 1);
  settings().Aktualisieren(&one);
  EXPECT_TRUE(field<QLineEdit>("FormelEdit")->isEnabled());
  EXPECT_EQ(field<QComboBox>("EinstComboBox")->count(), 3);
  messages_.clear();
  field<QLineEdit>("FormelEdit")->setText(QStringLiteral("(("));
  settings().FormelExit();
  ASSERT_EQ(messages_.size(), 1);
  // Only the beginning is compared, since the details of the formula error follow it.
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Fehler beim Berechnen der Kurve. \n")));
  EXPECT_EQ(set.Kurve(set.Anzahl() - 1)->Formel(), "2") << "the formula stays";
}

TEST_F(CurveSettingsTest, ManualYAxisDivisions) {
  TXYForm& window = recording(2);
  platform::plot::PlotAxis& y = window.Chart().axis(platform::plot::AxisId::Y);
  y.autoStep = false;
  y.min = 0;
  y.max = 10;
  y.step = 2.5;
  settings().Aktualisieren(&window);
  // The field shows the number of divisions, not the step: 10 / 2.5 = 4. Entering 5 therefore
  // gives a step of 10 / 5 = 2.
  EXPECT_EQ(field<QLineEdit>("tickEdit")->text(), QStringLiteral("4"));
  enter("tickEdit", QStringLiteral("5"));
  settings().TickExit();
  EXPECT_EQ(y.step, 2.0);
  // No step can be computed from zero divisions. The axis keeps its step, and the field goes back
  // to the last valid number.
  enter("tickEdit", QStringLiteral("0"));
  settings().TickExit();
  EXPECT_EQ(y.step, 2.0);
  EXPECT_EQ(field<QLineEdit>("tickEdit")->text(), QStringLiteral("5"));
  EXPECT_EQ(messages_, QStringList{QString::fromUtf8("Sie haben keinen gültigen Wert eingegeben!")});
  // Leaving an unmodified field changes nothing, even when the axis moved.
  y.min = -3;
  // The argument false stands for the lower limit.
  settings().YMinMaxExit(false);
  EXPECT_EQ(y.min, -3.0);
  enter("yminedit", QStringLiteral("-2"));
  settings().YMinMaxExit(false);
  EXPECT_EQ(y.min, -2.0);
}

TEST_F(CurveSettingsTest, DisplayFormatCodesThroughTheDialog) {
  TAnzeigeformatForm& dialog = settings().FormatDialog();
  // The text given to the dialog, what it returns, the page it opens and whether it complains.
  // Lower case, spaces, a left out second number and bits in the wrong order are put right without
  // a message, while unreadable codes fall back to EF10.3 with one.
  const struct {
    const char* given;
    const char* read;
    int page;  // 0 binary, 1 floating point, 2 integer
    bool error;
  } cases[] = {
      {"EF10.3", "EF10.3", 1, false},     {"ed2,8", "ED2,8", 2, false}, {"EU1", "EU1,0", 2, false},
      {"BB0,5,31", "BB0,5,31", 0, false}, {"BB5,0", "BB0,5", 0, false}, {"AW", "ED4,0", 2, false},
      {"XY", "EF10.3", 1, true},          {"ED4,a", "EF10.3", 1, true}, {"BB 1 2", "BB1,2", 0, false},
  };
  for (const auto& c : cases) {
    messages_.clear();
    dialog.FormatSetzen(QString::fromLatin1(c.given));
    EXPECT_EQ(dialog.FormatLesen(), QString::fromLatin1(c.read)) << c.given;
    EXPECT_EQ(dialog.findChild<QStackedWidget*>()->currentIndex(), c.page) << c.given;
    EXPECT_EQ(messages_.size(), c.error ? 1 : 0) << c.given;
  }
  dialog.FormatSetzen(QStringLiteral("BB3"));
  // In this list the row is the bit number, so row 3 is the only one checked after BB3. Clearing
  // it leaves the bare code.
  QListWidget* bits = dialog.BinaryEdit().List(0);
  bits->item(3)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(dialog.FormatLesen(), QStringLiteral("BB"));
}

TEST(BinaryEditTest, ByteBoxesRunFromTheHighestBit) {
  platform::ui::test::app();
  TBinaryEdit edit;
  ASSERT_TRUE(edit.SetFormat(QStringLiteral("BM2,4")));
  ASSERT_EQ(edit.List(0)->count() + edit.List(1)->count(), 16);
  // The editor itself is never shown, so isVisible() would be false for every list. isVisibleTo()
  // tells whether this one has been hidden on its own account.
  EXPECT_FALSE(edit.List(2)->isVisibleTo(&edit));
  edit.List(0)->item(0)->setCheckState(Qt::Checked);
  // The 16 boxes stand for bits 19 down to 4: the first box of the first list is bit 19, and the
  // last box of the second list is bit 4.
  EXPECT_EQ(edit.Wert(), std::uint64_t{1} << 19);
  edit.List(0)->item(0)->setCheckState(Qt::Unchecked);
  edit.List(1)->item(7)->setCheckState(Qt::Checked);
  EXPECT_EQ(edit.Wert(), std::uint64_t{1} << 4);
  EXPECT_FALSE(edit.SetFormat(QStringLiteral("XY1")));
  // One named value stays checked.
  ASSERT_TRUE(edit.SetFormat(QStringLiteral("AW aus=0,ein=5")));
  edit.List(0)->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(edit.Wert(), 5u);
  edit.List(0)->item(1)->setCheckState(Qt::Unchecked);
  // Clearing the only checked value is undone, because the field has to hold one of the named
  // values.
  EXPECT_EQ(edit.List(0)->item(1)->checkState(), Qt::Checked);
}

}  // namespace
}  // namespace viewer::ui
