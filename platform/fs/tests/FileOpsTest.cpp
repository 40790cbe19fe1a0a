/*
 * Runs the platform::fs file operations against real files in temporary folders and checks the
 * returned error code, the bytes left on disk and the names left in the folder. Paths are often
 * spelled in another letter case or with backslashes, because lookups must find the stored
 * spelling. Failures are provoked through FailureTools, with a file size limit or a child process
 * under another user, so that they also occur when the tests run as root. The later tests count
 * syncs by comparing fs::syncsMade() before and after an operation, and tell hard links from
 * copies by inode and device.
 */
#include "platform/fs/Fs.h"
#include "platform/fs/Syncs.h"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/tests/FailureTools.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace fs = platform::fs;
using suite::testing::readBytes;
using suite::testing::TempFolder;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask keeps the permission bits together with set-user-id, set-group-id and sticky, and
  // drops the file type. If stat fails, the zeroed record makes the result 0.
  return st.st_mode & 07777;
}

// The names arrive sorted by byte value, so capitals come before small letters and the tests can
// compare whole vectors, for example "CTL" before "Other". list leaves out names that isTempName
// recognises.
std::vector<std::string> allNames(const std::string& folder) { return fs::list(folder, "*", true, true); }

}  // namespace

TEST(FileOps, WriteAtomicCreatesAndReplaces) {
  TempFolder tmp;
  const std::string file = tmp / "pj.ini";
  ASSERT_EQ(fs::writeAtomic(file, "first"), 0);
  EXPECT_EQ(readBytes(file), "first");
  ::chmod(file.c_str(), 0640);
  // The explicit length is needed because the text holds a zero byte: six letters, the zero and
  // 0x80 make 8. Without it the string would end after "second".
  ASSERT_EQ(fs::writeAtomic(file, std::string("second\0\x80", 8)), 0);
  EXPECT_EQ(readBytes(file), std::string("second\0\x80", 8));
  EXPECT_EQ(modeOf(file), 0640u) << "the old file's permission bits stay";
  EXPECT_EQ(allNames(tmp.path()), std::vector<std::string>{"pj.ini"}) << "no temporary file left";

  std::string read;
  // The name is asked for in capitals and must still find pj.ini; the size of 8 then shows that
  // the zero byte did not end the read.
  EXPECT_EQ(fs::readFile(tmp / "PJ.INI", read), 0);
  EXPECT_EQ(read.size(), 8u);
}

TEST(FileOps, WriteAtomicReplacesTheFileFoundInAnotherCase) {
  TempFolder tmp;
  tmp.put("Ctl/x.ini", "old");
  // Both the folder and the file differ in letter case and the separator is a backslash, yet the
  // write has to land in Ctl/x.ini and not create a second file beside it.
  ASSERT_EQ(fs::writeAtomic(tmp / "CTL\\X.INI", "new"), 0);
  EXPECT_EQ(readBytes(tmp / "Ctl/x.ini"), "new");
  EXPECT_EQ(allNames(tmp / "Ctl"), std::vector<std::string>{"x.ini"});
  // A new file has no stored spelling to take over, so it keeps its own name while its folder
  // resolves to the existing Ctl.
  ASSERT_EQ(fs::writeAtomic(tmp / "ctl/neu.ini", "n"), 0);
  EXPECT_EQ(readBytes(tmp / "Ctl/neu.ini"), "n");
}

TEST(FileOps, FailedWritesLeaveTheOldFileWhole) {
  TempFolder tmp;
  const std::string file = tmp.put("data/pj.ini", "old contents");
  tmp.put("plain", "a file");

  // Here the parent exists but is a file, which gives the same error as a parent that is missing.
  EXPECT_EQ(fs::writeAtomic(tmp / "plain/pj.ini", "x"), fs::kPathNotFound);
  EXPECT_EQ(fs::writeAtomic(tmp / "missing/pj.ini", "x"), fs::kPathNotFound);
  EXPECT_EQ(fs::writeAtomic(tmp / "data", "x"), fs::kAccessDenied) << "a folder is no file";

  // A rename over a file needs write permission on the folder, not on the file, so this refusal
  // has to come from a check of the target itself.
  ASSERT_EQ(fs::setReadOnly(file, true), 0);
  EXPECT_TRUE(fs::isReadOnly(file));
  EXPECT_EQ(fs::writeAtomic(file, "new"), fs::kAccessDenied);
  EXPECT_EQ(readBytes(file), "old contents");
  ASSERT_EQ(fs::setReadOnly(file, false), 0);
  EXPECT_FALSE(fs::isReadOnly(file));

  {
    // FileSizeLimit ignores SIGXFSZ, so the oversized write returns an error instead of ending the
    // process. The block restores the old limit before the checks that follow.
    FileSizeLimit limit(16);  // the disk is full after 16 bytes
    EXPECT_EQ(fs::writeAtomic(file, std::string(4096, 'n')), fs::kDiskFull);
  }
  EXPECT_EQ(readBytes(file), "old contents");
  EXPECT_EQ(allNames(tmp / "data"), std::vector<std::string>{"pj.ini"}) << "temporary file removed";

  ::chmod((tmp / "data").c_str(), 0555);
  // Root is not bound by the folder's 0555 bits, hence the child under another user. Its exit code
  // carries the error back; 200 would mean that the user could not be changed, and fails the
  // comparison too.
  const int code = runAsNobody([&] { return fs::writeAtomic(file, "new"); });
  ::chmod((tmp / "data").c_str(), 0755);
  EXPECT_EQ(code, fs::kAccessDenied) << "read-only folder";
  EXPECT_EQ(readBytes(file), "old contents");
}

TEST(FileOps, MissingFilesTellFileFromPath) {
  TempFolder tmp;
  // The starting text shows that a failed read leaves the caller's string alone; an implementation
  // that cleared it first would fail the check below.
  std::string bytes = "untouched";
  EXPECT_EQ(fs::readFile(tmp / "nope.ini", bytes), fs::kFileNotFound);
  EXPECT_EQ(fs::readFile(tmp / "nofolder/nope.ini", bytes), fs::kPathNotFound);
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(fs::removeFile(tmp / "nope.ini"), fs::kFileNotFound);
  EXPECT_EQ(fs::copyFile(tmp / "nofolder/a", tmp / "b", true), fs::kPathNotFound);
  EXPECT_EQ(fs::renamePath(tmp / "nope", tmp / "b"), fs::kFileNotFound);
}

TEST(FileOps, CopyFileRespectsOverwriteAndReadOnlyTargets) {
  TempFolder tmp;
  const std::string src = tmp.put("src.md", "source");
  ::chmod(src.c_str(), 0604);
  EXPECT_EQ(fs::copyFile(tmp / "SRC.MD", tmp / "dst.md", false), 0);
  EXPECT_EQ(readBytes(tmp / "dst.md"), "source");
  EXPECT_EQ(modeOf(tmp / "dst.md"), 0604u);

  tmp.put("old.md", "old");
  // Without overwrite the existing target decides the error. With overwrite, as below, a read-only
  // target is still refused until its attribute is cleared.
  EXPECT_EQ(fs::copyFile(src, tmp / "old.md", false), fs::kFileExists);
  fs::setReadOnly(tmp / "old.md", true);
  EXPECT_EQ(fs::copyFile(src, tmp / "old.md", true), fs::kAccessDenied);
  EXPECT_EQ(readBytes(tmp / "old.md"), "old");
  fs::setReadOnly(tmp / "old.md", false);
  EXPECT_EQ(fs::copyFile(src, tmp / "old.md", true), 0);
  EXPECT_EQ(readBytes(tmp / "old.md"), "source");
}

TEST(FileOps, RemoveRenameAndFolders) {
  TempFolder tmp;
  tmp.put("Ctl/a.txt", "a");
  tmp.put("Ctl/b.txt", "b");
  fs::setReadOnly(tmp / "Ctl/b.txt", true);
  EXPECT_EQ(fs::removeFile(tmp / "ctl/A.TXT"), 0);
  EXPECT_FALSE(fs::exists(tmp / "Ctl/a.txt"));
  EXPECT_EQ(fs::removeFile(tmp / "Ctl/b.txt"), fs::kAccessDenied) << "read-only";
  EXPECT_EQ(fs::removeFile(tmp / "Ctl"), fs::kAccessDenied) << "a folder";
  ASSERT_EQ(::symlink("gone", (tmp / "Ctl/link").c_str()), 0);
  // "link" has no dot but matches "*.*": the star takes the whole name, and the dot then matches
  // the end because only a wildcard follows. Its target is missing, so list falls back to lstat
  // and counts it as a file.
  EXPECT_EQ(fs::list(tmp / "ctl", "*.*", true, false), (std::vector<std::string>{"b.txt", "link"}));
  EXPECT_EQ(fs::removeFile(tmp / "Ctl/LINK"), 0) << "a link that leads nowhere is still an entry";

  tmp.put("Other/x", "");
  // OTHER resolves to the existing Other, a different folder, so the rename is refused. In the
  // next call the name found is the source itself, which must not count as taken.
  EXPECT_EQ(fs::renamePath(tmp / "Ctl", tmp / "OTHER"), fs::kAlreadyExists);
  EXPECT_EQ(fs::renamePath(tmp / "Ctl", tmp / "CTL"), 0) << "letter case only";
  EXPECT_EQ(allNames(tmp.path()), (std::vector<std::string>{"CTL", "Other"}));
  EXPECT_EQ(fs::renamePath(tmp / "ctl", tmp / "Neu"), 0);
  EXPECT_TRUE(fs::isDirectory(tmp / "Neu"));

  // Missing parents are created along the way: neu is found as Neu, then sub and deeper are made
  // inside it.
  EXPECT_EQ(fs::makeFolder(tmp / "neu\\sub\\deeper"), 0);
  EXPECT_TRUE(fs::isDirectory(tmp / "Neu/sub/deeper"));
  EXPECT_EQ(fs::makeFolder(tmp / "Neu/sub"), 0) << "existing is fine";
  EXPECT_EQ(fs::makeFolder(tmp / "Other/x"), fs::kAlreadyExists) << "a file is in the way";
  // One level further down, the file x stands where a parent folder is needed, so the error
  // changes from "already exists" to "path not found".
  EXPECT_EQ(fs::makeFolder(tmp / "Other/x/y"), fs::kPathNotFound);

  EXPECT_EQ(fs::removeTree(tmp / "NEU"), 0);
  EXPECT_FALSE(fs::exists(tmp / "Neu"));
  EXPECT_EQ(fs::removeTree(tmp / "Neu"), fs::kFileNotFound);
}

// A folder handed to the background is gone from its name at once and, once
// the worker is done, gone from the disk; a tree that a removal entry by
// entry would not take whole stays as it is.
TEST(FileOps, RemoveTreeInBackgroundTakesOnlyPlainTreesAndLeavesNothing) {
  struct Case {
    const char* name;
    // Changes the prepared tree before the removal is tried; the first case leaves it as it is and
    // is the one that must succeed.
    std::function<void(const std::string& ctl)> shape;
    int expected;
  };
  const Case cases[] = {
      {"files and a sub-folder", [](const std::string&) {}, 0},
      {"a read-only file", [](const std::string& ctl) { fs::setReadOnly(ctl + "/Sub/b.txt", true); },
       fs::kAccessDenied},
      {"a folder its owner may not write",
       [](const std::string& ctl) { ::chmod((ctl + "/Sub").c_str(), 0555); }, fs::kAccessDenied},
      {"a hidden entry", [](const std::string& ctl) { suite::testing::writeBytes(ctl + "/.keep", ""); },
       fs::kAccessDenied},
      {"a link", [](const std::string& ctl) { EXPECT_EQ(::symlink("/", (ctl + "/root").c_str()), 0); },
       fs::kAccessDenied},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    tmp.put("Ctl/a.txt", "a");
    tmp.put("Ctl/Sub/b.txt", "b");
    c.shape(tmp / "Ctl");
    EXPECT_EQ(fs::removeTreeInBackground(tmp / "ctl"), c.expected) << c.name;
    // Checked before waiting for the worker: on success the name must already be free, and on
    // refusal the folder must still be in place.
    EXPECT_EQ(fs::exists(tmp / "Ctl"), c.expected != 0) << c.name;
    // The worker has to be done before the disk is looked at, or a tree still being deleted could
    // show up among the names left.
    fs::finishBackgroundRemovals();
    std::vector<std::string> left;
    // A raw directory walk is used because list can hide names; anything the removal had set aside
    // under a hidden name would appear here.
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, c.expected == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Ctl"}) << c.name;
    if (c.expected != 0) {
      EXPECT_EQ(readBytes(tmp / "Ctl/Sub/b.txt"), "b") << c.name;
    }
    ::chmod((tmp / "Ctl/Sub").c_str(), 0755);
  }
  EXPECT_EQ(fs::removeTreeInBackground("/nonexistent-folder/ctl"), fs::kPathNotFound);

  // Removing the parent at once does not race the worker.
  TempFolder tmp;
  // Fifty files give the worker something to do while the parent folder is being removed.
  for (int i = 0; i < 50; ++i) tmp.put("Proj/Ctl/f" + std::to_string(i), "x");
  ASSERT_EQ(fs::removeTreeInBackground(tmp / "Proj/Ctl"), 0);
  EXPECT_EQ(fs::removeTree(tmp / "Proj"), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp / "Proj"));
}

// Whole files pass the write buffer, small pieces are gathered in it: either
// way the bytes arrive in order. A file without a length is read to its end.
TEST(FileOps, BytesArriveWholeWhateverTheirPieces) {
  TempFolder tmp;
  // The sizes mix one and two byte pieces with 5000 bytes and 3 MiB, 3150732 bytes in all, so
  // small pieces come both before and after a large one and a wrong order would show.
  const std::vector<std::string> pieces = {"a", std::string(5000, 'b'), "cd", std::string(3u << 20, 'e'),
                                           "f"};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  const std::string path = tmp / "out.bin";
  const fs::FileProducer producer{path, [&](const fs::ByteSink& sink) {
                                    // The producer stops at the first error from the sink and
                                    // hands it on; 0 means that every piece was accepted.
                                    for (const std::string& piece : pieces)
                                      if (const int err = sink(piece)) return err;
                                    return 0;
                                  }};
  ASSERT_EQ(fs::writeAtomicStreamed({producer}), 0);
  std::string read;
  ASSERT_EQ(fs::readFile(path, read), 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes; the two sizes are
  // reported instead.
  EXPECT_TRUE(read == whole) << read.size() << " bytes read of " << whole.size();

  // Files under /proc report a size of 0, so a reader that trusted the size would return nothing.
  ASSERT_EQ(fs::readFile("/proc/self/status", read), 0);
  // The leading line break ties the match to the start of a line, so "PPid:" or "TracerPid:"
  // cannot satisfy it.
  EXPECT_NE(read.find("\nPid:"), std::string::npos);
}

TEST(FileOps, RemoveFolderLinksAndModificationTime) {
  TempFolder tmp;
  tmp.put("Full/a.txt", "a");
  ASSERT_EQ(fs::makeFolder(tmp / "Empty"), 0);
  EXPECT_EQ(fs::removeFolder(tmp / "full"), fs::kDirNotEmpty);
  EXPECT_TRUE(fs::exists(tmp / "Full/a.txt"));
  EXPECT_EQ(fs::removeFolder(tmp / "EMPTY"), 0);
  EXPECT_FALSE(fs::exists(tmp / "Empty"));
  EXPECT_EQ(fs::removeFolder(tmp / "Empty"), fs::kFileNotFound);
  EXPECT_EQ(fs::removeFolder(tmp / "Full/a.txt"), fs::kPathNotFound) << "a file is no folder";

  ASSERT_EQ(::symlink((tmp / "Full").c_str(), (tmp / "Link").c_str()), 0);
  EXPECT_TRUE(fs::isSymbolicLink(tmp / "link"));
  EXPECT_FALSE(fs::isSymbolicLink(tmp / "Full"));
  EXPECT_FALSE(fs::isSymbolicLink(tmp / "missing"));

  const std::string file = tmp / "Full/a.txt";
  // The first entry is the access time and the second the modification time. They differ so that
  // returning the wrong one is noticed.
  const struct timespec times[2] = {{1'000'000'000, 0}, {1'234'567'890, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(fs::modificationTime(tmp / "FULL/A.TXT"), 1'234'567'890LL);
  EXPECT_EQ(fs::modificationTime(tmp / "missing"), std::nullopt);
}

// A bulk copy syncs once at the end of its scope; what it wrote is there and
// whole throughout, and nested scopes hand their files to the outermost.
TEST(FileOps, DeferredSyncKeepsWritesWholeAndSyncsAtTheOutermostEnd) {
  TempFolder tmp;
  ASSERT_EQ(fs::writeAtomic(tmp / "template.md", "values"), 0);
  EXPECT_FALSE(fs::DeferredSync::record(tmp / "x", tmp.path())) << "nothing deferred outside a scope";
  {
    const fs::DeferredSync outer;
    {
      // Ending this inner scope leaves the outer one open, so the files must be readable, and
      // count as existing for the copy below, while their sync is still pending.
      const fs::DeferredSync inner;
      ASSERT_EQ(fs::copyFile(tmp / "template.md", tmp / "copy.md", false), 0);
      ASSERT_EQ(fs::writeAtomic(tmp / "pj.ini", "[a]"), 0);
    }
    EXPECT_EQ(readBytes(tmp / "copy.md"), "values");
    EXPECT_EQ(readBytes(tmp / "pj.ini"), "[a]");
    EXPECT_EQ(fs::copyFile(tmp / "template.md", tmp / "copy.md", false), fs::kFileExists);
  }
  auto names = allNames(tmp.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"copy.md", "pj.ini", "template.md"}))
      << "no temporary file left";
}

// Each write is whole and stays done after a crash, and no more is synced
// than that needs: a write or copy syncs its data and its folder, a hard link
// its folder, and a batch writes its files out and syncs each folder once
// when it ends, however many files it holds.
TEST(FileOps, SyncsOnlyWhatKeepsFilesWhole) {
  TempFolder tmp;
  // Made ahead of the cases so that any sync of its own falls outside the counts.
  ASSERT_EQ(fs::makeFolder(tmp / "b"), 0);
  struct Case {
    const char* name;
    std::function<void()> run;
    std::uint64_t syncs;
  };
  // The cases run in order in one folder and build on each other: the copy and the link need
  // pj.ini from the first, and the last needs x.md from the batch. Moving or dropping one can
  // break those after it.
  const Case cases[] = {
      {"new file", [&] { ASSERT_EQ(fs::writeAtomic(tmp / "pj.ini", "[a]"), 0); }, 2},
      {"replaced file", [&] { ASSERT_EQ(fs::writeAtomic(tmp / "pj.ini", "[b]"), 0); }, 2},
      {"copy", [&] { ASSERT_EQ(fs::copyFile(tmp / "pj.ini", tmp / "b/pj.ini", true), 0); }, 2},
      {"link", [&] { ASSERT_EQ(fs::linkOrCopy(tmp / "pj.ini", tmp / "b/alt.ini"), 0); }, 1},
      {"batch of three files in two folders",
       [&] {
         // The scope ends with this lambda, before the loop reads the counter again. The expected
         // 2 is therefore one sync for the top folder and one for b, although three files were
         // written.
         const fs::DeferredSync batch;
         const std::uint64_t before = fs::syncsMade();
         ASSERT_EQ(fs::writeAtomic(tmp / "x.md", "x"), 0);
         ASSERT_EQ(fs::writeAtomic(tmp / "b/y.md", "y"), 0);
         ASSERT_EQ(fs::copyFile(tmp / "x.md", tmp / "b/z.md", false), 0);
         EXPECT_EQ(fs::syncsMade(), before) << "nothing synced before the batch ends";
       },
       2},
      {"marker", [&] { ASSERT_EQ(fs::writeMarker(tmp / ".x.removal", "x"), 0); }, 1},
      {"new folder of two files",
       [&] {
         ASSERT_EQ(fs::copyIntoNewFolder(tmp.path(), {"pj.ini", "x.md"}, tmp / "c"), 0);
       },
       1},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = fs::syncsMade();
    c.run();
    // The difference leaves out syncs made before this case, so the absolute value of the counter
    // does not matter.
    EXPECT_EQ(fs::syncsMade() - before, c.syncs) << c.name;
  }
  EXPECT_EQ(readBytes(tmp / "b/pj.ini"), "[b]");
  EXPECT_EQ(readBytes(tmp / "b/z.md"), "x");
  EXPECT_EQ(readBytes(tmp / "c/x.md"), "x");
}

// A folder filled aside: whole under its name, or no folder and nothing left.
TEST(FileOps, CopyIntoNewFolderIsWholeOrAbsent) {
  TempFolder tmp;
  const std::string src = tmp / "src";
  ::chmod(tmp.put("src/a.ini", "A").c_str(), 0604);
  // At 70000 bytes this file passes the 4096 byte limit of the last case below, while the one byte
  // a.ini stays under it.
  tmp.put("src/b.bin", std::string(70000, 'b'));
  fs::makeFolder(tmp / "src/sub");
  tmp.put("Taken/keep.txt", "keep");
  // The source ends in a slash and the target in a backslash; neither may become part of a name.
  // The folder src/sub is not in the list and so must not appear in New.
  ASSERT_EQ(fs::copyIntoNewFolder(src + "/", {"a.ini", "b.bin"}, tmp / "New\\"), 0);
  EXPECT_EQ(allNames(tmp / "New"), (std::vector<std::string>{"a.ini", "b.bin"}));
  EXPECT_EQ(readBytes(tmp / "New/b.bin"), std::string(70000, 'b'));
  EXPECT_EQ(modeOf(tmp / "New/a.ini"), 0604u);

  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::string to;
    int error;
    // Index of the name that failed, or the number of names when the target folder itself is the
    // trouble. For {"a.ini"} with a taken target that is 1, while for {"a.ini", "gone", "b.bin"}
    // the 1 points at "gone".
    std::size_t failed;
    rlim_t sizeLimit = RLIM_INFINITY;
  } cases[] = {
      {"taken in another letter case", {"a.ini"}, tmp / "taken", fs::kAlreadyExists, 1},
      {"missing parent", {"a.ini"}, tmp / "none/x", fs::kPathNotFound, 1},
      {"missing second file", {"a.ini", "gone", "b.bin"}, tmp / "x", fs::kFileNotFound, 1},
      {"a folder among the files", {"sub"}, tmp / "x", fs::kAccessDenied, 0},
      {"disk full at the large file", {"a.ini", "b.bin"}, tmp / "x", fs::kDiskFull, 1, 4096},
  };
  for (const Case& c : cases) {
    // 99 lies outside every expected index, so a call that fails without setting the value is
    // caught.
    std::size_t failed = 99;
    int err = 0;
    {
      // The limit ends with this block, so it no longer applies to anything the checks below
      // write.
      FileSizeLimit limit(c.sizeLimit);
      err = fs::copyIntoNewFolder(src, c.names, c.to, &failed);
    }
    EXPECT_EQ(err, c.error) << c.name;
    EXPECT_EQ(failed, c.failed) << c.name;
    EXPECT_EQ(allNames(tmp.path()), (std::vector<std::string>{"New", "Taken", "src"})) << c.name;
    // Counts the raw entries, New, Taken and src, because list would not show a leftover with a
    // temporary name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 3) << "nothing hidden left";
  }
  EXPECT_EQ(allNames(tmp / "Taken"), std::vector<std::string>{"keep.txt"});
}

namespace {

// Uses lstat, so a symbolic link is described itself and not its target; the check that a link was
// copied as a regular file depends on this.
struct stat statOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// An inode number is unique only within its file system, so the device is compared too. Both paths
// must exist: a failed lstat leaves zeros, and two missing paths would compare equal.
bool sameFile(const std::string& a, const std::string& b) {
  const struct stat x = statOf(a), y = statOf(b);
  return x.st_ino == y.st_ino && x.st_dev == y.st_dev;
}

}  // namespace

// A backup by second names: replacing the original by rename leaves the
// backup's name with the old bytes, and a forced delete of one name leaves
// the other's attributes alone.
TEST(FileOps, LinkOrCopyKeepsTheOldContentsUnderTheSecondName) {
  TempFolder tmp;
  const std::string original = tmp.put("proj/pj.ini", "old");
  const std::string locked = tmp.put("proj/locked.txm", "kept");
  fs::setReadOnly(locked, true);
  ASSERT_EQ(::symlink("pj.ini", (tmp / "proj/alias.ini").c_str()), 0);
  ASSERT_EQ(fs::makeFolder(tmp / "backup"), 0);

  ASSERT_EQ(fs::linkOrCopy(original, tmp / "backup/pj.ini"), 0);
  ASSERT_EQ(fs::linkOrCopy(locked, tmp / "backup/locked.txm"), 0);
  ASSERT_EQ(fs::linkOrCopy(tmp / "proj/alias.ini", tmp / "backup/alias.ini"), 0);
  EXPECT_TRUE(sameFile(original, tmp / "backup/pj.ini"));
  EXPECT_TRUE(S_ISREG(statOf(tmp / "backup/alias.ini").st_mode)) << "a symbolic link is copied";
  EXPECT_EQ(readBytes(tmp / "backup/alias.ini"), "old");
  EXPECT_EQ(fs::linkOrCopy(original, tmp / "backup/pj.ini"), fs::kFileExists);
  EXPECT_EQ(fs::linkOrCopy(tmp / "proj/none", tmp / "backup/none"), fs::kFileNotFound);

  // The write puts a new file under the original name instead of changing the shared one; writing
  // in place would alter the backup's bytes as well.
  ASSERT_EQ(fs::writeAtomic(original, "new"), 0);
  EXPECT_EQ(readBytes(original), "new");
  EXPECT_EQ(readBytes(tmp / "backup/pj.ini"), "old");

  EXPECT_EQ(fs::removeFile(locked), fs::kAccessDenied);
  EXPECT_EQ(fs::removeFileForced(locked), 0);
  EXPECT_FALSE(fs::exists(locked));
  // Permission bits belong to the file and not to a name, so a forced delete that first made the
  // file writable would show here on the remaining name.
  EXPECT_TRUE(fs::isReadOnly(tmp / "backup/locked.txm"));
  EXPECT_EQ(readBytes(tmp / "backup/locked.txm"), "kept");
}

// Where no link may be made the file is copied: from another file system
// (/dev/shm, where it is one), or a file of another user that the kernel's
// link protection refuses to an unprivileged process.
TEST(FileOps, LinkOrCopyCopiesWhereNoLinkIsAllowed) {
  TempFolder tmp;
  bool tried = false;
  const std::string shm = "/dev/shm";
  // Hard links cannot cross file systems, so a differing device number is what forces the copy.
  if (fs::isDirectory(shm) && statOf(shm).st_dev != statOf(tmp.path()).st_dev) {
    tried = true;
    // The process id keeps test runs going on at the same time from using the same name in this
    // shared folder.
    const std::string elsewhere = shm + "/suite-link-" + std::to_string(::getpid()) + ".ini";
    suite::testing::writeBytes(elsewhere, "other device");
    EXPECT_EQ(fs::linkOrCopy(elsewhere, tmp / "other.ini"), 0);
    EXPECT_EQ(readBytes(tmp / "other.ini"), "other device");
    EXPECT_FALSE(sameFile(elsewhere, tmp / "other.ini"));
    ::unlink(elsewhere.c_str());
  }
  // Root is needed to own the source file and then change user in the child; the setting must be
  // on for the kernel to refuse the link.
  if (::getuid() == 0 && readBytes("/proc/sys/fs/protected_hardlinks").starts_with("1")) {
    tried = true;
    const std::string theirs = tmp.put("theirs.ini", "root's");
    ASSERT_EQ(fs::makeFolder(tmp / "backup"), 0);
    // The folder goes to the user id that runAsNobody switches to, so the child may create the
    // copy there and the link itself is what gets refused.
    ASSERT_EQ(::chown((tmp / "backup").c_str(), 65534, 65534), 0);
    const int code = runAsNobody([&] { return fs::linkOrCopy(theirs, tmp / "backup/theirs.ini"); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(tmp / "backup/theirs.ini"), "root's");
    EXPECT_FALSE(sameFile(theirs, tmp / "backup/theirs.ini"));
  }
  // The test is reported as skipped, not passed, when neither way of preventing a link could be
  // tried.
  if (!tried) GTEST_SKIP() << "neither a second file system nor link protection here";
}
