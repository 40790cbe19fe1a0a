/*
 * Starts CMainApp on the fixture's folders and checks language choice, command line handling,
 * project opening and quitting. A typical test first prepares the INI or project files under
 * root_, because the start reads them, then calls InitInstance(), compares the app's state and the
 * messages recorded by prompter_, and ends with shutdown(). The quit test instead leaves start,
 * event loop and shutdown to run(), and the path test does not start the app.
 */
#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QMenuBar>
#include <QMdiArea>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/HelpWindow.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "project/model/ConversionFolders.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"
#include "viewer/client/FakeRecordingViewerClient.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using Startup = test::ShellUiFixture;

// German is the fallback for other languages, so without its library the start fails: one message,
// and no main frame is created. shutdown() is called even after a failed start.
TEST_F(Startup, MissingLanguageLibraryEndsWithErrorDll) {
  fsys::remove(root_ / "prog/d_mres.so");
  CMainApp app({});
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(prompter_->texts().size(), 1);
  EXPECT_TRUE(prompter_->texts()[0].startsWith("Error DLL " + QString::fromStdString(prog())));
  EXPECT_EQ(app.GetMainFrame(), nullptr);
  app.shutdown();
}

TEST_F(Startup, UnknownLanguagePrefixFallsBackToGermanWithMessage) {
  platform::profile::writeString(prog() + "TARVOS.ini", "Allgemeines", "Sprache", "x_");
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.GetSprache(), "d_");
  // value(0) yields an empty string when no message came, so the check fails instead of reading
  // past the list.
  EXPECT_TRUE(prompter_->texts().value(0).startsWith("Error"));
  app.shutdown();
}

// A language whose library is not installed is named by its library; a
// main INI without a language says so. Both start in German.
TEST_F(Startup, TheLanguageFallbackNamesWhatIsMissing) {
  const struct {
    const char* language;  // nullptr: no [Allgemeines] Sprache
    std::string message;
  } cases[] = {
      {"e_", "Error DLL " + prog() + "e_mres.so\n\nThe German texts are used."},
      {"../e_", "Error DLL ../e_mres.dll\n\nThe German texts are used."},
      {nullptr,
       "Error \n\nIni file \"" + (root_ / "config/Zandrel/Suite/TARVOS.ini").string() + "\" does not exist."},
  };
  fsys::remove(root_ / "prog/e_mres.so");
  for (const auto& c : cases) {
    // Messages add up over the cases, and the check below reads the first one.
    prompter_->clear();
    const std::string ini = prog() + "TARVOS.ini";
    // The previous start left a user copy of the INI, and its language would win over the one set
    // in the program folder for this case.
    fsys::remove(root_ / "config/Zandrel/Suite/TARVOS.ini");
    if (c.language)
      platform::profile::writeString(ini, "Allgemeines", "Sprache", c.language);
    else
      platform::profile::deleteKey(ini, "Allgemeines", "Sprache");
    CMainApp app({});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetSprache(), "d_");
    EXPECT_EQ(prompter_->texts().value(0).toStdString(), c.message);
    app.shutdown();
    // Falling back to German is for this run only: the user's copy keeps the language that was
    // asked for, so it takes effect again once its library is installed.
    if (c.language) {
      EXPECT_EQ(platform::profile::getString((root_ / "config/Zandrel/Suite/TARVOS.ini").string(),
                                             "Allgemeines", "Sprache", ""),
                c.language);
    }
  }
}

TEST_F(Startup, EmptyCommandLineStartsGermanAndLanguageChoiceReachesNextStart) {
  platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", "main", "0");
  {
    // The surrounding block destroys this app before the second one is created, which stands for
    // the next program start.
    CMainApp app({});
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetMainFrame()->windowTitle(), "TARVOS");
    EXPECT_EQ(app.IsProjectOpen(), 0);
    EXPECT_TRUE(app.StartMaximised());
    EXPECT_FALSE(app.GetMainFrame()->router().state(46002).enabled);  // close needs a project
    EXPECT_FALSE(app.GetMainFrame()->router().state(46025).enabled);  // this app has no data-fetch companion
    auto fake = std::make_unique<viewer::client::FakeRecordingViewerClient>();
    // Taken before the move, which leaves fake null. The app owns the object from then on, so the
    // calls are checked before shutdown().
    viewer::client::FakeRecordingViewerClient& viewer = *fake;
    app.SetViewerClient(std::move(fake));
    // The answer must be in place before the command runs, because execute() opens the dialog and
    // returns only after it closes. Index 1 is English: it reaches the viewer as ENU and the INI
    // as "e_".
    prompter_->onDialog([](QDialog& d) {
      d.findChild<QComboBox*>("id17004")->setCurrentIndex(1);
      return int(QDialog::Accepted);
    });
    app.GetMainFrame()->router().execute(46023);
    EXPECT_EQ(prompter_->texts().value(0),
              QString::fromUtf8("Die neue Sprache gilt ab dem nächsten Programmstart."));
    // The viewer follows, and the message does not wait for its answer; the
    // object goes at once, so a viewer started for it ends again.
    ASSERT_EQ(viewer.calls.size(), 2u);
    EXPECT_EQ(viewer.CommandText(0), QStringLiteral("LANGUAGE = ENU"));
    EXPECT_EQ(viewer.calls[1].method, QStringLiteral("Release"));
    app.shutdown();
  }
  // The choice is the user's: it lands in the user's copy, not in the program folder.
  EXPECT_EQ(platform::profile::getString(prog() + "TARVOS.ini", "Allgemeines", "Sprache", ""), "d_");
  EXPECT_EQ(platform::profile::getString((root_ / "config/Zandrel/Suite/TARVOS.ini").string(), "Allgemeines",
                                         "Sprache", ""),
            "e_");
  prompter_->clear();
  CMainApp english({});
  ASSERT_TRUE(english.InitInstance());
  EXPECT_EQ(english.GetSprache(), "e_");
  EXPECT_EQ(english.GetMainFrame()->menuBar()->actions().value(0)->text(), "&Project");
  english.shutdown();
}

TEST_F(Startup, CommandLineOpensProjectAtControllerLevelWithFixedFrame) {
  // Numbers on the command line count from 1 while the index counts from 0, so /s:2 selects index
  // 1 and /a:7 lands in section "Steuerung2". A given size also turns off the maximised start.
  CMainApp app({"/p:" + project(), "/s:2", "/a:7", "/c:3", "/x:10", "/y:20", "/dx:800", "/dy:600"});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_FALSE(app.StartMaximised());
  EXPECT_EQ(app.GetMainFrame()->geometry().size(), QSize(800, 600));
  // 2 means open at controller level; the same project without /s: gives 1, as the conversion test
  // below shows.
  EXPECT_EQ(app.IsProjectOpen(), 2);
  EXPECT_EQ(app.GetProjKonfig()->GetCurrentIndex(), 1);
  EXPECT_FALSE(app.GetProjectDoc()->CanCloseFrame());
  EXPECT_EQ(platform::profile::getString(project(), "Steuerung2", "Adresse", ""), "7");
  app.shutdown();
}

// A firmware conversion killed after its converted folder took the
// controller's name, before the project file named the new version: the
// project opens with the old folder back and the run's folders gone.
TEST_F(Startup, AnUnfinishedFirmwareConversionIsUndoneBeforeTheProjectOpens) {
  namespace conversion = project::model::conversion;
  const std::string dir = projectDir();
  const std::string presse = dir + "Presse";
  // Kept as the reference for the undo: the converted copy gets other bytes in this file, so the
  // check shows which folder ended up under the name Presse.
  const std::string before = suite::testing::readBytes(presse + "/xk4.ncp");
  conversion::Journal journal{conversion::Stage::kWorking, "Presse", "Demo._pr", "Steuerung1", "", ""};
  ASSERT_EQ(conversion::CreateMarkedFolder(dir + "Original", conversion::JournalText(journal)), 0);
  ASSERT_EQ(conversion::CreateMarkedFolder(dir + "tempneu", "work"), 0);
  // Without the recursive option this copies only the files directly in Presse; the copy to
  // tempneu below takes the subfolders too.
  fsys::copy(presse, dir + "Original");
  fsys::copy(presse, dir + "tempneu", fsys::copy_options::recursive);
  suite::testing::writeBytes(dir + "tempneu/xk4.ncp", "CONVERTED\r\n");
  // The journal has to name the swapping stage and the new version before the folders are
  // exchanged, since it is what the next start finds after a kill. The project file is left alone,
  // so it still names the old version.
  journal.stage = conversion::Stage::kSwapping;
  journal.vers = journal.hauptvers = "5_30";
  ASSERT_EQ(conversion::WriteJournal(dir + "Original", journal), 0);
  ASSERT_EQ(conversion::SwapInConverted(dir, "Presse"), 0);

  CMainApp app({"/p:" + project()});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.IsProjectOpen(), 1);
  EXPECT_EQ(suite::testing::readBytes(presse + "/xk4.ncp"), before);
  EXPECT_TRUE(fsys::exists(presse + "/bilder"));
  for (const char* work : {"Original", "tempneu", "tempori", "tempalt"})
    EXPECT_FALSE(fsys::exists(dir + work)) << work;
  const QStringList texts = prompter_->texts();
  // Searches all messages, because only the presence of the one naming the folder matters, not its
  // position.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
    return t.contains(QString::fromStdString(presse)) && t.contains("nicht abgeschlossen");
  })) << texts.join("|").toStdString();
  app.shutdown();
}

TEST_F(Startup, ProjectPathsAreKeptAbsoluteAndCanonical) {
  CMainApp app({});
  const fsys::path before = fsys::current_path();
  // The current folder belongs to the whole process. It is restored before the first ASSERT, which
  // would leave the test at once and let later tests run in the wrong folder.
  fsys::current_path(root_ / "prog");
  const int code = app.SetProjectFile("Beispiele/../Beispiele/Demo/Demo._pr");
  fsys::current_path(before);
  ASSERT_EQ(code, 0);
  // Both sides are made canonical, because the temporary root may itself be reached through a
  // symbolic link.
  EXPECT_EQ(app.GetProjectFile(), fsys::canonical(project()).string());
  EXPECT_EQ(app.GetProjectDir(), fsys::canonical(projectDir()).string() + "/");
  EXPECT_EQ(app.SetProjectFile("Demo._pr"), -2);  // a name without a folder
}

TEST_F(Startup, InvalidCommandLineEnds) {
  // The same project starts with /s:2 above; with /s:3 InitInstance() reports one message and
  // fails.
  CMainApp app({"/p:" + project(), "/s:3"});
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(prompter_->texts().size(), 1);
  app.shutdown();
}

TEST_F(Startup, QuitWithOpenHelpAndOtherWindowsEndsTheProgramOnce) {
  platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", "main", "0");
  CMainApp app({});
  // Becomes null by itself when the widget is deleted, so it can be tested after the windows are
  // gone.
  QPointer<QWidget> other;
  // Queued now but run only by the event loop inside run(), when the main frame exists.
  QTimer::singleShot(0, &app, [&] {
    app.GetMainFrame()->OnHelpIndex();
    other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    app.GetMainFrame()->router().execute(57665);  // Beenden
  });
  // Ends a loop that would not end by itself, so the test fails instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(5000);
  EXPECT_EQ(app.run(), 0);
  // A single-shot timer is inactive once it has fired, so this tells a normal end from one forced
  // by the guard, which would also make run() return 99.
  EXPECT_TRUE(guard.isActive()) << "the event loop did not end by itself";
  guard.stop();
  // run() has already shut the app down, so no shutdown() call follows here.
  EXPECT_TRUE(app.hasShutDown());
  EXPECT_EQ(app.GetMainFrame(), nullptr);
  // Closing may delete the window at once or only hide it until a deferred delete is handled; both
  // count as closed.
  EXPECT_TRUE(other.isNull() || !other->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(prompter_->texts().size(), 0);
}

}  // namespace
}  // namespace tarvos32::ui
