// The settings dialog on a main window of its own, with temporary
// configuration and data folders: the initial states, every change stored
// at once, the language, the curve colours and the window limit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Grafikfilter.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/TEinstellungForm.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/TLegendGrid.h"
#include "viewer/ui/TXYForm.h"
#include "viewer/ui/TZanXYGraph.h"

namespace viewer::ui {
namespace {

// Works the settings dialog of a real main window and checks that a change reaches the stored
// settings and the open recording windows at once. The dialog belongs to the form, so tests reach
// it through dialog() and compare its controls with what form_->Settings() reads back. SetUp
// places the configuration in a temporary folder before the form exists, which makes each test
// start with nothing stored. Messages are collected in messages_ and answered with No.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(dir_.isValid());
    platform::settings::setConfigFolder(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    platform::ui::setMessageHook([this](const platform::ui::MessageRequest& r) {
      messages_ << r.text;
      return platform::ui::kIdNo;
    });
    form_ = std::make_unique<TKurvanaForm>(QStringLiteral("/opt/kurvana/Kurvana"));
    form_->resize(900, 700);
    form_->show();
  }
  void TearDown() override {
    // The form is destroyed while the hook and the temporary folder still stand, since the hook
    // writes into this fixture.
    form_.reset();
    platform::ui::setMessageHook({});
    platform::settings::setConfigFolder(QString());
  }
  TXYForm* recording(const QString& name, int curves) {
    TKurven set;
    set.WerteanzahlAendern(true, 3);
    set.SetZeitabstand(1.0);
    // The curves get neither names nor values; these tests only need their number and colours.
    for (int c = 0; c < curves; ++c) set.Hinzufuegen();
    const QString path = dir_.filePath(name);
    SaveRecording(set, path.toStdString());
    return form_->OpenRecording(path);
  }
  TEinstellungForm& dialog() { return form_->SettingsForm(); }

  QTemporaryDir dir_;
  std::unique_ptr<TKurvanaForm> form_;
  QStringList messages_;
};

TEST_F(SettingsDialogTest, AFreshSystemShowsTheInitialStatesAndEveryChangeIsStored) {
  const struct {
    const OptionDef& option;
    bool initial;
  } boxes[] = {{kOptSaveQuery, true},
               {kOptActiveClientQuery, true},
               {kOptOnlyOneInstance, true},
               {kOptMaxMdiChild, false},
               {kOptNormingOnCurrentCurve, true},
               {kOptAutoNorming, true},
               {kOptUnitDependentNorming, false},
               {kOptColorDisplay, true},
               {kOptColorPrint, false},
               {kOptBlackBackground, false}};
  for (const auto& b : boxes) {
    QCheckBox* box = dialog().Box(b.option);
    ASSERT_NE(box, nullptr) << b.option.name;
    EXPECT_EQ(box->isChecked(), b.initial) << b.option.name;
    // Showing a default must not store it: until the first click the option has no value at all.
    EXPECT_FALSE(form_->Settings().ReadOption(b.option.name).has_value())
        << "nothing stored yet: " << b.option.name;
    // click() acts like a user and sends the button's clicked signal, which setChecked() would
    // not.
    box->click();
    // The read value is optional, so a missing entry fails here as well, even where the expected
    // value is false.
    EXPECT_EQ(form_->Settings().ReadOption(b.option.name), !b.initial) << b.option.name;
  }
  // The colour controls follow their boxes: screen colours off now, paper colours on.
  EXPECT_FALSE(dialog().findChild<QSpinBox*>(QStringLiteral("AnzeigeFarbeUpDown"))->isEnabled());
  EXPECT_TRUE(dialog().findChild<QSpinBox*>(QStringLiteral("DruckenFarbeUpDown"))->isEnabled());
}

TEST_F(SettingsDialogTest, LanguageIsStoredForTheNextStart) {
  auto* list = dialog().findChild<QComboBox*>(QStringLiteral("SpracheComboBox"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentIndex(), 0);
  list->setCurrentIndex(1);
  // Changing the index from code does not send activated(), the signal a user's choice sends, so
  // the test sends it itself.
  Q_EMIT list->activated(1);
  EXPECT_EQ(ViewerSettings::Language(form_->ProgramPath()), QStringLiteral("ENU"));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0],
            QString::fromUtf8("Sie müssen Kurvana neu starten, um diese Änderung wirksam zu machen."));
  // A language that is not on offer is ignored: ENU stays stored and no second restart message
  // appears.
  dialog().SpracheEinstellen(QStringLiteral("FRA"), true);
  EXPECT_EQ(ViewerSettings::Language(form_->ProgramPath()), QStringLiteral("ENU"));
  EXPECT_EQ(messages_.size(), 1);
}

TEST_F(SettingsDialogTest, AScreenColourRecoloursThatCurveOfEveryWindow) {
  TXYForm* three = recording(QStringLiteral("three.GRA"), 3);
  TXYForm* two = recording(QStringLiteral("two.GRA"), 2);
  ASSERT_TRUE(three && two);
  // Curve indices start at 0, so a window with two curves has no curve 2. Its last curve is
  // remembered to show that the change is not applied to a neighbour instead.
  const std::uint32_t twoBefore = two->Chart().Kurven().Kurve(1)->Farbe();
  // The last argument selects the screen colours, not the paper ones; the same flag reads the
  // stored colour back below.
  dialog().ChangeCurveColour(2, 0x00123456, false);
  EXPECT_EQ(three->Chart().Kurven().Kurve(2)->Farbe(), 0x00123456u);
  EXPECT_EQ(two->Chart().Kurven().Kurve(1)->Farbe(), twoBefore);
  EXPECT_EQ(form_->Settings().CurveColour(2, false), 0x00123456u);
}

TEST_F(SettingsDialogTest, AWindowLimitOfOneLeavesOneWindow) {
  for (const char* name : {"a.GRA", "b.GRA", "c.GRA"})
    ASSERT_NE(recording(QString::fromLatin1(name), 1), nullptr);
  auto* count = dialog().findChild<QSpinBox*>(QStringLiteral("MaxMDIChildUpDown"));
  dialog().Box(kOptMaxMdiChild)->click();
  // Lowering the number acts on windows already open: with three open and a limit of 1, two have
  // to close without a new one being opened.
  count->setValue(1);
  // Closed windows may still wait for their deferred deletion, which no event loop carries out
  // here, so it is forced before counting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form_->RecordingWindows().size(), 1);
  EXPECT_EQ(form_->Settings().ReadOptionInteger(kOptMaxMdiChildCount), 1);
}

}  // namespace
}  // namespace viewer::ui
