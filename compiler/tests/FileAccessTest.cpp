/*
 * Drives file opening, reading, appending and renaming against real files and checks which cause
 * each failure is given. Failed opens go through openFailure, which hands back the exception that
 * Open filled in, while failed writes and renames are caught as thrown exceptions. The closing
 * tests touch no files and pin down path splitting and the wording of messages. No state passes
 * from one test to another, so they can run in any order.
 */
#include "compiler/core/CBinFile.h"
#include "compiler/core/CTextFile.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"
#include "compiler/core/PathHelpers.h"
#include "compiler/tests/TestMessages.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace compiler {
namespace {

using suite::testing::TempFolder;

// Several numbers share one cause: 3, 70 and 208 all give 3, while 63, 69, 207 and 12345 all give
// 1.
TEST(FileCause, WindowsErrorsMapToCauses) {
  const struct {
    int win;
    int cause;
  } cases[] = {{0, 0},  {2, 2},   {3, 3},    {70, 3},  {208, 3}, {63, 1},   {69, 1},  {207, 1},
               {5, 5},  {183, 5}, {32, 11},  {33, 12}, {39, 13}, {112, 13}, {38, 14}, {62, 8},
               {16, 7}, {131, 9}, {996, 10}, {4, 4},   {193, 6}, {12345, 1}};
  for (const auto& c : cases) EXPECT_EQ(cause::fromWinError(c.win), c.cause) << c.win;
}

// Opens name with flags and returns the exception's cause (-1: no failure).
CAtlFileException openFailure(const std::string& name, unsigned flags) {
  // A cause still at -1 after the call shows that Open never filled the object.
  CAtlFileException error(-1, 0, "");
  CBinFile file;
  // Given an error object, Open has to return false and fill it; an exception here would end the
  // test.
  EXPECT_FALSE(file.Open(name, flags, &error)) << name;
  return error;
}

TEST(FileAccess, OpenFailuresCarryTheCause) {
  TempFolder dir("compiler-open_failures");
  test::TestMessageSource source;
  Messages messages(&source);

  const auto missingFile = openFailure(dir / "missing.ncp", open::kReadText);
  EXPECT_EQ(missingFile.cause(), cause::kFileNotFound);
  EXPECT_EQ(missingFile.causeText(messages), "Datei nicht gefunden");
  EXPECT_EQ(missingFile.fileName(), dir / "missing.ncp");

  // The system reports ENOENT for a missing file and for a missing folder alike, so the cause has
  // to come from looking at the folder as well.
  const auto missingFolder = openFailure(dir / "nofolder/prog.ncp", open::kReadText);
  EXPECT_EQ(missingFolder.cause(), cause::kBadPath);
  EXPECT_EQ(missingFolder.causeText(messages), "Pfad nicht gefunden");
  // This is the Windows number for a missing path, not the errno value, which is 2 for ENOENT on
  // Linux.
  EXPECT_EQ(missingFolder.osError(), 3);

  const auto folderForWriting = openFailure(dir.path(), open::kCreateBinary);
  EXPECT_EQ(folderForWriting.cause(), cause::kAccessDenied);
}

TEST(FileAccess, SystemErrorsGiveTheirCause) {
  suite::testing::TempFolder dir("compiler-errno");
  // The two ENOENT rows differ only in whether the folder exists; in the other rows the errno
  // value alone decides.
  const struct {
    int err;
    std::string name;
    int cause;
  } cases[] = {
      {ENOENT, dir / "x.ncp", cause::kFileNotFound},
      {ENOENT, dir / "missing/x.ncp", cause::kBadPath},
      {ENOTDIR, "x", cause::kBadPath},
      {EACCES, "x", cause::kAccessDenied},  // a read-only file opened for writing
      {EROFS, "x", cause::kAccessDenied},
      {EEXIST, "x", cause::kAccessDenied},
      {ENOSPC, "x", cause::kDiskFull},
      {EBUSY, "x", cause::kSharingViolation},
      {EIO, "x", cause::kGeneric},
  };
  for (const auto& c : cases) {
    const CAtlFileException e = fileExceptionFromErrno(c.err, c.name);
    EXPECT_EQ(e.cause(), c.cause) << c.err << " " << c.name;
    EXPECT_EQ(e.fileName(), c.name);
  }
}

TEST(FileAccess, ReadOnlyFileRefusesWriting) {
  TempFolder dir("compiler-read_only");
  const std::string name = dir / "PROG.COD";
  // The file must be written before its mode changes, since 0444 would then refuse this write too.
  test::writeBytes(name, "old");
  ::chmod(name.c_str(), 0444);
  if (::access(name.c_str(), W_OK) == 0) GTEST_SKIP() << "file modes do not bind this user";
  EXPECT_EQ(openFailure(name, open::kCreateBinary).cause(), cause::kAccessDenied);
}

TEST(FileAccess, FullDiskGivesCause13) {
  // On Linux this device opens normally and answers every write with ENOSPC, so the failure has to
  // come from Write and not from the constructor.
  CBinFile file("/dev/full", open::kWrite);
  const char bytes[16] = {};
  try {
    file.Write(bytes, sizeof bytes);
    FAIL() << "write to a full disk succeeded";
  } catch (const CAtlFileException& e) {
    EXPECT_EQ(e.cause(), cause::kDiskFull);
    EXPECT_EQ(e.causeText(Messages()), "$<243>");
  }
}

TEST(FileAccess, ExistingFileIsFoundWithoutRegardToCase) {
  TempFolder dir("compiler-case");
  test::writeBytes(dir / "1k4.ncp", "G01\r\nM02\r\n");
  // The file is stored in lower case, so on a case-sensitive file system the open has to find the
  // matching name in the folder. kReadText turns CR LF into LF, and kReadExisting keeps the bytes.
  EXPECT_EQ(readWholeFile(dir / "1K4.NCP", open::kReadText), "G01\nM02\n");
  EXPECT_EQ(readWholeFile(dir / "1K4.NCP", open::kReadExisting), "G01\r\nM02\r\n");
}

TEST(FileAccess, TextFileAppendsAndReadsLines) {
  TempFolder dir("compiler-text");
  const std::string name = dir / "A.ERR";
  {
    CTextFile out(name, open::kAppendText);
    out.WriteText("one\r\n");
    out.Close();
  }
  {
    // A second object opens the same name, so the first line survives only if opening appends and
    // does not truncate.
    CTextFile out(name, open::kAppendText);
    out.WriteText("two\r\n");
    out.Close();
  }
  EXPECT_EQ(test::readBytes(name), "one\r\ntwo\r\n");
  CTextFile in(name, open::kReadText);
  EXPECT_EQ(in.ReadLine(100), "one\n");
  // The limit counts one place more than the characters returned: 3 yields "tw", and the rest of
  // the line comes with the next call.
  EXPECT_EQ(in.ReadLine(3), "tw");
  EXPECT_EQ(in.ReadLine(100), "o\n");
  EXPECT_EQ(in.ReadLine(100), std::nullopt);
}

TEST(PathHelpers, RenameAndExistence) {
  TempFolder dir("compiler-rename");
  test::writeBytes(dir / "prog.ncp", "G01");
  EXPECT_TRUE(path::fileExists(dir / "PROG.NCP"));
  EXPECT_FALSE(path::fileExists(dir.path()));
  // The source is named in another case than on disk, so renaming needs the same case-blind search
  // as opening.
  path::renameFile(dir / "PROG.NCP", dir / "PROG.SIK");
  EXPECT_EQ(test::readBytes(dir / "PROG.SIK"), "G01");
  EXPECT_FALSE(path::fileExists(dir / "prog.ncp"));
  try {
    path::renameFile(dir / "PROG.NCP", dir / "PROG.SIK");
    FAIL() << "renamed a missing file";
  } catch (const CAtlFileException& e) {
    EXPECT_EQ(e.cause(), cause::kFileNotFound);
    // The exception names the source of the rename, not its target.
    EXPECT_EQ(e.fileName(), dir / "PROG.NCP");
  }
}

TEST(PathHelpers, PartsAndExtensions) {
  // The dot in DIR.X belongs to a folder, so it must not be taken for the start of an extension.
  EXPECT_EQ(path::folderPart("/p/DIR.X/PROG"), "/p/DIR.X/");
  EXPECT_EQ(path::fileNamePart("/p/DIR.X/PROG"), "PROG");
  EXPECT_EQ(path::replaceExtension("/p/DIR.X/PROG", ".ERR"), "/p/DIR.X/PROG.ERR");
  EXPECT_EQ(path::replaceExtension("/p/1K4.NCP", ".COD"), "/p/1K4.COD");
  EXPECT_EQ(path::replaceExtension("PROG", ".pro"), "PROG.pro");
  EXPECT_EQ(path::folderPart("PROG.NCP"), "");
  EXPECT_EQ(path::extensionPart("/a.b/c.ncp"), ".ncp");
  EXPECT_EQ(path::splitAtBlanks("  /e   /l /p "), (std::vector<std::string>{"/e", "/l", "/p"}));
}

TEST(Messages, FormsOfCompilerTexts) {
  test::TestMessageSource source;
  Messages messages(&source);
  EXPECT_EQ(messages.plainForm(151), "FEHLER (151): 151-text");
  // Twenty characters of rule left: fifteen of them are shown.
  EXPECT_EQ(messages.fatalRuleForm(162, " \t<3d:0;999>@S(16)WXYZ"),
            "FEHLER (162):  162-text  Text: <3d:0;999>@S(16...");
  // Without a message source the number itself is shown in a placeholder, so a text is still
  // returned.
  EXPECT_EQ(Messages().text(249), "$<249>");
  // The bytes are single-byte umlauts, not UTF-8; each drops by 0x20, as 0xE4 becomes 0xC4.
  EXPECT_EQ(upperCase("fehler \xe4\xf6\xfc"), "FEHLER \xc4\xd6\xdc");
}

}  // namespace
}  // namespace compiler
