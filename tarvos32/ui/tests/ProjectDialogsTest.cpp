/*
 * Drives the folder tree, the dialogs for new and copied projects, help requests and the commands
 * behind them without a user. Answers and dialog handlers are queued in prompter_ before the call
 * that will ask for them, in the order the questions come, so a changed order of questions in the
 * program breaks the tests. The tree tests work on real folders below the fixture's temporary
 * path. The dialog tests start a CMainApp first and end it with ExitInstance, and the help hook
 * collects requests in help_ instead of opening a window.
 */
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <filesystem>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/UiText.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CFolderSelectDlg.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CNewProjectDlg.h"
#include "tarvos32/ui/COrdnerBaum.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/CProjectFileDlg.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using platform::ui::kIdOk;

// Compares the text of column 0 with exact case and returns null if nothing matches. The tests use
// the result without checking it, so a missing folder shows up as a crash rather than a failed
// expectation.
QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& name) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == name) return parent->child(i);
  return nullptr;
}

// Keeps the order of the tree, so comparing the list also checks the sorting. A placeholder counts
// as a child and would appear in the list.
QStringList childNames(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

class FolderTree : public test::ShellUiFixture {
 protected:
  // One folder for each case of the expand mark: a subfolder, only a visible file, only a hidden
  // file, and nothing. The capital in "Empty" shows whether sorting ignores case, because a plain
  // byte order would put it before "a".
  void SetUp() override {
    ShellUiFixture::SetUp();
    base_ = tmp_.path() + "/tree";
    fsys::create_directories(base_ + "/a/sub");
    fsys::create_directories(base_ + "/onlyfiles");
    fsys::create_directories(base_ + "/hiddenonly");
    fsys::create_directories(base_ + "/Empty");
    suite::testing::writeBytes(base_ + "/onlyfiles/f.txt", "x");
    suite::testing::writeBytes(base_ + "/hiddenonly/.h", "x");
  }
  std::string base_;
};

// A folder gets an expand mark by holding one placeholder child, which expanding replaces with the
// real names. Both passes use the same folders, so differences come from showFiles alone.
TEST_F(FolderTree, ExpandMarksFollowContentAndShownFiles) {
  for (int showFiles : {0, 1}) {
    SCOPED_TRACE(showFiles);
    COrdnerBaum tree;
    ASSERT_EQ(tree.DisplayTree(base_, showFiles), 1);
    QTreeWidgetItem* top = tree.topLevelItem(0);
    EXPECT_EQ(tree.GetFullPath(top), base_);
    EXPECT_EQ(childNames(top), (QStringList{"a", "Empty", "hiddenonly", "onlyfiles"}));  // sorted, any case
    EXPECT_EQ(childNamed(top, "a")->childCount(), 1);                                    // its placeholder
    EXPECT_TRUE(COrdnerBaum::IsPlaceholder(childNamed(top, "a")->child(0)));
    // The flag doubles as the expected count: with 0 the file is not shown and there is nothing to
    // expand, with 1 a single placeholder stands for f.txt.
    EXPECT_EQ(childNamed(top, "onlyfiles")->childCount(), showFiles);
    EXPECT_EQ(childNamed(top, "hiddenonly")->childCount(), 0);  // hidden files never count
    EXPECT_EQ(childNamed(top, "Empty")->childCount(), 0);
    QTreeWidgetItem* files = childNamed(top, "onlyfiles");
    files->setExpanded(true);
    EXPECT_EQ(childNames(files), showFiles ? QStringList{"f.txt"} : QStringList{});
  }
}

// Collapsing drops the children and leaves one placeholder, so item pointers below a collapsed
// folder must not be kept. The next expansion reads the disk again.
TEST_F(FolderTree, CollapseFreesAndExpandReadsAgain) {
  COrdnerBaum tree;
  ASSERT_EQ(tree.DisplayTree(base_, 0), 1);
  QTreeWidgetItem* a = childNamed(tree.topLevelItem(0), "a");
  a->setExpanded(true);
  EXPECT_EQ(childNames(a), QStringList{"sub"});
  // Created after the first reading, so "new" can only appear if the second expansion really goes
  // back to the disk.
  fsys::create_directories(base_ + "/a/new");
  a->setExpanded(false);
  ASSERT_EQ(a->childCount(), 1);
  EXPECT_TRUE(COrdnerBaum::IsPlaceholder(a->child(0)));
  a->setExpanded(true);
  EXPECT_EQ(childNames(a), (QStringList{"new", "sub"}));
  EXPECT_EQ(tree.GetFullPath(childNamed(a, "new")), base_ + "/a/new");
}

// With "/" as the top item, the path has to be found level by level through folders that have not
// been expanded yet. A trailing slash is accepted and does not appear in the full path.
TEST_F(FolderTree, SetSelPathWalksFromTheTopAndRefusesMissingPaths) {
  COrdnerBaum tree;
  ASSERT_EQ(tree.DisplayTree("", 0), 1);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "/");
  ASSERT_EQ(tree.SetSelPath(base_ + "/a/sub/"), 1);
  EXPECT_EQ(tree.GetFullPath(tree.currentItem()), base_ + "/a/sub");

  // A refused path, whether missing or relative, must leave the selection and the children of the
  // top item as they were.
  QTreeWidgetItem* before = tree.currentItem();
  const int topChildren = tree.topLevelItem(0)->childCount();
  EXPECT_EQ(tree.SetSelPath(base_ + "/a/missing"), 0);
  EXPECT_EQ(tree.SetSelPath("relative/path"), 0);
  EXPECT_EQ(tree.currentItem(), before);
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), topChildren);

  // The exact name first, then without regard to case.
  fsys::create_directories(base_ + "/Case");
  // Needs a file system that keeps names differing only in case apart. On another one this call
  // would create nothing, and the check for "CASE" would fail.
  fsys::create_directories(base_ + "/CASE");
  COrdnerBaum rooted;
  rooted.DisplayTree(base_, 0);
  ASSERT_EQ(rooted.SetSelPath(base_ + "/CASE"), 1);
  EXPECT_EQ(rooted.currentItem()->text(0), "CASE");
  fsys::remove_all(base_ + "/CASE");
  ASSERT_EQ(rooted.SetSelPath(base_ + "/Case"), 1);
  EXPECT_EQ(rooted.currentItem()->text(0), "Case");
}

class ProjectDialogs : public test::ShellUiFixture {
 protected:
  // The switches are written before any test creates its CMainApp. At "0" no introduction is
  // offered for these two windows, so no extra box can take a handler queued for another dialog.
  void SetUp() override {
    ShellUiFixture::SetUp();
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
    platform::ui::setHelpHook([this](const platform::ui::HelpRequest& r) {
      help_.push_back(r);
      return true;
    });
  }
  // The hook's lambda holds this, so it has to be removed before the fixture goes away.
  void TearDown() override {
    platform::ui::setHelpHook({});
    ShellUiFixture::TearDown();
  }
  // Only sets the two edit fields. The handler still has to call accept() itself, which runs the
  // dialog's own checks.
  static void fill(QDialog& d, const QString& name, const QString& folder) {
    d.findChild<QLineEdit*>(platform::ui::controlName(15123))->setText(name);
    d.findChild<QLineEdit*>(platform::ui::controlName(15121))->setText(folder);
  }
  // Emits the shortcut's signal directly, so the dialog needs neither focus nor to be shown.
  static void pressF1(QWidget& w) { Q_EMIT w.findChild<QShortcut*>("dialogHelp")->activated(); }

  std::vector<platform::ui::HelpRequest> help_;
};

// A refused name leaves the dialog's result at Rejected and creates nothing on disk, not even the
// parent folder. An accepted one creates the parent and the project folder together after the
// question is confirmed.
TEST_F(ProjectDialogs, NewProjectDialogUpperCasesRefusesAndCreatesOnlyOnOk) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  const QString parent = QString::fromStdString(tmp_.path() + "/projects");
  {
    // No answer is queued, since a name with a slash is refused before the question about creating
    // the folder. The message quotes the name already in upper case, "A/B".
    CNewProjectDlg dialog(nullptr, "Neu");
    fill(dialog, "a/b", parent);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(fsys::exists(parent.toStdString()));
    EXPECT_TRUE(prompter_->texts().back().contains("A/B"));
  }
  CNewProjectDlg dialog(nullptr, "Neu");
  fill(dialog, "neu projekt", parent);
  prompter_->answer(kIdOk);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Paths().projectFolder, parent.toStdString() + "/NEU PROJEKT");
  EXPECT_TRUE(fsys::is_directory(dialog.Paths().projectFolder));
  app.ExitInstance();
}

// The chooser must open at the process's current folder, and its selection must end up in the
// folder field of the calling dialog.
TEST_F(ProjectDialogs, BrowseStartsAtTheCurrentFolderAndTakesTheChoice) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  const QString before = QDir::currentPath();
  const std::string start = tmp_.path() + "/start";
  fsys::create_directories(start + "/inner");
  // The current folder belongs to the whole process, so it is put back right after the click,
  // before any check can end the test early.
  QDir::setCurrent(QString::fromStdString(start));
  CNewProjectDlg dialog(nullptr, "Neu");
  std::string opened;
  // Runs while the folder dialog is open: it notes the folder selected at the start before moving
  // the selection to "inner". Swapping the two steps would lose the start folder.
  prompter_->onDialog([&](QDialog& d) {
    auto& select = dynamic_cast<CFolderSelectDlg&>(d);
    opened = select.ChosenFolder();
    select.Tree()->SetSelPath(start + "/inner");
    return int(QDialog::Accepted);
  });
  Q_EMIT dialog.buttonClicked(15119);
  QDir::setCurrent(before);
  EXPECT_EQ(opened, start);
  EXPECT_EQ(dialog.controlText(15121).toStdString(), start + "/inner");
  app.ExitInstance();
}

// The queued replies follow the course of the command: name and folder, confirmation of the new
// folder, project type, then one more dialog accepted as it stands. After that the project is open
// at level 1 with its files written.
TEST_F(ProjectDialogs, NewProjectCommandOpensTheProjectWithItsFiles) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  const std::string parent = tmp_.path() + "/projects";
  prompter_->onDialog([&](QDialog& d) {
    fill(d, "neu projekt", QString::fromStdString(parent));
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdOk);                                              // create the folder
  prompter_->onDialog([](QDialog&) { return int(QDialog::Accepted); });  // type: the first, KVX40
  prompter_->onDialog([](QDialog& d) {
    d.accept();
    return d.result();
  });
  EXPECT_TRUE(app.GetMainFrame()->router().execute(46000));
  ASSERT_EQ(app.IsProjectOpen(), 1) << prompter_->texts().join("\n").toStdString() << "\n"
                                    << prompter_->dialogNames().join(",").toStdString();
  EXPECT_EQ(app.GetProjKonfig()->GetProjectName(), "NEU PROJEKT");
  EXPECT_EQ(app.GetProjKonfig()->GetControllerCount(), 1);
  const std::string folder = parent + "/NEU PROJEKT/";
  EXPECT_EQ(app.GetProjectFile(), folder + "NEU PROJEKT._pr");
  EXPECT_TRUE(fsys::exists(folder + "pj.ini"));

  // Cancelling the type dialog of the next one leaves no folder and nothing open.
  prompter_->answer(kIdOk);  // close the open project
  prompter_->onDialog([&](QDialog& d) {
    fill(d, "zweites", QString::fromStdString(parent));
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdOk);
  prompter_->onDialog([](QDialog&) { return int(QDialog::Rejected); });
  // The call returns 1 although the type dialog was cancelled, so the return value does not tell
  // whether a project was created. The folder and the open level do. The project open before is
  // closed by then and is not reopened.
  EXPECT_EQ(app.NewProject(app.GetNeuProjektVorgabe()), 1);
  EXPECT_FALSE(fsys::exists(parent + "/ZWEITES"));
  EXPECT_EQ(app.IsProjectOpen(), 0);
  app.ExitInstance();
}

// Without a project the help comes from the general file, with an active project window from that
// window's file. The context is 0x20000 plus the number for a dialog and 0x10000 plus the command
// for a menu entry, so command 40006 gives 65536 + 40006 = 105542.
TEST_F(ProjectDialogs, HelpGoesToTheGeneralFileOrTheActiveWindowAtItsContext) {
  const std::uint32_t kDialogContext = 0x20000 + 15003;
  {
    CMainApp app({});
    ASSERT_TRUE(app.InitInstance());
    CNewProjectDlg dialog(nullptr, "Neu");
    pressF1(dialog);
    ASSERT_EQ(help_.size(), 1u);
    EXPECT_TRUE(help_[0].file.ends_with("main.chm"));
    EXPECT_EQ(help_[0].command, platform::ui::kHelpContext);
    EXPECT_EQ(help_[0].context, kDialogContext);
    EXPECT_FALSE(platform::ui::helpPagePath(help_[0]).empty());
    app.ExitInstance();
  }
  // The first program has ended with its block. Clearing its request lets the indexes below start
  // at 0 again.
  help_.clear();
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(app.IsProjectOpen(), 1);
  // A dialog over the project window: the project window's help at the dialog's topic.
  platform::ui::ResourceDialog settings(15002);
  pressF1(settings);
  // A menu entry: its command's help id.
  QMenu* menu = nullptr;
  QAction* sync = nullptr;
  for (QMenu* m : app.GetMainFrame()->menuBar()->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (CMainFrame::MenuCommandId(a) == 40006) menu = m, sync = a;
  ASSERT_TRUE(menu && sync);
  // F1 in a menu refers to the highlighted entry, so the entry is made active first. sendEvent
  // delivers at once, and the request is in help_ when the call returns.
  menu->setActiveAction(sync);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(menu, &f1);
  ASSERT_EQ(help_.size(), 2u);
  for (const auto& r : help_) EXPECT_TRUE(r.file.ends_with("_pj.chm")) << r.file;
  EXPECT_EQ(help_[0].context, 0x20000u + 15002);
  EXPECT_EQ(help_[1].context, 0x10000u + 40006);
  EXPECT_FALSE(platform::ui::helpPagePath(help_[0]).empty());
  app.ExitInstance();
}

// Asks the router for the state only and executes nothing; no project is open here.
TEST_F(ProjectDialogs, DataFetchStaysDisabledUntilItsDialogExists) {
  CMainApp app({});
  ASSERT_TRUE(app.InitInstance());
  for (std::uint32_t id : {46025u, 46026u})
    EXPECT_FALSE(app.GetMainFrame()->router().state(id).enabled) << id;
  app.ExitInstance();
}

// Runs a declined deletion, a copy and a confirmed deletion in one program, so each step starts
// from the project the previous one left open.
TEST_F(ProjectDialogs, CopyOpensTheCopyAndDeleteRemovesIt) {
  CMainApp app({project()});
  ASSERT_TRUE(app.InitInstance());
  std::vector<int> pauses;
  // Replaces the real waiting, so the test records the pauses without spending the time. The
  // reference to pauses is valid as long as the test runs.
  app.SetSleeper([&](int ms) { pauses.push_back(ms); });
  auto& router = app.GetMainFrame()->router();
  ASSERT_TRUE(router.state(46003).enabled);
  ASSERT_TRUE(router.state(46004).enabled);

  // No at the second question of the deletion keeps everything.
  prompter_->answer(platform::ui::kIdYes);
  prompter_->answer(platform::ui::kIdNo);
  EXPECT_TRUE(router.execute(46004));
  QCoreApplication::processEvents();
  EXPECT_EQ(app.IsProjectOpen(), 1);
  EXPECT_TRUE(fsys::exists(projectDir()));

  // The replies are queued in the order of the copy's questions. The last one makes the copy the
  // open project, which the deletion further down relies on.
  const std::string parent = tmp_.path() + "/copies";
  prompter_->answer(platform::ui::kIdYes);  // copy?
  prompter_->onDialog([&](QDialog& d) {
    fill(d, "kopie", QString::fromStdString(parent));
    d.accept();
    return d.result();
  });
  prompter_->answer(kIdOk);                 // create the folder
  prompter_->answer(platform::ui::kIdYes);  // open the copy
  EXPECT_TRUE(router.execute(46003));
  QCoreApplication::processEvents();
  const std::string copy = parent + "/KOPIE/KOPIE._pr";
  EXPECT_EQ(app.GetProjectFile(), copy);
  ASSERT_EQ(app.IsProjectOpen(), 1);
  EXPECT_EQ(app.GetProjKonfig()->GetProjectName(), "KOPIE");
  // Covers everything since the sleeper was set, the declined deletion and the copy together: two
  // pauses of 1000 ms.
  EXPECT_EQ(pauses, (std::vector<int>{1000, 1000}));

  // Deletion asks twice, and both answers must be Yes. It acts on the open project, now the copy,
  // so the original file has to survive.
  prompter_->answer(platform::ui::kIdYes);
  prompter_->answer(platform::ui::kIdYes);
  EXPECT_TRUE(router.execute(46004));
  QCoreApplication::processEvents();
  EXPECT_EQ(app.IsProjectOpen(), 0);
  EXPECT_FALSE(fsys::exists(parent + "/KOPIE"));
  EXPECT_TRUE(prompter_->texts().back().contains("KOPIE")) << prompter_->texts().back().toStdString();
  EXPECT_TRUE(fsys::exists(project()));
  app.ExitInstance();
}

TEST(ProjectFileDialog, FilterPairsBecomeFiltersOfEitherCase) {
  // Descriptions and patterns alternate between the bars. The pattern in the description's own
  // brackets is replaced, and each pattern gets an upper-case twin: "*._pr" becomes "*._pr *._PR".
  // "*" has no letters and stays single.
  EXPECT_EQ(CProjectFileDlg::FilterList("Projektdateien (*._pr)|*._pr|Alle Dateien (*)|*||"),
            (QStringList{"Projektdateien (*._pr *._PR)", "Alle Dateien (*)"}));
  // Several patterns are separated by semicolons and each is doubled on its own. The closing
  // double bar may be absent.
  EXPECT_EQ(CProjectFileDlg::FilterList("Texte|*.txt;*.ini"), QStringList{"Texte (*.txt *.TXT *.ini *.INI)"});
}

}  // namespace
}  // namespace tarvos32::ui
