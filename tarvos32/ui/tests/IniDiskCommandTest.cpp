// The conversion of an old INI disk from the application's command, through
// the new-project and controller dialogs, to the report question.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <filesystem>
#include <string>

#include "platform/process/TextViewer.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using platform::ui::kIdNo;
using platform::ui::kIdOk;
using platform::ui::kIdYes;

const std::string kModelOneDisk = std::string(SUITE_SOURCE_DIR) + "/tarvos32/convert/tests/data/inidisk-model1";

// Takes the place of the text viewer, so that a test can see which report would be opened without
// a viewer being started.
class IniDiskCommand : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    // The hook holds a pointer to this fixture, which is why TearDown has to remove it before the
    // fixture is destroyed.
    platform::process::setTextViewerHook([this](const std::string& path) {
      shown_.push_back(path);
      return true;
    });
  }
  void TearDown() override {
    platform::process::setTextViewerHook({});
    ShellUiFixture::TearDown();
  }
  std::vector<std::string> shown_;
};

// The command asks in this order: drive, new project, creating the folder, type, controller
// settings, report. The answers and handlers are queued in the same order before it runs.
TEST_F(IniDiskCommand, DriveAFromTheMainIniBecomesANewProject) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  // The path of the main INI comes from the started application, so the drive is entered after
  // InitInstance() and before the command reads it.
  ASSERT_EQ(platform::profile::writeString(app.GetMainIniPath(), "Drives", "A", kModelOneDisk), 0);
  // This folder does not exist yet, which is what leads to the question about creating it.
  const std::string parent = tmp_.path() + "/projects";
  prompter_->answer(kIdYes);  // drive a:
  prompter_->onDialog([&](QDialog& d) {
    d.findChild<QLineEdit*>(platform::ui::controlName(15123))->setText("alt");
    d.findChild<QLineEdit*>(platform::ui::controlName(15121))->setText(QString::fromStdString(parent));
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdOk);  // create the folder
  QStringList types, firmware;
  int kindInDialogs = -1;
  prompter_->onDialog([&](QDialog& d) {
    // The entries are copied while the dialog is open. If the list is not found, types stays empty
    // and the comparison below fails instead of the test crashing.
    auto* list = d.findChild<QListWidget*>(platform::ui::controlName(ids::kTypeList));
    for (int i = 0; list && i < list->count(); ++i) types << list->item(i)->text();
    return int(QDialog::Accepted);
  });
  prompter_->onDialog([&](QDialog& d) {
    auto* box = d.findChild<QComboBox*>(platform::ui::controlName(ids::kFirmwareVersions));
    for (int i = 0; box && i < box->count(); ++i) firmware << box->itemText(i);
    // The kind is read during the dialog because it is set just for the conversion: it is 1 here
    // and 0 again once the command is done.
    kindInDialogs = app.GetConversionKind();
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdYes);  // show the report
  EXPECT_TRUE(app.GetMainFrame()->router().execute(ids::kConvertOld));

  EXPECT_EQ(types, QStringList{"KVX40"});
  EXPECT_EQ(firmware, QStringList{"5_22"});
  EXPECT_EQ(kindInDialogs, 1);
  EXPECT_EQ(app.GetConversionKind(), 0);
  ASSERT_EQ(app.IsProjectOpen(), 1) << prompter_->texts().join("\n").toStdString();
  // The name "alt" was typed but the project folder is ALT, in capitals; the controller's folder
  // lies below it.
  const std::string folder = parent + "/ALT/" + app.GetProjKonfig()->GetOrdnername() + "/";
  for (const char* name : {"1k4.ncp", "xk4.ncp", "1k4.fhr", "xk4.fhr", "kurven.kuv", "convert1x.txt"})
    EXPECT_TRUE(fsys::exists(folder + name)) << name;
  // The working folder of the conversion must be gone once the project is complete.
  EXPECT_FALSE(fsys::exists(parent + "/ALT/tempori"));
  // The line has 22 characters plus carriage return and line feed, 24 bytes in all, so reading raw
  // bytes also proves the line ending.
  EXPECT_EQ(suite::testing::readBytes(folder + "1k4.ncp").substr(0, 24), "; Hauptprogramm Presse\r\n");
  // Comparing the whole list shows that the report was opened exactly once.
  EXPECT_EQ(shown_, std::vector<std::string>{folder + "convert1x.txt"});
  app.ExitInstance();
}

// Without a folder named for drive a: the folder dialog asks for the disk;
// the folder that holds it is kept for the drive, one that does not gets
// the failure message and nothing is written.
TEST_F(IniDiskCommand, WithoutADriveKeyTheFolderDialogFindsTheDisk) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  const std::string notADisk = tmp_.path() + "/empty";
  fsys::create_directories(notADisk);
  // The handler runs after chooseFolder has returned, so it keeps its own copy of the folder. Each
  // call adds one dialog to the queue and therefore has to stand at its place among the answers.
  const auto chooseFolder = [this](const std::string& folder) {
    prompter_->onDialog([folder](QDialog& d) {
      EXPECT_TRUE(d.windowTitle().endsWith(" a:")) << d.windowTitle().toStdString();
      d.findChild<QLineEdit*>(platform::ui::controlName(ids::kChosenFolder))
          ->setText(QString::fromStdString(folder));
      d.accept();
      return d.result();
    });
  };
  prompter_->answer(kIdYes);  // drive a:
  chooseFolder(notADisk);
  EXPECT_TRUE(app.GetMainFrame()->router().execute(ids::kConvertOld));
  // Just the drive question and the failure message appear: after a folder without a disk the
  // command ends and does not go on to drive b:.
  ASSERT_EQ(prompter_->texts().size(), 2);
  EXPECT_TRUE(prompter_->texts()[1].startsWith(platform::ui::resString(16023)))
      << prompter_->texts()[1].toStdString();
  EXPECT_EQ(platform::profile::getString(app.GetMainIniPath(), "Drives", "A", "none"), "none");
  EXPECT_EQ(app.IsProjectOpen(), 0);

  const std::string parent = tmp_.path() + "/projects";
  // The texts of the failed attempt are dropped before the same application runs the command a
  // second time.
  prompter_->clear();
  prompter_->answer(kIdYes);  // drive a:
  chooseFolder(kModelOneDisk);
  prompter_->onDialog([&](QDialog& d) {
    d.findChild<QLineEdit*>(platform::ui::controlName(15123))->setText("alt");
    d.findChild<QLineEdit*>(platform::ui::controlName(15121))->setText(QString::fromStdString(parent));
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdOk);                                              // create the folder
  prompter_->onDialog([](QDialog&) { return int(QDialog::Accepted); });  // the type
  prompter_->onDialog([](QDialog& d) {                                   // the controller
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdNo);  // do not show the report
  EXPECT_TRUE(app.GetMainFrame()->router().execute(ids::kConvertOld));
  ASSERT_EQ(app.IsProjectOpen(), 1) << prompter_->texts().join("\n").toStdString();
  EXPECT_TRUE(fsys::exists(parent + "/ALT/" + app.GetProjKonfig()->GetOrdnername() + "/1k4.ncp"));
  // The folder is stored for the drive now that a disk was found in it; after the first attempt
  // the key was still missing.
  EXPECT_EQ(platform::profile::getString(app.GetMainIniPath(), "Drives", "A", "none"), kModelOneDisk);
  app.ExitInstance();
}

// Refusing drive a: leads to the question for drive b:, and refusing both ends the command.
// execute() is still true, because the command was handled even though no project was opened.
TEST_F(IniDiskCommand, NoToBothDrivesDoesNothing) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  prompter_->answer(kIdNo);
  prompter_->answer(kIdNo);
  EXPECT_TRUE(app.GetMainFrame()->router().execute(ids::kConvertOld));
  const QStringList texts = prompter_->texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].endsWith(" a: ?")) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].endsWith(" b: ?")) << texts[1].toStdString();
  EXPECT_EQ(app.IsProjectOpen(), 0);
  app.ExitInstance();
}

}  // namespace
}  // namespace tarvos32::ui
