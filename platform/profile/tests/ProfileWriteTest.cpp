/*
 * Exercises the writing half of the profile functions on files in a temporary folder and compares
 * the resulting bytes, so that line order, spelling, blanks and line ends count as well as values.
 * A typical test puts a file down, calls a write or delete function, checks for the return value 0
 * and reads the bytes back. Further tests make writes fail and expect the old content to remain,
 * and the last one has a Python process parse the result. The profile cache is shared by the whole
 * process, so the fixture clears it before each test.
 */
#include "platform/profile/Profile.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "platform/fs/tests/FailureTools.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace profile = platform::profile;
using suite::testing::readBytes;
using suite::testing::TempFolder;
namespace fs = platform::fs;

namespace {

// The blank line between the sections matters: it shows that a new key goes after the last entry
// of [A] and not after the blank line.
const std::string kTwoSections = "[A]\r\nx=1\r\nY=2\r\nz=3\r\n\r\n[B]\r\nq=1\r\n";

class ProfileWrite : public ::testing::Test {
 protected:
  void SetUp() override { profile::clearCache(); }
  TempFolder tmp_;
};

}  // namespace

TEST_F(ProfileWrite, KeysAndSectionsLandWhereWindowsPutsThem) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  };
  // Section and key names match in any letter case, and the spelling already in the file wins:
  // writing "y" to "a" changes the line Y=2 into Y=neu below [A].
  const Case cases[] = {
      {"in place, file order and key spelling kept", "a", "y", "neu",
       "[A]\r\nx=1\r\nY=neu\r\nz=3\r\n\r\n[B]\r\nq=1\r\n"},
      {"new key at the end of its section", "A", "w", "4",
       "[A]\r\nx=1\r\nY=2\r\nz=3\r\nw=4\r\n\r\n[B]\r\nq=1\r\n"},
      {"new key in the last section", "b", "r", "", "[A]\r\nx=1\r\nY=2\r\nz=3\r\n\r\n[B]\r\nq=1\r\nr=\r\n"},
      {"new section at the end", "C", "k", "v",
       "[A]\r\nx=1\r\nY=2\r\nz=3\r\n\r\n[B]\r\nq=1\r\n[C]\r\nk=v\r\n"},
      {"value written as given", "A", "Aktv", "1 ",
       "[A]\r\nx=1\r\nY=2\r\nz=3\r\nAktv=1 \r\n\r\n[B]\r\nq=1\r\n"},
  };
  for (const Case& c : cases) {
    // The same path is filled anew for each case without clearing the cache, so writeString has to
    // notice that the file changed: the second case expects Y=2 again after the first wrote Y=neu.
    const std::string file = tmp_.put("case.ini", kTwoSections);
    ASSERT_EQ(profile::writeString(file, c.section, c.key, c.value), 0) << c.what;
    EXPECT_EQ(readBytes(file), c.expected) << c.what;
  }
}

TEST_F(ProfileWrite, NewFileIsCreatedWithCrLf) {
  const std::string file = tmp_ / "neu.ini";
  ASSERT_EQ(profile::writeString(file, "Allgemeines", "Sprache", "e_"), 0);
  // Differs from the first write only in letter case, so it must replace e_ by d_ in the existing
  // line instead of adding a second section or key.
  ASSERT_EQ(profile::writeString(file, "allgemeines", "SPRACHE", "d_"), 0);
  ASSERT_EQ(profile::writeString(file, "PosWindows", "Win1NPJ", "0,1,-1,-1,-1,-1,0,0,621,327,1"), 0);
  EXPECT_EQ(readBytes(file),
            "[Allgemeines]\r\nSprache=d_\r\n[PosWindows]\r\nWin1NPJ=0,1,-1,-1,-1,-1,0,0,621,327,1\r\n");
}

TEST_F(ProfileWrite, DeletingKeysAndSections) {
  // The appended [a] counts as a second section named A. It lets the test show that deleteKey
  // leaves it alone when removing Y, while deleteSection removes both sections along with the
  // blank line that followed the first.
  const std::string file = tmp_.put("del.ini", kTwoSections + "[a]\r\nagain=1\r\n");
  ASSERT_EQ(profile::deleteKey(file, "A", "Y"), 0);
  EXPECT_EQ(readBytes(file), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\nq=1\r\n[a]\r\nagain=1\r\n");
  ASSERT_EQ(profile::deleteSection(file, "a"), 0);
  EXPECT_EQ(readBytes(file), "[B]\r\nq=1\r\n") << "every section of that name";
  EXPECT_FALSE(profile::hasSection(file, "A"));

  // Deleting something that is not there counts as success and leaves the bytes as they were.
  ASSERT_EQ(profile::deleteKey(file, "B", "missing"), 0);
  ASSERT_EQ(profile::deleteSection(file, "missing"), 0);
  EXPECT_EQ(readBytes(file), "[B]\r\nq=1\r\n");
  ASSERT_EQ(profile::deleteKey(tmp_ / "none.ini", "B", "q"), 0);
  EXPECT_FALSE(fs::exists(tmp_ / "none.ini")) << "deleting from a missing file creates nothing";
}

TEST_F(ProfileWrite, WriteSectionReplacesTheSectionsLines) {
  const std::string file = tmp_.put("sec.ini", kTwoSections);
  // The old entries x, Y and z vanish, but the header keeps its spelling [A] and the blank line
  // before [B] stays. The next call names an unknown section, which is appended at the end.
  ASSERT_EQ(profile::writeSection(file, "a", {{"n", "1"}, {"m", "2"}}), 0);
  ASSERT_EQ(profile::writeSection(file, "Neu", {{"k", "v"}}), 0);
  EXPECT_EQ(readBytes(file), "[A]\r\nn=1\r\nm=2\r\n\r\n[B]\r\nq=1\r\n[Neu]\r\nk=v\r\n");
}

TEST_F(ProfileWrite, WindowsBytesAndForeignLinesSurviveARewrite) {
  // The input has bare LF line ends, and one write turns all of them into CR LF. The comment, the
  // line without '=' and the '#' line are kept, and the new key goes after the last of them.
  const std::string original = "; Kommentar f\xFCr \x80\n[Ger\xE4t]\nName=M\xFCller\nohne Gleich\n#hash\n";
  const std::string file = tmp_.put("bytes.ini", original);
  const std::string value = "\x80\x8A\x9F \xE4\xF6\xFC\xC4\xD6\xDC\xDF";
  ASSERT_EQ(profile::writeString(file, "GER\xE4T", "Text", value), 0);
  EXPECT_EQ(profile::getString(file, "Ger\xE4t", "text", "leer", 124), value);
  EXPECT_EQ(readBytes(file),
            "; Kommentar f\xFCr \x80\r\n[Ger\xE4t]\r\nName=M\xFCller\r\nohne Gleich\r\n"
            "#hash\r\nText=" +
                value + "\r\n");
}

TEST_F(ProfileWrite, FailedWriteReportsAndKeepsTheOldFile) {
  const std::string file = tmp_.put("ctl/pj.ini", kTwoSections);
  // Fills the cache before the failures, so that the last read of this file can show that no
  // failed write left its new value there.
  ASSERT_EQ(profile::getString(file, "A", "x", "leer", 124), "1");

  fs::setReadOnly(file, true);
  EXPECT_EQ(profile::writeString(file, "A", "x", "2"), fs::kAccessDenied);
  EXPECT_EQ(profile::deleteSection(file, "A"), fs::kAccessDenied);
  fs::setReadOnly(file, false);
  {
    // The limit is smaller than the file to be written, so the write itself fails. It is confined
    // to this block so that later steps can write again.
    FileSizeLimit limit(8);
    EXPECT_EQ(profile::writeString(file, "A", "x", "2"), fs::kDiskFull);
  }
  ::chmod((tmp_ / "ctl").c_str(), 0555);
  // Runs as an unprivileged user because root ignores the folder's permission bits and would
  // succeed.
  EXPECT_EQ(runAsNobody([&] { return profile::writeString(file, "A", "x", "2"); }), fs::kAccessDenied);
  ::chmod((tmp_ / "ctl").c_str(), 0755);

  EXPECT_EQ(readBytes(file), kTwoSections);
  EXPECT_EQ(profile::getString(file, "A", "x", "leer", 124), "1") << "the cache keeps the file's content";

  // An empty file used as a folder and a missing folder give the same error, so writeString
  // creates files but no parent folders.
  tmp_.put("plain", "");
  EXPECT_EQ(profile::writeString(tmp_ / "plain/x.ini", "A", "x", "1"), fs::kPathNotFound);
  EXPECT_EQ(profile::writeString(tmp_ / "missing/x.ini", "A", "x", "1"), fs::kPathNotFound);
  EXPECT_EQ(profile::writeString(tmp_ / "ctl", "A", "x", "1"), fs::kAccessDenied) << "a folder";
}

// An independent reader: python3's configparser must see what we wrote.
TEST_F(ProfileWrite, ConfigparserReadsOurFile) {
  if (std::string(SUITE_PYTHON3).empty()) GTEST_SKIP() << "python3 not found";
  const std::string file = tmp_.put("check.ini", "[Projekt]\nProjektname=alt\n");
  // The lower-case section name must land in the existing [Projekt]. configparser tells section
  // names apart by letter case, so a second section would show up in the output.
  ASSERT_EQ(profile::writeString(file, "projekt", "PROJEKTNAME",
                                 "Anlage S\xFC"
                                 "d"),
            0);
  ASSERT_EQ(profile::writeString(file, "Projekt", "VersionsNr.COM-SW PC", "5a22m01n01d01x01k01v01"), 0);
  ASSERT_EQ(profile::writeString(file, "Steuerung1", "AdressListe", "1 2 3"), 0);
  ASSERT_EQ(profile::writeString(file, "Steuerung1", "Preis", "\x80 5=6"), 0);
  ASSERT_EQ(profile::writeString(file, "Steuerung2", "NC-Prog. Achse x", "xk4 1"), 0);

  // Interpolation is off so that '%' stays literal, and optionxform = str stops configparser from
  // lower-casing the keys. The file is decoded as cp1252 and printed as UTF-8, so byte 0x80 comes
  // back as the euro sign in the expected text.
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='cp1252')\n"
      "for s in c.sections():\n"
      "    for k, v in c.items(s):\n"
      "        sys.stdout.buffer.write(('%s|%s|%s\\n' % (s, k, v)).encode('utf-8'))\n";
  const std::string scriptFile = tmp_.put("check.py", script);
  const std::string command = std::string(SUITE_PYTHON3) + " " + scriptFile + " " + file;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  // Longer lines arrive in pieces of at most 255 characters, and appending joins them again.
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) output += buf;
  // A script that failed gives a non-zero status here, which tells a Python error apart from wrong
  // file content.
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(output,
            "Projekt|Projektname|Anlage S\u00FCd\n"
            "Projekt|VersionsNr.COM-SW PC|5a22m01n01d01x01k01v01\n"
            "Steuerung1|AdressListe|1 2 3\n"
            "Steuerung1|Preis|\u20AC 5=6\n"
            "Steuerung2|NC-Prog. Achse x|xk4 1\n");
}
