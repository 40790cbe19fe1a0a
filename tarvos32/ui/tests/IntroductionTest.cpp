// The introduction box of a window kind with the real language library: it
// names the window and says what its check box decides, the introduction
// opens at its topic, and an offer made while a dialog runs (the data fetch
// creating its project) waits until that dialog has closed.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

#include "platform/profile/Profile.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/ResourceDialog.h"
#include "platform/ui/UiText.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CStartHilfe.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

class Introduction : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", "main", "0");
    platform::ui::setHelpHook([this](const platform::ui::HelpRequest& r) {
      help_.push_back(r);
      return true;
    });
  }
  void TearDown() override {
    platform::ui::setHelpHook({});
    ShellUiFixture::TearDown();
  }
  // Answers the next introduction box: notes what it says, sets the check box.
  void answerBox(bool check) {
    prompter_->onDialog([this, check](QDialog& d) {
      captions_ << d.windowTitle();
      texts_ << d.findChild<QLabel*>(platform::ui::controlName(17024))->text();
      d.findChild<QCheckBox*>(platform::ui::controlName(17007))->setChecked(check);
      return int(QDialog::Accepted);
    });
  }
  static std::string switchOf(CMainApp& app, const char* key) {
    return platform::profile::getString(app.GetMainIniPath(), "HelpHandling", key, "");
  }

  std::vector<platform::ui::HelpRequest> help_;
  QStringList captions_, texts_;
};

TEST_F(Introduction, TheBoxNamesTheWindowAndSaysWhatTheCheckBoxDecides) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  answerBox(false);  // offered: cleared, nothing opens and it is not offered again
  CStartHilfe().Show("ku", 0);
  answerBox(false);  // asked for: it opens all the same
  CStartHilfe().Show("ku", 1);
  ASSERT_EQ(captions_.size(), 2);
  EXPECT_EQ(captions_[0], QString::fromUtf8("Einführung – Kurventabellen"));
  EXPECT_TRUE(texts_[0].contains(QString::fromUtf8("nach OK, wenn das Kästchen angekreuzt ist")))
      << texts_[0].toStdString();
  EXPECT_TRUE(
      texts_[1].startsWith(QString::fromUtf8("Die Einführung zu diesem Fenster öffnet sich nach OK")));
  EXPECT_EQ(switchOf(app, "ku"), "0");
  ASSERT_EQ(help_.size(), 1u);
  EXPECT_EQ(help_[0].context, 83535u);
  EXPECT_EQ(help_[0].command, platform::ui::kHelpContext);
  app.ExitInstance();
}

TEST_F(Introduction, AnOfferMadeWhileADialogRunsWaitsUntilItHasClosed) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  QDialog running;
  running.setModal(true);
  running.show();
  CStartHilfe().Show("pj", 0);
  CStartHilfe().Show("pj", 0);  // offered twice, shown once
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompter_->dialogNames().isEmpty());
  answerBox(true);
  running.accept();
  QCoreApplication::processEvents();
  EXPECT_EQ(captions_, QStringList{QString::fromUtf8("Einführung – Projektfenster")});
  EXPECT_EQ(help_.size(), 1u);

  // A project that closes while its offer waits takes the offer along.
  QDialog again;
  again.setModal(true);
  again.show();
  CStartHilfe().Show("pj", 0);
  CStartHilfe::DropWaiting();
  again.accept();
  QCoreApplication::processEvents();
  EXPECT_EQ(captions_.size(), 1);
  app.ExitInstance();
}

// The introduction being read is neither covered by the next offer's box
// nor replaced by its page: that offer comes when the help window closes.
TEST_F(Introduction, AnOfferMadeWhileAnIntroductionIsOpenWaitsUntilItCloses) {
  platform::ui::setHelpHook({});  // the real help window
  for (const char* key : {"ku", "xy"})
    platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "1");
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  answerBox(true);
  CStartHilfe().Show("ku", 0);
  QWidget* help = platform::ui::openHelpWindow();
  ASSERT_NE(help, nullptr);
  const QString page = help->windowTitle();
  CStartHilfe().Show("xy", 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(captions_.size(), 1) << captions_.join(" | ").toStdString();
  EXPECT_EQ(help->windowTitle(), page);
  answerBox(false);
  help->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ASSERT_EQ(captions_.size(), 2);
  EXPECT_TRUE(captions_[1].endsWith(platform::ui::resString(16033))) << captions_[1].toStdString();
  app.ExitInstance();
}

}  // namespace
}  // namespace tarvos32::ui
