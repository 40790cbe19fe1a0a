/*
 * Runs CDateiHilfe against real files in a temporary folder and compares three things: the result
 * code, what is left on disk and the messages shown. A test lays out a small tree, calls the
 * helper and then asks the file system, not the helper, what is there. Several paths carry
 * backslashes or another letter case than the stored names, and the helper has to find the entries
 * all the same. Messages collect in the sink for the length of a test, so a step that counts them
 * needs the sink empty beforehand.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/FailureTools.h"
#include "project/model/DateiHilfe.h"
#include "project/model/ModelConstants.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::RecordingSink;
using test::TempDir;
using test::writeBytes;
namespace stdfs = std::filesystem;
namespace fs = platform::fs;

// GoogleTest builds this fixture anew for each test, so no file or message carries over. The
// helper gets no reference to the sink, yet its messages arrive there; the sink therefore has to
// exist before a call that may report something.
class DateiHilfeTest : public ::testing::Test {
 protected:
  RecordingSink sink;
  TempDir dir;
  CDateiHilfe h;
  // Relies on writeBytes to make missing parent folders: "p/c1/deep/c.ini" is written without any
  // of its folders being created first. The default content serves tests that look only at
  // existence.
  void file(const std::string& rel, const std::string& bytes = "x") { writeBytes(dir / rel, bytes); }
  bool there(const std::string& rel) const { return stdfs::exists(dir / rel); }
};

TEST_F(DateiHilfeTest, SplitPathKeepsTheNameAndReturnsTheFolder) {
  std::string path = "C:\\proj\\demo._pr";
  // SplitPath works on its argument in place: it cuts behind the last separator, returns the front
  // part with the separator and leaves just the name in the variable. Without a separator the
  // result is empty and the name stays whole.
  EXPECT_EQ(h.SplitPath(path), "C:\\proj\\");
  EXPECT_EQ(path, "demo._pr");
  std::string bare = "demo._pr";
  EXPECT_EQ(h.SplitPath(bare), "");
  EXPECT_EQ(bare, "demo._pr");
}

TEST_F(DateiHilfeTest, ListsAndExistenceWithStoredPathsAndOtherLetterCase) {
  file("Ini/a.ini");
  file("Ini/README");
  stdfs::create_directories(dir / "Ini/sub");
  std::vector<std::string> files, folders;
  // The folder is stored as "Ini" but asked for as "ini" and "INI", with either separator. The
  // pattern *.* also takes README, which has no dot. Results are bare names in byte order: 'R'
  // sorts before 'a', unlike in SortStringArray, which ignores letter case.
  h.ListFiles(dir.path() + "\\ini\\*.*", files);
  h.ListFolders(dir.path() + "/INI/*.*", folders);
  EXPECT_EQ(files, (std::vector<std::string>{"README", "a.ini"}));
  EXPECT_EQ(folders, (std::vector<std::string>{"sub"}));
  EXPECT_EQ(h.FileExists(dir / "ini/A.INI"), 1);
  // A pattern is allowed here and one match is enough, while a folder of the given name does not
  // count as a file.
  EXPECT_EQ(h.FileExists(dir / "Ini/*.ini"), 1);
  EXPECT_EQ(h.FileExists(dir / "Ini/sub"), 0);
  EXPECT_EQ(h.FolderExists(dir.path() + "\\ini\\"), 1);
  EXPECT_EQ(h.FolderExists(dir / "Ini/a.ini"), 0);
}

TEST_F(DateiHilfeTest, DeleteFilesStopsAtAReadOnlyFileWithTheFileErrorMessage) {
  EXPECT_EQ(h.DeleteFiles(dir / "*.txt"), 0);
  file("a.txt");
  file("b.txt");
  file("c.txt");
  // The files are taken in name order: a.txt is deleted, b.txt refuses and ends the run, c.txt is
  // not reached. What was deleted before the stop is not brought back.
  fs::setReadOnly(dir / "b.txt", true);
  EXPECT_EQ(h.DeleteFiles(dir / "*.txt"), -2);
  EXPECT_FALSE(there("a.txt"));
  EXPECT_TRUE(there("b.txt"));
  EXPECT_TRUE(there("c.txt"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.ids()[0], (std::vector<int>{18015, 18020, 18028}));
  // An id without a text in the sink appears as the id in angle brackets, so the parts between
  // them show what the helper adds itself: a number, line breaks and the full path of the file
  // that refused.
  EXPECT_EQ(sink.composed(0), "<18015>5<18020>\n\n" + (dir / "b.txt") + "\n<18028>");
  // The forced variant also removes the read-only file, so the two that were left, b.txt and
  // c.txt, make up the result.
  EXPECT_EQ(h.DeleteFilesForced(dir / "*.txt"), 2);
  EXPECT_FALSE(there("b.txt"));
}

TEST_F(DateiHilfeTest, DeleteTreeCountsEveryLevelAndRemoveFolderTreeKeepsTheTop) {
  file("p/a.ini");
  file("p/c1/b.ini");
  file("p/c1/deep/c.ini");
  file("p/.hidden/d.ini");
  // Only files are counted: a.ini, b.ini and c.ini give 3, although the folders c1 and deep go as
  // well.
  EXPECT_EQ(h.DeleteTree(dir / "p/*.*"), 3);
  EXPECT_FALSE(there("p/c1"));
  EXPECT_TRUE(there("p/.hidden/d.ini"));  // folders beginning with "." are not entered
  file("q/r/x.ini");
  fs::setReadOnly(dir / "q/r/x.ini", true);
  // The read-only file does not stop this removal. The result is again the number of files, here
  // 1, and the folder named before the pattern remains, emptied.
  EXPECT_EQ(h.RemoveFolderTree(dir / "q/*.*"), 1);
  EXPECT_TRUE(there("q"));
  EXPECT_FALSE(there("q/r"));
  EXPECT_TRUE(sink.messages.empty());
}

// A forced removal opens a read-only folder before it empties it, and never
// reaches through a link: neither the files behind it nor their modes. The
// owner of the tree runs it, so that the permissions are not root's.
TEST_F(DateiHilfeTest, RemoveFolderTreeOpensReadOnlyFoldersAndLeavesWhatLinksPointTo) {
  // Masks out the file type bits, so that the result can be compared with a plain mode such as
  // 0555. As stat follows links, the mode of a link would be that of its target.
  const auto mode = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  };
  file("t/a.txt");
  file("t/ro/b.txt");
  file("t/ro/deeper/c.txt");
  file("outside/x.txt");
  stdfs::create_directory_symlink(dir / "outside", dir / "t/ro/link");
  stdfs::create_directory_symlink(dir / "outside", dir / "alias");
  // Comes after the tree is complete, because a folder with mode 0555 takes no new entries from an
  // ordinary user. Without write permission on a folder nothing can be deleted from it either,
  // which is the obstacle the removal has to overcome.
  for (const char* ro : {"t/ro/deeper", "t/ro", "outside"}) ASSERT_EQ(::chmod((dir / ro).c_str(), 0555), 0);
  // Root is not held back by permission bits, so under root the tree is handed to user 65534 and
  // the removal runs without root's rights. lchown changes the links themselves, not what they
  // point to.
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    for (const auto& e : stdfs::recursive_directory_iterator(dir.path()))
      ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
  }
  // The three files are a.txt, b.txt and c.txt. The link inside "ro" is removed without being
  // counted, and x.txt behind it is not touched.
  EXPECT_EQ(runAsNobody([&] { return h.RemoveFolderTree(dir / "t/*.*"); }), 3);
  EXPECT_TRUE(stdfs::is_empty(dir / "t"));
  // Here the starting folder itself is a link. Both removals then find nothing to delete and
  // return 0, rather than working on the folder behind it.
  EXPECT_EQ(runAsNobody([&] { return h.RemoveFolderTree(dir / "alias/*.*"); }), 0);
  EXPECT_EQ(h.DeleteTree(dir / "alias/*.*"), 0);
  EXPECT_TRUE(there("outside/x.txt"));
  // Had the removal opened the folder behind the link, its mode would differ now. The write
  // permission is given back afterwards, since an ordinary user could not clear away the temporary
  // folder otherwise.
  EXPECT_EQ(mode(dir / "outside"), 0555u);
  ::chmod((dir / "outside").c_str(), 0755);
}

TEST_F(DateiHilfeTest, CreateFolderExOutcomes) {
  // Three starting points for the table: "full" holds a file and is refused, "empty" holds just a
  // dot entry and passes as empty, and "blocker" is a file, which is accepted under its own name
  // but makes it impossible to create a folder below it.
  file("full/one.txt");
  stdfs::create_directories(dir / "empty/.svn");
  file("blocker");
  // The field report switches the message, not the outcome: "full" gives -5 with 1 and with 0, but
  // is silent with 0. The inner lists of messages hold the text ids of one message; an empty outer
  // list means that nothing may be shown.
  struct Case {
    std::string path;
    int report;
    int expected;
    std::vector<std::vector<int>> messages;
  } cases[] = {
      {"", 1, -3, {}},
      {"C:\\", 1, -1, {{18018, 18019}}},
      {"/", 0, -1, {}},
      {dir / "new/two/levels", 1, 0, {}},
      {dir / "empty\\", 1, 0, {}},  // only an entry beginning with "."
      {dir / "blocker", 1, 0, {}},  // a file counts as there
      {dir / "full", 1, -5, {{18016, 18017}}},
      {dir / "full", 0, -5, {}},
      {dir / "blocker/sub/deeper", 1, -4, {{18015, 18020, txt::kCauseNotFound}}},
  };
  for (const auto& c : cases) {
    // The rows share one sink, so it is emptied to let a row see its own messages only.
    sink.messages.clear();
    EXPECT_EQ(h.CreateFolderEx(c.path, c.report), c.expected) << c.path;
    EXPECT_EQ(sink.ids(), c.messages) << c.path;
  }
  EXPECT_TRUE(stdfs::is_directory(dir / "new/two/levels"));
}

TEST_F(DateiHilfeTest, RemoveFolderRemovesFilesAndFailsOnASubfolder) {
  file("f/a.txt");
  // The files inside go first, then the folder. A folder that does not exist is reported as
  // success, so the call may be repeated.
  EXPECT_EQ(h.RemoveFolder(dir / "f\\"), 0);
  EXPECT_FALSE(there("f"));
  EXPECT_EQ(h.RemoveFolder(dir / "missing"), 0);
  file("g/a.txt");
  stdfs::create_directories(dir / "g/sub");
  // The subfolder is noticed only when the folder itself is to be removed. By then g/a.txt is
  // already deleted, so -1 does not mean that nothing has changed.
  EXPECT_EQ(h.RemoveFolder(dir / "g"), -1);
  EXPECT_FALSE(there("g/a.txt"));
  EXPECT_EQ(sink.ids(), (std::vector<std::vector<int>>{{18015, 18020, txt::kCauseNotEmpty}}));
}

TEST_F(DateiHilfeTest, CopyFolderCreatesCopiesAndRollsBack) {
  file("src/a.ini", "A");
  file("src/b.ini", "B");
  stdfs::create_directories(dir / "src/sub");
  stdfs::create_directories(dir / "emptyTarget");
  // An existing target is accepted as long as it is empty. Files are copied from the top level
  // only, so "sub" does not appear in the target.
  EXPECT_EQ(h.CopyFolder("", dir / "src/", dir / "emptyTarget/"), 0);
  EXPECT_EQ(test::readBytes(dir / "emptyTarget/b.ini"), "B");
  EXPECT_FALSE(there("emptyTarget/sub"));
  file("busy/keep.txt");
  // A target with content is refused before anything in it changes, so keep.txt survives.
  EXPECT_EQ(h.CopyFolder("", dir / "src/", dir / "busy/"), -4);
  EXPECT_TRUE(there("busy/keep.txt"));
  stdfs::create_directories(dir / "nothing");
  // The source has no file to copy. The call fails and must not leave the target folder behind.
  EXPECT_EQ(h.CopyFolder("", dir / "nothing/", dir / "t3/"), -3);
  EXPECT_FALSE(there("t3"));
  EXPECT_EQ(h.CopyAllFiles(dir / "src", dir / "t4"), -1);  // target folder missing
  EXPECT_FALSE(there("t4"));
}

TEST_F(DateiHilfeTest, CopyListedFilesStopsAtTheFirstFailure) {
  file("s/a", "1");
  file("s/c", "3");
  stdfs::create_directories(dir / "t");
  EXPECT_EQ(h.CopyListedFiles(dir / "s", dir / "t", {}), 0);
  // The name "b" has no source file: "a" is already copied and stays, "c" is not tried. Unlike
  // CopyFolder, this call takes nothing back.
  EXPECT_EQ(h.CopyListedFiles(dir / "s", dir / "t", {"a", "b", "c"}), -1);
  EXPECT_TRUE(there("t/a"));
  EXPECT_FALSE(there("t/c"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.composed(0).find(dir / "t/b"), std::string::npos);
}

TEST_F(DateiHilfeTest, CopyFilesAsksForReadOnlyTargetsAndGoesOn) {
  file("s/a", "new a");
  file("s/b", "new b");
  file("t/A2", "old");
  fs::setReadOnly(dir / "t/A2", true);
  // Names pair up by position, so source and target lists need the same length and at least one
  // entry. Otherwise the result is -2, before a file is copied and without a message.
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"a", "b"}, {"A2"}, 1, 1), -2);
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {}, {}, 1, 1), -2);
  EXPECT_TRUE(sink.messages.empty());

  // The answer No concerns one pair only: A2 keeps its text and the run goes on with B2, which
  // does not exist yet and raises no question. The result is 2, so a declined pair counts like a
  // copied one.
  sink.answers = {kAnswerNo};
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"a", "b"}, {"A2", "B2"}, 1, 1), 2);
  EXPECT_EQ(test::readBytes(dir / "t/A2"), "old");
  EXPECT_EQ(test::readBytes(dir / "t/B2"), "new b");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(sink.composed(0), "<18029>");

  sink.answers = {kAnswerYes};
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"a"}, {"A2"}, 1, 1), 1);
  EXPECT_EQ(test::readBytes(dir / "t/A2"), "new a");
  // Set again so that the next call meets a read-only target whatever the copy before it left
  // behind.
  fs::setReadOnly(dir / "t/A2", true);
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"b"}, {"A2"}, 1, 0), 1);  // no question asked
  EXPECT_EQ(test::readBytes(dir / "t/A2"), "new b");

  sink.messages.clear();
  // The last but one argument decides about failures. With 1 the missing source ends the run with
  // -1 and "y" is not made; with 0 the run goes on and returns 2, counting the failed pair too.
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"missing", "a"}, {"x", "y"}, 1, 0), -1);
  EXPECT_FALSE(there("t/y"));
  EXPECT_EQ(h.CopyFiles(dir / "s", dir / "t", {"missing", "a"}, {"x", "y"}, 0, 0), 2);
  EXPECT_TRUE(there("t/y"));
}

TEST_F(DateiHilfeTest, SortStringArrayIgnoresLetterCase) {
  std::vector<std::string> texts{"b", "A", "c"};
  SortStringArray(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "b", "c"}));
}

TEST_F(DateiHilfeTest, DeleteProjectFolder) {
  stdfs::create_directories(dir / "onlyEmpty/a/b");
  EXPECT_EQ(DeleteProjectFolder(dir / "onlyEmpty/"), 0);
  EXPECT_TRUE(there("onlyEmpty"));  // no file deleted: the folder stays
  file("proj/demo._pr");
  file("proj/c1/pj.ini");
  // As a file is deleted this time, the folder goes too, with its subfolder. The path is given
  // with backslashes and still resolves.
  EXPECT_EQ(DeleteProjectFolder(dir.path() + "\\proj\\"), 0);
  EXPECT_FALSE(there("proj"));
  // These calls name real folders of the machine running the test, so the refusal has to come
  // before the first deletion. HOME may be unset, hence the check for null.
  EXPECT_EQ(DeleteProjectFolder("/"), kRefusedProjectFolder);
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    EXPECT_EQ(DeleteProjectFolder(std::string(home) + "/"), kRefusedProjectFolder);
  }
}

TEST_F(DateiHilfeTest, DeleteSingleFile) {
  file("one");
  // The result is the number of files deleted. The first call finds "one" in spite of the letter
  // case and is silent; the second finds nothing and adds the only message.
  EXPECT_EQ(h.DeleteSingleFile(dir / "ONE"), 1);
  EXPECT_EQ(h.DeleteSingleFile(dir / "one"), 0);
  EXPECT_EQ(sink.ids(), (std::vector<std::vector<int>>{{18015, 18020, txt::kCauseNotFound}}));
}

}  // namespace
}  // namespace project::model
