/*
 * Checks the path helpers against tables of cases: turning stored backslash paths into local ones,
 * finding names whatever their letter case, matching wildcards, listing folders, keeping a path
 * inside a folder and mapping error numbers. The tests that touch the disk first build a small
 * tree in a fresh TempFolder and compare the results with paths below it. The others are pure
 * calls on strings or numbers. Most loops print the failing case's input, so a new row needs no
 * message of its own.
 */
#include "platform/fs/Fs.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

namespace fs = platform::fs;
using suite::testing::TempFolder;

TEST(Paths, StoredPathsAndJoin) {
  EXPECT_EQ(fs::fromStored("ini\\x.ini"), "ini/x.ini");
  EXPECT_EQ(fs::fromStored("Hilfe\\Allgemein\\"), "Hilfe/Allgemein/");
  // Slashes meeting at the seam shrink to one. A lone "/" on the left stays the root, and an empty
  // left side adds no slash, so "b" stays relative.
  EXPECT_EQ(fs::join("a/", "/b"), "a/b");
  EXPECT_EQ(fs::join("a//", "b"), "a/b");
  EXPECT_EQ(fs::join("/", "b"), "/b");
  EXPECT_EQ(fs::join("", "b"), "b");
}

TEST(Paths, FindExistingIgnoresLetterCaseWhenTheExactNameIsMissing) {
  TempFolder tmp;
  tmp.put("ini/x.ini", "k=v");
  tmp.put("Ver5_22/version.txt", "");
  struct Case {
    std::string asked;
    std::optional<std::string> found;
  };
  // The answer takes its spelling from the disk but keeps the asked shape: the "./" in the middle
  // and the slash at the end survive. "ini/x.ini/z" runs through a file as if it were a folder, so
  // nothing is found.
  const Case cases[] = {
      {tmp / "ini/x.ini", tmp / "ini/x.ini"},
      {tmp / "Ini\\x.ini", tmp / "ini/x.ini"},
      {tmp / "INI/X.INI", tmp / "ini/x.ini"},
      {tmp / "iNi/", tmp / "ini/"},
      {tmp / "ver5_22/./VERSION.TXT", tmp / "Ver5_22/./version.txt"},
      {tmp / "ini/y.ini", std::nullopt},
      {tmp / "ini/x.ini/z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(fs::findExisting(c.asked), c.found) << c.asked;
  EXPECT_TRUE(fs::exists(tmp / "INI\\X.ini"));
  EXPECT_TRUE(fs::isDirectory(tmp / "INI"));
  EXPECT_FALSE(fs::isDirectory(tmp / "ini/X.INI"));
}

TEST(Paths, FindExistingPrefersTheExactName) {
  TempFolder tmp;
  tmp.put("a.txt", "lower");
  tmp.put("A.TXT", "upper");
  EXPECT_EQ(fs::findExisting(tmp / "A.TXT"), tmp / "A.TXT");
  EXPECT_EQ(fs::findExisting(tmp / "a.txt"), tmp / "a.txt");
  // Neither name is exact here. 'A' (0x41) sorts before 'a' (0x61), so the result doesn't depend
  // on the order in which the folder is read.
  EXPECT_EQ(fs::findExisting(tmp / "a.TXT"), tmp / "A.TXT") << "first in byte order";
}

TEST(Paths, WildcardsFollowTheWindowsFileSearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // "*.*" also takes names without a dot, while "*." takes only those. A "?" at the end may stand
  // for nothing, so "*.nc?" matches "prog.nc", but one in the middle must use up a character, so
  // "a?c" refuses "ac".
  const Case cases[] = {
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"*.*", ".hidden", true},
      {"*", "a.b.c", true},
      {"*.", "README", true},
      {"*.", "a.b", false},
      {"*.nc?", "prog.nc1", true},
      {"*.NC?", "PROG.ncx", true},
      {"*.nc?", "prog.nc", true},
      {"*.nc?", "prog.nc12", false},
      {"*.nc?", "prognc1", false},
      {"*.nc?", "prog.ncp.bak", false},
      {"*.nc?", "a.b.ncx", true},
      {"*.txm", "D_FMDTXT.TXM", true},
      {"*_fmdtxt.txm", "x_fmdtxt.txm", true},
      {"*_fmdtxt.txm", "fmdtxt.txm", false},
      {"ver*.*", "Ver5_22", true},
      {"ver*.*", "xver5", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"abc?", "abc", true},
      {"*.md", "x.md.bak", false},
      {"dg.txt", "DG.TXT", true},
      {"**a", "bba", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  }
}

TEST(Paths, ListSortsMatchesAndSeparatesFilesFromFolders) {
  TempFolder tmp;
  tmp.put("Lib/b.nc1", "");
  tmp.put("Lib/a.ncx", "");
  tmp.put("Lib/c.txt", "");
  tmp.put("Lib/sub.nc2/keep", "");
  using Names = std::vector<std::string>;
  EXPECT_EQ(fs::list(tmp / "lib", "*.nc?"), (Names{"a.ncx", "b.nc1", "sub.nc2"}));
  // The two flags ask for files and for folders, in that order; without them both kinds are
  // listed. "sub.nc2" is a folder despite its ending.
  EXPECT_EQ(fs::list(tmp / "lib", "*.nc?", true, false), (Names{"a.ncx", "b.nc1"}));
  EXPECT_EQ(fs::list(tmp / "lib", "*.*", false, true), (Names{"sub.nc2"}));
  EXPECT_TRUE(fs::list(tmp / "missing", "*.*").empty());
}

TEST(Paths, PlainNamesAndConfinement) {
  struct NameCase {
    std::string name;
    bool plain;
  };
  const NameCase names[] = {
      {"Achse1", true}, {"Steuerung \xE4", true},
      {"", false},      {".", false},
      {"..", false},    {"a/b", false},
      {"a\\b", false},  {"c:", false},
      {"a*", false},    {"a?", false},
      {"a\"", false},   {"a|b", false},
      {"a\tb", false},  {std::string(31, 'x'), true},
  };
  for (const NameCase& c : names) EXPECT_EQ(fs::isPlainName(c.name), c.plain) << c.name;
  // The same 31 characters pass with the default limit and fail with a limit of 30.
  EXPECT_FALSE(fs::isPlainName(std::string(31, 'x'), 30));

  TempFolder tmp;
  tmp.put("ctl/Bilder/Achse.bmp", "");
  EXPECT_EQ(fs::confine(tmp / "ctl", "bilder\\ACHSE.BMP"), tmp / "ctl/Bilder/Achse.bmp");
  EXPECT_EQ(fs::confine(tmp / "ctl", "Bilder\\..\\neu.bmp"), tmp / "ctl/neu.bmp");
  // "a\..\..\x.bmp" goes one folder down and two up, so it ends above ctl. An empty path and "."
  // would name ctl itself and are refused too.
  for (const char* outside : {"..\\x.bmp", "a\\..\\..\\x.bmp", "/etc/passwd", "C:\\x.bmp", "", "."}) {
    EXPECT_EQ(fs::confine(tmp / "ctl", outside), std::nullopt) << outside;
  }
}

TEST(Paths, ErrnoMapsToWindowsCodes) {
  // Several errors share one code, as EACCES, EPERM and EROFS all give 5, so the mapping can't be
  // turned back.
  const std::pair<int, int> cases[] = {
      {0, 0},        {ENOENT, 2},  {ENOTDIR, 3},  {EACCES, 5},   {EPERM, 5},       {EROFS, 5}, {EBUSY, 32},
      {ETXTBSY, 32}, {EEXIST, 80}, {ENOSPC, 112}, {EDQUOT, 112}, {ENOTEMPTY, 145}, {EIO, 31},
  };
  for (const auto& [err, win] : cases) EXPECT_EQ(fs::winErrorFromErrno(err), win) << err;
}
