// Whole conversions of the fixture project's controllers, their failures and
// the restore of the controller folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/tests/BrixelTestSupport.h"
#include "masks/core/CFensterliste.h"
#include "platform/fs/Fs.h"
#include "platform/fs/tests/KilledSet.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "records/CParamDefTabelle.h"

namespace brixel::testing {
namespace {

namespace U = UpdateResult;

// Runs CFirmwareUpdate on a private copy of the fixture data. The controllers are "Alt" (0) at
// version 4, "Presse" (1) at 5_22 with generation 8, and "Sieben" (2) with generation 7.
class FirmwareUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    konfig.SetProjectFile(f.projectFile());
    ASSERT_EQ(konfig.Read(), 0);
  }
  int convert(int controller, const std::string& version) {
    // An EXPECT and not an ASSERT, because an ASSERT can only be used in a function that returns
    // void.
    EXPECT_TRUE(konfig.SelectController(controller));
    CFirmwareUpdate update(konfig, f.prog(), "e_", ui);
    return update.UpdateFirmware(version);
  }
  std::string folder(const char* name) const { return f.project() + name + "/"; }
  std::string value(const std::string& path, int number) const {
    CParamDefTabelle t;
    EXPECT_EQ(t.Load(path), 0) << path;
    const ParamDefEintrag* r = t.Find(number);
    return r ? GetParamDefValueText(r) : "(none)";
  }
  // A finished conversion must leave none of its working folders beside the controllers, whether
  // copy, new state or backup.
  void expectNoWorkFolders() const {
    for (const char* name : {"tempori", "tempneu", "Original"})
      EXPECT_FALSE(platform::fs::exists(f.project() + name)) << name;
  }
  // The line end is part of the search, so a line with more text after the expected words does not
  // count. The start is not tied down. Only the report of "Presse" is read.
  bool reportContains(const std::string& line) const {
    const std::string report = suite::testing::readBytes(f.project() + "Presse/convert.txt");
    return report.find(line + "\r\n") != std::string::npos;
  }

  ScriptedUi ui;
  FixtureFolders f;
  CProjKonfig konfig;
};

// The main path from end to end: values, report, files taken along and replaced, window files,
// project file and the messages at the close.
TEST_F(FirmwareUpdateTest, ANewerVersionTakesTheValuesAlong) {
  // Taken before the conversion, so that the expected project file can be derived from it below.
  const std::string projectBefore = suite::testing::readBytes(f.projectFile());
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  const std::string presse = folder("Presse");
  // The report, CR LF throughout, with the changes of "xk4.md" only.
  const std::string report = suite::testing::readBytes(presse + "convert.txt");
  // rfind with position 0 looks only at the beginning, so this tests that the report starts with
  // the text.
  EXPECT_EQ(report.rfind("<16008:5_30>\r\n\r\n<16010>\r\n<16016>\r\n<16015>\r\n<16017>\r\n", 0), 0u);
  EXPECT_EQ(report.find('\n'), report.find("\r\n") + 1);
  EXPECT_TRUE(reportContains("<16027>Para No.   2 \"Stroke\" <16025>250<16026>200"));
  EXPECT_TRUE(reportContains("<16047:  1 \"Station name\" |Presse links|Presse l>"));
  EXPECT_TRUE(reportContains("<16023>Para No.   5 \"Old option\" "));
  EXPECT_TRUE(reportContains("<16028>Para No.   6 \"New option\" "));
  EXPECT_TRUE(reportContains("<16046:  7 \"Mode\" >"));
  EXPECT_EQ(report.find("1k4.md"), std::string::npos);  // identical files leave no block
  // A changed file is named where it is after the conversion.
  EXPECT_TRUE(reportContains("<16032>" + presse + "xk4.md"));
  // The values are carried over in the working folder, but its name must not reach the reader, for
  // whom that folder no longer exists.
  EXPECT_EQ(report.find(kNewWorkFolder), std::string::npos);
  // The old 5.123 is rounded to the single decimal the new definition allows.
  EXPECT_EQ(value(presse + "xk4.md", 3), "5.1");
  EXPECT_EQ(value(presse + "xk4.md", 4), "5");
  // The user's files came along, the new version's files replaced the old ones.
  EXPECT_EQ(suite::testing::readBytes(presse + "xk4.ncp"), "N10 G01 X100\r\n");
  EXPECT_EQ(platform::profile::getString(presse + "version.txt", "Version", "PC", ""), "9");
  EXPECT_FALSE(platform::fs::exists(presse + "xk4.cod"));
  EXPECT_EQ(suite::testing::readBytes(presse + "rpwin_muster.ini"),
            suite::testing::readBytes(f.prog() + "KVX40/ver5_30/rpwin_muster.ini"));
  // The window files are read back through the normal loader, which proves more than that they
  // exist.
  for (const char* file : {"xk4_standard.bin", "1k4_standard.bin"}) {
    masks::CFensterliste back(2, presse, nullptr, nullptr);
    EXPECT_EQ(back.ReadBinaryFiles(presse + file, "", ""), 0) << file;
  }
  // Only the two version keys of the controller differ in the project file.
  std::string expected = projectBefore;
  // Searching from this section on keeps the replacements away from the same keys of other
  // controllers. The lengths 20 and 14 cover the old key and value: "5_22a" gives way to "5_30".
  const auto section = expected.find("[Steuerung2]");
  expected.replace(expected.find("SW-VersionsNr.=5_22a", section), 20, "SW-VersionsNr.=5_30");
  expected.replace(expected.find("Hauptvers=5_22", section), 14, "Hauptvers=5_30");
  // Comparing all bytes shows that order, line ends and unrelated keys of the project file survive
  // the write.
  EXPECT_EQ(suite::testing::readBytes(f.projectFile()), expected);
  EXPECT_EQ(konfig.GetHauptversion(), "5_30");
  expectNoWorkFolders();
  // The offer to show the report, then the viewer.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].find("<16009:" + presse + "convert.txt>"), std::string::npos);
  EXPECT_EQ(ui.reportsShown, (std::vector<std::string>{presse + "convert.txt"}));
  // The wait cursor is switched on once and off once, so it does not stay behind after the run.
  EXPECT_EQ(ui.waitCursor, (std::vector<bool>{true, false}));
}

// In the first run the user declines, so the viewer is not called. The second uses the default
// Yes, but the viewer cannot start and a message says so.
TEST_F(FirmwareUpdateTest, ReportOfferDeclinedOrWithoutViewer) {
  ui.answers = {project::model::kAnswerNo};
  ASSERT_EQ(convert(1, "5_30"), 0);
  EXPECT_TRUE(ui.reportsShown.empty());
  ui.viewerStarts = false;
  ui.shown.clear();
  // The target is older than the current 5_30. UpdateFirmware accepts that; offering only newer
  // versions is left to the conversion command.
  ASSERT_EQ(convert(1, "5_22"), 0);
  EXPECT_EQ(ui.shown.back(), "No Notepad.exe found");
}

// Going from generation 7 to 8 must set both archive keys in pj.ini to 1; the next test is the
// counterpart, where they stay untouched.
TEST_F(FirmwareUpdateTest, Generation7To8SetsTheArchiveKeys) {
  ASSERT_EQ(convert(2, "5_22"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  const std::string pj = folder("Sieben") + "pj.ini";
  // Python's configparser serves as an independent reader, so a mistake shared by the profile
  // writer and reader cannot hide. Setting optionxform to str keeps the case of the keys, which
  // the parser would otherwise fold to lower case.
  const std::string script =
      "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
      "c.read(sys.argv[1]); print(c['Archivierung']['NC-Quelle'] + c['Archivierung']['Aktiv'])\" '" +
      pj + "'";
  FILE* p = popen(script.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char out[16] = {};
  ASSERT_NE(std::fgets(out, sizeof out, p), nullptr);
  pclose(p);
  // The two values are printed without a gap, so "11" means 1 for each key.
  EXPECT_STREQ(out, "11\n");
  EXPECT_EQ(value(folder("Sieben") + "xk4.md", 2), "120");
}

TEST_F(FirmwareUpdateTest, Generation8To9LeavesTheArchiveKeys) {
  // Read before the run, so that the comparison covers every byte of the file and not just the two
  // keys.
  const std::string pj = suite::testing::readBytes(folder("Presse") + "pj.ini");
  ASSERT_EQ(convert(1, "5_30"), 0);
  EXPECT_EQ(suite::testing::readBytes(folder("Presse") + "pj.ini"), pj);
}

// A generation 7 target needs its machine-data windows under "md_" names, so the plain names must
// be gone afterwards.
TEST_F(FirmwareUpdateTest, ToGeneration7TheMachineDataWindowsAreRenamed) {
  ASSERT_EQ(convert(1, "5_07"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  const std::string presse = folder("Presse");
  EXPECT_TRUE(platform::fs::exists(presse + "md_standard.bin"));
  EXPECT_FALSE(platform::fs::exists(presse + "standard.bin"));
  EXPECT_FALSE(platform::fs::exists(presse + "e_fmdtxt.txm"));
  EXPECT_TRUE(platform::fs::exists(presse + "md_fenster.def"));
  // The template must come from the conversion store, not from the folder of the installed
  // version, because this generation is below kArchiveGeneration.
  EXPECT_EQ(suite::testing::readBytes(presse + "rpwin_muster.ini"),
            suite::testing::readBytes(f.prog() + "Convert/KVX40/rpwin_muster.ini"));
}

// Checks that a whole conversion applies the rules and that the adjusted values reach the finished
// folder: 3 in parameter 205 becomes 3 + 12 = 15.
TEST_F(FirmwareUpdateTest, Version4To5AppliesTheRules) {
  ASSERT_EQ(convert(0, "5_22"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  const std::string alt = folder("Alt");
  EXPECT_EQ(value(alt + "xk4.md", 205), "15");
  EXPECT_EQ(value(alt + "xk4.md", 206), "0");
  EXPECT_EQ(value(alt + "xk4.md", 225), "13");
  EXPECT_EQ(value(alt + "xk4.md", 430), "7.5");
  EXPECT_EQ(value(alt + "1k4.md", 69), "1");
  // The full version text is taken from the installed version and may say more than its folder
  // name: "5_22a" for "5_22".
  EXPECT_EQ(konfig.GetSWVersion(), "5_22a");
}

// Failures before the controller folder is emptied leave it as it was;
// later ones restore it from the backup.
TEST_F(FirmwareUpdateTest, FailuresLeaveTheControllerFolderAsItWas) {
  // prepare damages a fresh fixture in one respect; code is the result UpdateFirmware must then
  // return.
  struct Case {
    const char* name;
    std::function<void(FixtureFolders&)> prepare;
    std::string version;
    int code;
  };
  const std::string ver = "KVX40/ver5_30/";
  const Case cases[] = {
      {"no version.txt",
       [](FixtureFolders& x) { platform::fs::removeFile(x.project() + "Presse/version.txt"); }, "5_30",
       U::kNoGeneration},
      {"no Vers",
       [&](FixtureFolders& x) {
         // Only "Vers" is removed; the version folder itself is intact.
         platform::profile::deleteKey(x.prog() + ver + "version.txt", "Version", "Vers");
       },
       "5_30", U::kNoVersionOrNotDeleted},
      {"old text file", [](FixtureFolders& x) { platform::fs::removeFile(x.project() + "Presse/e_xk4.txm"); },
       "5_30", U::kCarryOverFailed},
      {"new text file", [&](FixtureFolders& x) { platform::fs::removeFile(x.prog() + ver + "e_xk4.txm"); },
       "5_30", U::kCarryOverFailed},
      {"no such version", [](FixtureFolders&) {}, "5_99", U::kVersionNotCopied},
      {"version names a path", [](FixtureFolders&) {}, "5_30/../../x", U::kBadVersionFolder},
      {"copy pattern with a path",
       [&](FixtureFolders& x) {
         // The first pattern is harmless, but the second leads out of the folder, and one such
         // entry fails the whole list.
         platform::profile::writeString(x.prog() + ver + "version.txt", "FirmwareAendern", "Datei_kopieren",
                                        "*.ncp|../*.*");
       },
       "5_30", U::kCopyListFailed},
      {"delete pattern with a path",
       [&](FixtureFolders& x) {
         // Backslashes count as path separators here too, although the disk uses forward slashes.
         platform::profile::writeString(x.prog() + ver + "version.txt", "FirmwareAendern", "Datei_loeschen",
                                        "..\\Presse\\*.*");
       },
       "5_30", U::kNoVersionOrNotDeleted},
      {"carry-over entry with a path",
       [&](FixtureFolders& x) {
         // An absolute path is refused in the same way as one with "..".
         platform::profile::writeString(x.prog() + ver + "version.txt", "FirmwareAendern",
                                        "Werte_uebernehmen", "*.md|/etc/passwd");
       },
       "5_30", U::kCarryOverFailed},
      {"broken template after the replacement",
       [&](FixtureFolders& x) {
         // The key is missing from the new version's template, so the conversion fails late, when
         // the window files are built.
         platform::profile::deleteKey(x.prog() + ver + "rpwin_muster.ini", "Gruppe", "gEdt");
       },
       "5_30", U::kWindowFilesFailed},
  };
  for (const Case& c : cases) {
    // Every case gets its own fixture and configuration, so the damage of one does not reach the
    // next.
    FixtureFolders x;
    CProjKonfig k;
    k.SetProjectFile(x.projectFile());
    ASSERT_EQ(k.Read(), 0);
    ASSERT_TRUE(k.SelectController(1));
    c.prepare(x);
    // The snapshot follows the damage, so it is the state the user had when the conversion began.
    const auto before = TreeContents(x.project());
    ui.shown.clear();
    CFirmwareUpdate update(k, x.prog(), "e_", ui);
    EXPECT_EQ(update.UpdateFirmware(c.version), c.code) << c.name;
    EXPECT_EQ(TreeContents(x.project()), before) << c.name;
    ASSERT_FALSE(ui.shown.empty()) << c.name;
    std::string summary = "<16011>UpdateFirmware() " + std::to_string(c.code);
    // A failure in the window files adds the rebuild's own result code after a colon.
    if (c.code == U::kWindowFilesFailed) summary += " : -2";
    EXPECT_EQ(ui.shown.back(), summary + "<16012>") << c.name;
    // The configuration in memory must keep the old version as well, or it would disagree with the
    // project file.
    EXPECT_EQ(k.GetHauptversion(), "5_22") << c.name;
  }
}

// A lone separator is a list with no entries, which is valid. The user's program xk4.ncp is then
// not taken along, and fw.cod from the new version is not deleted.
TEST_F(FirmwareUpdateTest, AnEmptyCopyListCopiesNothingAndAnEmptyDeleteListDeletesNothing) {
  const std::string ver = f.prog() + "KVX40/ver5_30/";
  platform::profile::writeString(ver + "version.txt", "FirmwareAendern", "Datei_kopieren", "|");
  platform::profile::writeString(ver + "version.txt", "FirmwareAendern", "Datei_loeschen", "|");
  // Placed in the version folder before the run, to give the delete step a file it could remove.
  suite::testing::writeBytes(ver + "fw.cod", "code");
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  EXPECT_FALSE(platform::fs::exists(folder("Presse") + "xk4.ncp"));
  EXPECT_TRUE(platform::fs::exists(folder("Presse") + "fw.cod"));
}

// A change that fails, from the report to the project file, leaves the
// controller folder as it was: before the converted copy takes its name
// nothing touched it, after that the old folder takes its name back.
TEST_F(FirmwareUpdateTest, AFailedChangeLeavesTheControllerFolderAsItWas) {
  // fails picks the file operation to break by its kind and path. An empty fileError means that no
  // file-error message is checked for that case.
  const struct {
    const char* name;
    std::function<bool(std::string_view op, std::string_view path)> fails;
    int code;
    std::string fileError;  // the path the file-error message names
  } cases[] = {
      {"report not written",
       [](std::string_view op, std::string_view path) {
         return op == "write" && path.ends_with("tempneu/convert.txt");
       },
       U::kReportNotWritten, "tempneu/convert.txt"},
      {"converted folder not swapped in",
       [](std::string_view op, std::string_view) { return op == "exchange"; }, U::kControllerNotCopied,
       "Presse"},
      {"project file not written",
       [](std::string_view op, std::string_view path) { return op == "write" && path.ends_with("Demo._pr"); },
       U::kProjectNotWritten, ""},
  };
  for (const auto& c : cases) {
    FixtureFolders x;
    CProjKonfig k;
    k.SetProjectFile(x.projectFile());
    ASSERT_EQ(k.Read(), 0);
    ASSERT_TRUE(k.SelectController(1));
    // TreeContents does not compare modes, so one read-only file is set up here to show that
    // attributes survive as well.
    platform::fs::setReadOnly(x.project() + "Presse/xk4.ncp", true);
    const auto before = TreeContents(x.project());
    ui.shown.clear();
    // The hook is asked about each change; 0 lets it happen and an error code makes it fail with
    // that error.
    platform::fs::setChangeHook([&](std::string_view op, std::string_view path) {
      return c.fails(op, path) ? int(platform::fs::kAccessDenied) : 0;
    });
    EXPECT_EQ(CFirmwareUpdate(k, x.prog(), "e_", ui).UpdateFirmware("5_30"), c.code) << c.name;
    // The hook goes first, so that the checks and the removal of the temporary folder work on an
    // undisturbed file system.
    platform::fs::setChangeHook({});
    EXPECT_EQ(TreeContents(x.project()), before) << c.name;
    EXPECT_TRUE(platform::fs::isReadOnly(x.project() + "Presse/xk4.ncp")) << c.name;
    // "tempalt" is checked here as well, as another name the old folder could be left under.
    for (const char* work : {"tempori", "tempneu", "Original", "tempalt"})
      EXPECT_FALSE(platform::fs::exists(x.project() + work)) << c.name << " " << work;
    ASSERT_FALSE(ui.shown.empty()) << c.name;
    EXPECT_EQ(ui.shown.back(), "<16011>UpdateFirmware() " + std::to_string(c.code) + "<16012>") << c.name;
    if (!c.fileError.empty()) {
      // The file-error message comes before the closing summary, so it is the last but one. The 5
      // in it is the access-denied code returned by the hook.
      ASSERT_GE(ui.shown.size(), 2u) << c.name;
      EXPECT_NE(ui.shown[ui.shown.size() - 2].find("<18015>5<18020>\n\n" + x.project() + c.fileError),
                std::string::npos)
          << c.name << ": " << ui.shown[ui.shown.size() - 2];
    }
    EXPECT_EQ(k.GetHauptversion(), "5_22") << c.name;
  }
}

// When the old folder cannot take its name back, everything stays, and the
// next run (or tarvos32 opening the project) brings it back, never wipes it.
TEST_F(FirmwareUpdateTest, AnOldFolderThatCannotComeBackIsKeptForTheNextRun) {
  // The first exchange puts the converted folder in place and is allowed. The project file then
  // fails to be written, and the second exchange, which would bring the old folder back, fails
  // too.
  int exchanges = 0;
  platform::fs::setChangeHook([&](std::string_view op, std::string_view path) {
    if (op == "write" && path.ends_with("Demo._pr")) return int(platform::fs::kAccessDenied);
    if (op == "exchange" && ++exchanges > 1) return int(platform::fs::kAccessDenied);
    return 0;
  });
  EXPECT_EQ(convert(1, "5_30"), U::kProjectNotWritten);
  platform::fs::setChangeHook({});
  // The summary names the folder that now holds the old state, so the user knows where to find it.
  EXPECT_EQ(ui.shown.back(), "<16011>UpdateFirmware() -9<16012>\n\n<16050:" + f.project() + "Original>");
  // The user's program is still in the kept folder, so nothing was lost although the restore
  // failed.
  EXPECT_EQ(suite::testing::readBytes(f.project() + "Original/xk4.ncp"), "N10 G01 X100\r\n");
  ui.shown.clear();
  // With the hook gone the next run first restores the old folder, says so with its first message,
  // and then converts as usual.
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  EXPECT_EQ(ui.shown.front(), "<16052:" + f.project() + "Presse>");
  EXPECT_EQ(suite::testing::readBytes(folder("Presse") + "xk4.ncp"), "N10 G01 X100\r\n");
  EXPECT_EQ(konfig.GetHauptversion(), "5_30");
  expectNoWorkFolders();
}

// A save of program, definitions and texts that a crash cut short once its
// journal was whole (the program already renamed) is completed before the
// folder is copied: the converted controller holds the whole save.
TEST_F(FirmwareUpdateTest, ASaveCutShortIsCompletedBeforeTheFolderIsCopied) {
  const std::string presse = folder("Presse");
  // Both texts have 14 characters, so the edit leaves the length of the file and the position of
  // everything after it unchanged.
  const auto edited = [&presse](const char* name) {
    std::string bytes = suite::testing::readBytes(presse + name);
    bytes.replace(bytes.find("Start position"), 14, "Begin position");
    return std::pair<std::string, std::string>(name, bytes);
  };
  // The three files belong together: a mixture of old and new ones would give a program whose
  // definitions or texts do not match.
  const std::vector<std::pair<std::string, std::string>> save = {
      {"1k4.ncp", "N10 G01 X300\r\n"}, edited("1k4.fhr"), edited("e_1k4.txf")};
  std::vector<suite::testing::SetFile> files;
  for (const auto& [name, bytes] : save) files.push_back({presse + name, bytes});
  // The save is cut off at the renaming of 1k4.fhr. The program already has its new content then,
  // while definitions and texts still have the old one.
  ASSERT_TRUE(suite::testing::killSetAt("rename 1k4.fhr", files));
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  for (const auto& [name, bytes] : save) EXPECT_EQ(suite::testing::readBytes(presse + name), bytes) << name;
  // No name may begin with a dot: hidden working files of the interrupted save must not end up in
  // the converted folder.
  for (const auto& entry : std::filesystem::directory_iterator(presse))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// Only the R-parameter window template matched the copy list: the new
// version's template is the one that counts, and nothing else was asked for.
TEST_F(FirmwareUpdateTest, ACopyListOfOnlyTheWindowTemplateIsNoFailure) {
  // The second list shows that the template is recognised whatever its case and also through a
  // wildcard. The third matches no file at all, which remains a failure.
  const struct {
    const char* list;
    int code;
  } cases[] = {{"rpwin_muster.ini", U::kOk},
               {"RPWIN_MUSTER.INI|rpwin*.ini", U::kOk},
               {"nothing.xyz", U::kCopyListFailed}};
  for (const auto& c : cases) {
    FixtureFolders x;
    CProjKonfig k;
    k.SetProjectFile(x.projectFile());
    ASSERT_EQ(k.Read(), 0);
    ASSERT_TRUE(k.SelectController(1));
    const std::string ver = x.prog() + "KVX40/ver5_30/";
    platform::profile::writeString(ver + "version.txt", "FirmwareAendern", "Datei_kopieren", c.list);
    EXPECT_EQ(CFirmwareUpdate(k, x.prog(), "e_", ui).UpdateFirmware("5_30"), c.code) << c.list;
    if (c.code == U::kOk) {
      // Although the list names the user's template, the one from the new version must be in place
      // afterwards.
      EXPECT_EQ(suite::testing::readBytes(x.project() + "Presse/rpwin_muster.ini"),
                suite::testing::readBytes(ver + "rpwin_muster.ini"))
          << c.list;
    }
  }
}

// The report is for the desktop's text viewer: UTF-8, whatever the code
// page of the texts it is made of.
TEST_F(FirmwareUpdateTest, TheReportIsWrittenInUtf8) {
  const std::string texts = folder("Presse") + "e_xk4.txm";
  std::string bytes = suite::testing::readBytes(texts);
  // E4 is the a-umlaut in Windows-1252, the code page of the text file; in UTF-8 the same letter
  // is the two bytes C3 A4.
  bytes.replace(bytes.find("Stroke"), 6, "Hubl\xE4nge");
  suite::testing::writeBytes(texts, bytes);
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  const std::string report = suite::testing::readBytes(folder("Presse") + "convert.txt");
  EXPECT_NE(report.find("\"Hubl\xC3\xA4nge\""), std::string::npos) << report;
  // A single E4 left over would mean that part of the report was written unconverted.
  EXPECT_EQ(report.find("\xE4"), std::string::npos);
}

TEST_F(FirmwareUpdateTest, FoldersOfTheWorkNamesThatAreNotOursStay) {
  // The folder has the name of a working folder but not the marker file, so it counts as the
  // user's own. The run stops with a message naming it, before a backup is made.
  suite::testing::writeBytes(f.project() + "tempneu/notes.txt", "mine");
  EXPECT_EQ(convert(1, "5_30"), U::kNewWorkNotCreated);
  EXPECT_EQ(suite::testing::readBytes(f.project() + "tempneu/notes.txt"), "mine");
  EXPECT_EQ(ui.shown.front(), "<16049:" + f.project() + "tempneu>");
  EXPECT_FALSE(platform::fs::exists(f.project() + "Original"));
  // Leftovers of an earlier run carry the marker and are cleared.
  platform::fs::removeTree(f.project() + "tempneu");
  // The marker alone makes the folder a leftover; the stale file in it shows that the whole folder
  // is cleared and not just the marker.
  suite::testing::writeBytes(f.project() + "tempori/.conversion-work", "");
  suite::testing::writeBytes(f.project() + "tempori/stale.md", "stale");
  EXPECT_EQ(convert(1, "5_30"), 0);
  expectNoWorkFolders();
}

// Only values are carried over: each definition file keeps the texts the
// new version brought, the controller texts with their padding included,
// whatever the language of the run.
TEST_F(FirmwareUpdateTest, TheNewDefinitionFilesKeepTheirOwnTexts) {
  // The shipped file in the program folder is the yardstick: after the conversion the texts of
  // each record must equal it, even though the values came from the old file.
  ASSERT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  for (const char* file : {"xk4.md", "1k4.md"}) {
    CParamDefTabelle got;
    CParamDefTabelle shipped;
    ASSERT_EQ(got.Load(folder("Presse") + file), 0) << file;
    ASSERT_EQ(shipped.Load(f.prog() + "KVX40/ver5_30/" + file), 0) << file;
    // Without any keys the loop below would compare nothing and the test would pass without a
    // check.
    ASSERT_FALSE(shipped.GetKeyList().empty()) << file;
    for (const std::uint16_t key : shipped.GetKeyList()) {
      const ParamDefEintrag* a = got.Find(key);
      const ParamDefEintrag* b = shipped.Find(key);
      ASSERT_NE(a, nullptr) << file << " " << key;
      // The comparison is exact, so trimmed padding at the end of a controller text counts as a
      // difference.
      EXPECT_STREQ(a->controllerText, b->controllerText) << file << " " << key;
      EXPECT_STREQ(a->text, b->text) << file << " " << key;
      EXPECT_STREQ(a->shortText, b->shortText) << file << " " << key;
    }
  }
}

// A controller folder without write access converts; the converted folder
// takes that mode and keeps no mark of the work.
TEST_F(FirmwareUpdateTest, AReadOnlyControllerFolderConvertsWithoutALeftMark) {
  const std::string presse = folder("Presse");
  // 0555 allows reading and entering the folder but not creating, renaming or deleting files in
  // it.
  ASSERT_EQ(::chmod(presse.c_str(), 0555), 0);
  {
    // Root would ignore the mode and prove nothing. The block ends the restriction right after the
    // conversion, so the checks run with the usual rights.
    const AsAnyUser user;
    EXPECT_EQ(convert(1, "5_30"), 0) << (ui.shown.empty() ? "" : ui.shown.back());
  }
  struct stat st {};
  ASSERT_EQ(::stat(presse.c_str(), &st), 0);
  // The mask removes the file type from st_mode and leaves the permission bits to compare with the
  // mode set above.
  EXPECT_EQ(st.st_mode & 07777, 0555u);
  EXPECT_FALSE(platform::fs::exists(presse + kWorkMarker));
  EXPECT_EQ(platform::profile::getString(presse + "version.txt", "Version", "PC", ""), "9");
  expectNoWorkFolders();
  ::chmod(presse.c_str(), 0755);
}

// The project file names the folder in Windows-1252, the disk in UTF-8:
// the conversion finds, replaces and (after a failure) puts back that
// folder, and the report names it readably.
TEST_F(FirmwareUpdateTest, AControllerFolderWithAnUmlaut) {
  // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  const std::string disk =
      "Presse S\xC3\xBC"
      "d";
  // The generation shows which folder stands under the name at the end: 9 for the converted one, 8
  // for the old one put back.
  const struct {
    const char* name;
    bool projectWritable;
    int code;
    const char* generation;
  } cases[] = {{"converted", true, U::kOk, "9"},
               {"project file not written", false, U::kProjectNotWritten, "8"}};
  for (const auto& c : cases) {
    FixtureFolders x;
    // The folder is renamed on disk with the UTF-8 bytes C3 BC, while the project file below gets
    // the single byte FC for the same letter.
    std::filesystem::rename(x.project() + "Presse", x.project() + disk);
    platform::profile::writeString(x.projectFile(), "Steuerung2", "Name Inhaltsverzeichnis",
                                   "Presse S\xFC"
                                   "d");
    CProjKonfig k;
    k.SetProjectFile(x.projectFile());
    ASSERT_EQ(k.Read(), 0);
    ASSERT_TRUE(k.SelectController(1));
    ui.shown.clear();
    platform::fs::setChangeHook([&](std::string_view op, std::string_view path) {
      // Only the case with projectWritable false refuses the write of the project file; the hook
      // lets every other change through.
      const bool fails = !c.projectWritable && op == "write" && path.ends_with("Demo._pr");
      return fails ? int(platform::fs::kAccessDenied) : 0;
    });
    EXPECT_EQ(CFirmwareUpdate(k, x.prog(), "e_", ui).UpdateFirmware("5_30"), c.code)
        << c.name << ": " << (ui.shown.empty() ? "" : ui.shown.back());
    platform::fs::setChangeHook({});
    EXPECT_EQ(platform::profile::getString(x.project() + disk + "/version.txt", "Version", "PC", ""),
              c.generation)
        << c.name;
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(x.project()))
      entries.push_back(e.path().filename());
    std::sort(entries.begin(), entries.end());
    // The exact list shows that no working folder is left and that no second folder appeared under
    // the Windows-1252 spelling.
    EXPECT_EQ(entries, (std::vector<std::string>{"Alt", "Demo._pr", disk, "Sieben"})) << c.name;
    // The restored folder is the old one, so there is no new report to look at.
    if (c.code != U::kOk) continue;
    const std::string report = suite::testing::readBytes(x.project() + disk + "/convert.txt");
    // The report names the folder in UTF-8, as it is on disk; the message checked next uses the
    // Windows-1252 byte, the encoding of the program's own texts.
    EXPECT_NE(report.find("\r\n<16032>" + x.project() + disk + "/xk4.md\r\n"), std::string::npos) << report;
    EXPECT_NE(ui.shown.back().find("<16009:" + x.project() +
                                   "Presse S\xFC"
                                   "d/convert.txt>"),
              std::string::npos)
        << ui.shown.back();
  }
}

}  // namespace
}  // namespace brixel::testing
