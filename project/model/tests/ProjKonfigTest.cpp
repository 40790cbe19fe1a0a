/*
 * Works on a copy of the demo project and checks CProjKonfig: selecting a controller, its axes and
 * connection, CAN rates, open documents and the NC window. CopyProjectFiles and the writing
 * functions follow, with links, leftovers and unreadable files in their way. The fixture reads the
 * project once, and the tests then change it in memory or on disk. Folder and connection are those
 * of the controller selected last, so a test selects first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/tests/FailureTools.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/FensterLayout.h"
#include "project/model/ModelConstants.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectCopy.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::TempDir;

// Does no communication and only logs its calls. The log belongs to the environment and has to
// outlive the window.
class FakeNcWindow : public NcCommWindow {
 public:
  explicit FakeNcWindow(std::vector<std::string>& log) : m_log(log) {}
  int Create() override {
    m_log.push_back("create");
    return 0;
  }
  void Destroy() override { m_log.push_back("destroy"); }
  bool IsOnline() const override { return true; }

 private:
  std::vector<std::string>& m_log;
};

class Environment : public SimpleProjectEnvironment {
 public:
  using SimpleProjectEnvironment::SimpleProjectEnvironment;
  // The windows share one log, so the order of calls across two of them can be checked.
  std::unique_ptr<NcCommWindow> CreateNcCommWindow() override { return std::make_unique<FakeNcWindow>(log); }
  std::vector<std::string> log;
};

class ProjKonfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::copyTree(test::progdataDir() + "/Beispiele/Demo", dir.path());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a project
    // that was not read.
    ASSERT_EQ(k.ReadProjectFile(), 0);
  }
  TempDir dir;
  // Declared before k, so that it is destroyed after it: a window still held by k at the end could
  // write to the log.
  Environment env{dir / "Demo._pr", test::progdataDir(), "e_"};
  CProjKonfig k{env};
};

TEST_F(ProjKonfigTest, SelectionKeepsTheControllerOnABadIndex) {
  ASSERT_EQ(k.SelectController(1), 0);
  // Indices start at 0, so with two controllers 2 is the first bad one. A failed selection leaves
  // the old one in force.
  EXPECT_EQ(k.SelectController(2), -1);
  EXPECT_EQ(k.SelectController(-1), -1);
  EXPECT_EQ(k.GetCurrentIndex(), 1);
  EXPECT_EQ(k.GetOrdnername(), "Foerder");
}

TEST_F(ProjKonfigTest, AxisEntriesUpToTheAxisCount) {
  std::string name;
  EXPECT_EQ(k.GetAchsanzahl(), 2);
  // The result carries two things: 0 or 1 is the active flag, a negative value an error. Axes are
  // numbered up to the axis count, so 3 is refused with two axes.
  EXPECT_EQ(k.GetAchse(2, name), 0);
  EXPECT_EQ(name, "2k4.ncp");
  EXPECT_EQ(k.GetAchse(3, name), -2);
  // The value 7 is accepted but does not switch the axis on; the flag still reads 0.
  EXPECT_EQ(k.SetAchseAktiv(2, 7), 0);
  EXPECT_EQ(k.GetAchse(2, name), 0);
  EXPECT_EQ(k.SetAchseAktiv(2, 1), 0);
  EXPECT_EQ(k.GetAchse(2, name), 1);
  EXPECT_EQ(k.SetAchseAktiv(3, 1), -2);
  // A bad axis number gives -1 here, not -2 as in GetAchse.
  EXPECT_EQ(k.GetAchsText(3, name), -1);
  EXPECT_EQ(k.GetAchsText(-1, name), -1);
}

TEST_F(ProjKonfigTest, ConnectionSettingsAndPaths) {
  ASSERT_EQ(k.SelectController(1), 0);
  k.SetVerbindung(3, "pcan_usb.dll", "19200", "n", "8", "1", "0", "115200", "0x14 1M");
  const VerbindungsAuskunft v = k.GetVerbindung();
  EXPECT_EQ(v.kind, 3);
  EXPECT_EQ(v.libraryFile, "pcan_usb.dll");
  EXPECT_EQ(v.busSetting, "0x14 1M");
  EXPECT_EQ(v.controllerFolder, dir.path() + "/Foerder/");
  // Built from the controller folder, the language prefix "e_" and the library's name with .txt in
  // place of .dll.
  EXPECT_EQ(k.GetSchnittstellenTextPfad(), dir.path() + "/Foerder/e_pcan_usb.txt");
  EXPECT_EQ(k.GetDiagnosePfad(), dir.path() + "/Foerder/e_diagnose.def");
  // Overlong values are cut, not refused: "115200000" keeps its first 7 characters and "even" its
  // first one.
  k.SetVerbindung(1, "selvar.dll", "115200000", "even", "8", "1", "1", "1234567890", "");
  EXPECT_EQ(k.GetVerbindung().baud, "1152000");  // 7 characters
  EXPECT_EQ(k.GetVerbindung().parity, "e");
  EXPECT_EQ(k.GetVerbindung().libraryFile, "selvar.dll");
}

TEST_F(ProjKonfigTest, CanBaudRatesAndSetters) {
  const std::vector<std::string> rates{"125K", "250K", "500K"};
  // The count has to lie between 1 and the length of the list. A refused call stores nothing, so
  // the number of rates stays 0.
  EXPECT_EQ(k.SetCANBaudraten(rates, 0), -1);
  EXPECT_EQ(k.SetCANBaudraten(rates, 4), -1);
  EXPECT_EQ(k.SetCANBaudraten({}, 1), -1);
  EXPECT_EQ(k.GetCANBaudrateAnzahl(), 0);
  ASSERT_EQ(k.SetCANBaudraten(rates, 3), 0);
  std::string text;
  EXPECT_EQ(k.GetCANBaudrate(2, text), 0);
  EXPECT_EQ(text, "500K");
  EXPECT_EQ(k.GetCANBaudrate(3, text), -1);
  k.SetAdresse(17);
  k.SetComPort(3);
  k.SetDatumskennung(std::string(300, '7'));
  EXPECT_EQ(k.GetAdresse(), "17");
  EXPECT_EQ(k.GetComPort(), "3");
  EXPECT_EQ(k.GetDatumskennung().size(), 256u);
}

TEST_F(ProjKonfigTest, DocumentKindsAndTheNcWindow) {
  // Bit n stands for document kind n. With bit 5 set, kind 5 is open and kind 0 is not, while 7
  // and -1 are no valid kinds.
  env.openDocuments = 1u << 5;
  EXPECT_EQ(k.IsDocumentOpen(5), 1);
  EXPECT_EQ(k.IsDocumentOpen(0), 0);
  EXPECT_EQ(k.IsDocumentOpen(7), -1);
  EXPECT_EQ(k.IsDocumentOpen(-1), -1);
  k.CreateNcCommWindow();
  // The second call destroys the existing window before it creates another, so two are never open
  // at once. The log below shows this order.
  k.CreateNcCommWindow();
  EXPECT_TRUE(k.IsNcOnline());
  k.DestroyNcCommWindow();
  EXPECT_EQ(k.GetNcCommWindow(), nullptr);
  EXPECT_EQ(env.log, (std::vector<std::string>{"create", "destroy", "create", "destroy"}));
}

TEST_F(ProjKonfigTest, CopyProjectFilesCopiesFilesNotSubfolders) {
  test::writeBytes(dir / "Presse/Sub/deep.txt", "x");
  ASSERT_EQ(k.SelectController(1), 0);
  ASSERT_EQ(CopyProjectFiles(k, dir / "copy/"), 0);
  EXPECT_EQ(test::readBytes(dir / "copy/Demo._pr"), test::readBytes(dir / "Demo._pr"));
  EXPECT_TRUE(std::filesystem::exists(dir / "copy/Foerder/version.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "copy/Presse/Sub"));
  // The selection in force before the copy has to be there afterwards, and equally after the
  // failed copy below.
  EXPECT_EQ(k.GetCurrentIndex(), 1);

  std::filesystem::remove_all(dir / "Foerder");
  std::filesystem::create_directories(dir / "Foerder");
  // An empty controller folder is an error, not a copy with nothing in it.
  EXPECT_EQ(CopyProjectFiles(k, dir / "copy2/"), -6);  // a controller folder without files
  EXPECT_EQ(k.GetCurrentIndex(), 1);
}

}  // namespace
}  // namespace project::model

namespace project::model {
namespace {

// A read error must not turn into a project file of one section: the file
// here can be written but not read by the writing user.
TEST_F(ProjKonfigTest, SectionAndLayoutWritesLeaveAFileTheyCannotReadAlone) {
  const std::string project = dir / "Demo._pr";
  const std::string layout = dir / "dg_fenster.ini";
  suite::testing::writeBytes(layout, "[Allgemein]\r\nName=dg_fenster.ini\r\nAnzF=0\r\n");
  // Read before the modes change, because an ordinary user could not read the file afterwards.
  const std::string before = suite::testing::readBytes(project);
  ::chmod(dir.path().c_str(), 0777);
  ::chmod(project.c_str(), 0222);
  ::chmod(layout.c_str(), 0222);
  // A copy of the record, taken while the file is still readable.
  const SteuerungsDaten record = *k.GetController(0);
  // The sign is turned, so the error -1 arrives as 1. Mode 0222 lets the user write but not read,
  // and the folder is open to that user, so only the failed read can stop the write.
  const int section = runAsNobody([&] { return -k.WriteControllerSection(0, record, project); });
  const int window = runAsNobody([&] { return WriteLayout(CFensterLayout{}, layout, "AnzF", "Fenster"); });
  ::chmod(project.c_str(), 0644);
  ::chmod(layout.c_str(), 0644);
  // The modes were given back first, since the comparison below has to read both files.
  EXPECT_EQ(section, 1);
  EXPECT_EQ(window, kLayoutFormatError);
  EXPECT_EQ(suite::testing::readBytes(project), before);
  EXPECT_EQ(suite::testing::readBytes(layout), "[Allgemein]\r\nName=dg_fenster.ini\r\nAnzF=0\r\n");
}

}  // namespace
}  // namespace project::model

namespace project::model {
namespace {

TEST_F(ProjKonfigTest, CopyProjectFilesFollowsNoLinkOutOfTheTreeAndNoTemporaryFile) {
  suite::testing::TempFolder outside("copy-outside");
  outside.put("secret.txt", "secret");
  outside.put("ctl/version.txt", "other");
  // A link among the controller's files, pointing out of the project. It and the temporary file
  // are passed over without an error, and the copy still returns 0.
  ASSERT_EQ(::symlink((outside / "secret.txt").c_str(), (dir / "Presse/secret.txt").c_str()), 0);
  test::writeBytes(dir / "Presse/.pj.ini.99999999-0.~tmp", "half");
  ASSERT_EQ(CopyProjectFiles(k, dir / "copy/"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "copy/Presse/pj.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "copy/Presse/secret.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "copy/Presse/.pj.ini.99999999-0.~tmp"));

  // Now the controller folder itself is a link. Its target holds a version.txt and would look like
  // a proper folder, but this ends the copy with -4, as skipping it would leave the project
  // without a controller.
  std::filesystem::rename(dir / "Foerder", dir / "Foerder.alt");
  ASSERT_EQ(::symlink((outside / "ctl").c_str(), (dir / "Foerder").c_str()), 0);
  EXPECT_EQ(CopyProjectFiles(k, dir / "copy2/"), -4) << "a controller folder linked outside";
  EXPECT_FALSE(std::filesystem::exists(dir / "copy2/Foerder/version.txt"));
}

}  // namespace
}  // namespace project::model
