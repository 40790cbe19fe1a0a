// The viewer's options, colours and language in a temporary configuration
// folder, and the association question against a temporary data folder.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/progdir/ProgramFolder.h"
#include "platform/settings/ConfigFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "viewer/core/Kurven.h"
#include "viewer/ui/FileAssociation.h"
#include "viewer/ui/KurvanaConstants.h"
#include "viewer/ui/KurvanaTexts.h"
#include "viewer/ui/TKurvanaForm.h"
#include "viewer/ui/ViewerSettings.h"

namespace viewer::ui {
namespace {

// Each test runs against two fresh temporary folders, one for configuration and one for data, so
// what it stores can be read back by a second object in the same test but never reaches the next
// test or the user's own settings. SetUp redirects the process-wide folders before a test creates
// its settings or form. TearDown takes back the configuration folder and the message hook, which
// would otherwise outlive the fixture.
class ViewerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test::app();
    ASSERT_TRUE(config_.isValid() && data_.isValid());
    platform::settings::setConfigFolder(config_.path());
    // Child processes inherit the environment, so these variables also redirect external tools
    // such as xdg-mime, which setConfigFolder cannot reach.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
  }
  void TearDown() override {
    platform::settings::setConfigFolder(QString());
    platform::ui::setMessageHook({});
  }
  QTemporaryDir config_;
  QTemporaryDir data_;
};

TEST_F(ViewerSettingsTest, OptionsHaveTheirDefaultsAndAreStored) {
  ViewerSettings s;
  EXPECT_TRUE(s.Option(kOptColorDisplay));
  EXPECT_FALSE(s.Option(kOptColorPrint));
  EXPECT_TRUE(s.Option(kOptOnlyOneInstance));
  EXPECT_EQ(s.WindowLimit(), 9);
  s.WriteOption(kOptColorDisplay.name, false);
  s.WriteOptionInteger(kOptMaxMdiChildCount, 0);
  // A second object has to find the values in storage, not in the first one's memory. The stored
  // limit of 0 comes back as 1.
  ViewerSettings again;
  EXPECT_FALSE(again.Option(kOptColorDisplay));
  EXPECT_EQ(again.WindowLimit(), 1);  // at least one window
}

TEST_F(ViewerSettingsTest, CurveColoursFollowTheBackgroundAndStoredValues) {
  ViewerSettings s;
  EXPECT_EQ(s.CurveColour(16, false), 0xFF0000u);  // light palette entry 1
  EXPECT_EQ(s.CurveColour(16, true), 0xFF0000u);
  s.WriteOption(kOptBlackBackground.name, true);
  EXPECT_EQ(s.CurveColour(16, false), 0x00FFFFu);  // dark palette entry 2
  EXPECT_EQ(s.CurveColour(16, true), 0xFF0000u);   // paper stays light
  // The last argument selects screen (false) or print (true). Only the screen colour of index 3 is
  // replaced here, so below Farbe gives 0x123456 while Druckfarbe keeps the palette's 0x800080.
  s.StoreCurveColour(3, 0x123456, false);
  TKurven set;
  for (int i = 0; i < 4; ++i) set.Hinzufuegen();
  s.AssignColours(set, -1);
  EXPECT_EQ(set.Kurve(3)->Farbe(), 0x123456u);
  EXPECT_EQ(set.Kurve(3)->Druckfarbe(), 0x800080u);
}

TEST_F(ViewerSettingsTest, LanguageIsStoredByProgramPathAndOnlyKnownCodes) {
  EXPECT_EQ(ViewerSettings::Language(QStringLiteral("/opt/x/Kurvana")), QString());
  EXPECT_TRUE(ViewerSettings::StoreLanguage(QStringLiteral("/opt/x/Kurvana"), QStringLiteral("ENU")));
  // A refused code must leave the earlier entry alone: the next line still reads ENU.
  EXPECT_FALSE(ViewerSettings::StoreLanguage(QStringLiteral("/opt/x/Kurvana"), QStringLiteral("FRA")));
  EXPECT_EQ(ViewerSettings::Language(QStringLiteral("/opt/x/Kurvana")), QStringLiteral("ENU"));
  EXPECT_EQ(ViewerSettings::Language(QStringLiteral("/opt/y/Kurvana")), QString());
}

TEST_F(ViewerSettingsTest, EnglishTextsComeFromTheLanguageLibrary) {
  // The program folder has to be set before SelectLanguage, which loads the English texts from
  // there.
  platform::setProgramFolder(SUITE_PROG_DIR);
  ASSERT_TRUE(SelectLanguage(QStringLiteral("ENU")));
  EXPECT_EQ(Txt(kTxtDatei), QStringLiteral("&File"));
  // Every German text has an English one; these words are the same in both.
  const QList<TextId> same = {kTxtOkKnopf, kTxtOffset, kTxtFormat, kTxtMaximum, kTxtMinimum};
#define KURVANA_TEXT_CHECK(name, id, german)                  \
  if (!same.contains(name)) {                                 \
    EXPECT_NE(Txt(name), QString::fromUtf8(german)) << #name; \
  }
  // The list expands the check once per text, so a newly added text is covered without touching
  // this test. One that reads the same in both languages must be added to the exceptions above.
  KURVANA_TEXTS(KURVANA_TEXT_CHECK)
#undef KURVANA_TEXT_CHECK
  SelectLanguage(QStringLiteral("EXE"));
  EXPECT_EQ(Txt(kTxtDatei), QStringLiteral("&Datei"));
  platform::setProgramFolder(std::string());
}

TEST_F(ViewerSettingsTest, AssociationIsAskedOnceAndOnlyForTheUnlinkedExtension) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
    GTEST_SKIP() << "xdg-utils missing";
  const QString program = QStringLiteral("/opt/kurvana/Kurvana");
  // Linking .GRF first leaves .GRA as the one extension still to be asked about.
  ASSERT_TRUE(
      FileAssociation::Associate(QStringLiteral(".GRF"), program, QStringLiteral("Kurvana Aufzeichnung")));
  EXPECT_EQ(FileAssociation::CurrentHandler(QStringLiteral(".GRF")), program);
  EXPECT_EQ(FileAssociation::Unlinked(program), QStringList{QStringLiteral(".GRA")});

  QStringList asked;
  // The hook answers Yes in place of a dialog and records each question. It refers to the local
  // list, so it must not be called after this test ends.
  platform::ui::setMessageHook([&](const platform::ui::MessageRequest& r) {
    asked << r.text;
    return int(platform::ui::kIdYes);
  });
  {
    TKurvanaForm form(program);
    form.AskAssociations();
  }
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(QStringLiteral(".GRA"))) << asked[0].toStdString();
  EXPECT_TRUE(FileAssociation::Unlinked(program).isEmpty());
  // With .GRA unlinked again there would be a reason to ask, so the count staying at 1 shows that
  // the earlier question is remembered beyond the first form's lifetime.
  EXPECT_TRUE(FileAssociation::Dissociate(QStringLiteral(".GRA")));
  EXPECT_EQ(FileAssociation::CurrentHandler(QStringLiteral(".GRA")), QString());
  TKurvanaForm again(program);
  again.AskAssociations();  // asked once only, whatever the answer was
  EXPECT_EQ(asked.size(), 1);
}

}  // namespace
}  // namespace viewer::ui
