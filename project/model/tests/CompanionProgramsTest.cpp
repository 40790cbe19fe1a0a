/*
 * Checks the arguments made for companion programs, the code read from a result text and the check
 * done before a controller in a synchronous group is initialised. For the last one each case
 * writes a small project with its controller folders, reads it into a fresh CProjKonfig and
 * selects the controller in question.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "platform/profile/Profile.h"
#include "project/model/CompanionPrograms.h"
#include "project/model/ProjKonfig.h"
#include "project/model/tests/TestSupport.h"

namespace project::model {
namespace {

using test::TempDir;
using test::writeCrLf;

TEST(CompanionPrograms, ArgumentsCarryPathsUnchanged) {
  struct Case {
    const char* path;
    int controller;
    const char* language;
  } cases[] = {{"/home/a/Demo._pr", 0, "d_"},
               {"/home/a b/My \"best\" project._pr", 12, "e_"},
               {"/tmp/-x._pr", 127, "d_"}};
  for (const auto& c : cases) {
    // Each argument is an element of its own and carries the path without quoting, so blanks and
    // quotation marks stay part of "/p:". The language is cut to its first letter: "d_" gives
    // "/s:d".
    const auto args =
        CompanionArguments(c.path, c.controller, c.language, {kFirmwareOption, HandleOption(0xbeef)});
    const std::vector<std::string> expected = {std::string("/p:") + c.path,
                                               "/n:" + std::to_string(c.controller),
                                               std::string("/s:") + c.language[0], "/f:f", "/h:beef"};
    EXPECT_EQ(args, expected) << c.path;
  }
  // Handles are written as unsigned hexadecimal, so a value with its top bit set gets no minus
  // sign.
  EXPECT_EQ(HandleOption(0x80000001u), "/h:80000001");
}

TEST(CompanionPrograms, ResultIsTheLeadingNumber) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"0abc", 0}, {"-6", -6},
                                               {"1", 1}, {"x1", 0},   {"", 0}};
  // A text that does not begin with a number counts as 0.
  for (const auto& [text, code] : cases) EXPECT_EQ(ConversionResultCode(text), code) << text;
}

class SyncRunCheck : public ::testing::Test {
 protected:
  // Controllers as (folder, address, [Gleichlauf] Aktiv or "" for none).
  void make(const std::vector<std::tuple<std::string, int, std::string>>& ctls, const std::string& group) {
    std::string text =
        "[Projekt]\nProjektname=G\nVersionsNr.COM-SW PC=5_22m03n03d01x01k01v05\nSteuerungsanzahl=" +
        std::to_string(ctls.size()) + "\n" + group;
    for (std::size_t i = 0; i < ctls.size(); ++i) {
      const auto& [folder, address, aktiv] = ctls[i];
      text += "[Steuerung" + std::to_string(i + 1) +
              "]\nSteuerungstyp=KVX40\nAdresse=" + std::to_string(address) +
              "\nName Inhaltsverzeichnis=" + folder +
              "\nKommunikation=9600 n 8 1 selvar 0 115200\nAchsanzahl=1\n";
      writeCrLf(dir / (folder + "/version.txt"),
                "[Version]\nPC=8\n" + (aktiv.empty() ? "" : "[Gleichlauf]\nAktiv=" + aktiv + "\n"));
    }
    writeCrLf(dir / "g._pr", text);
    // The cases rewrite the same files, so what the profile cache kept of the case before has to
    // go first.
    platform::profile::clearCache();
    konfig = std::make_unique<CProjKonfig>(env);
    ASSERT_EQ(konfig->ReadProjectFile(), 0);
  }
  TempDir dir;
  SimpleProjectEnvironment env{dir / "g._pr", test::progdataDir()};
  std::unique_ptr<CProjKonfig> konfig;
};

TEST_F(SyncRunCheck, RefusesWhatTheGroupCannotRun) {
  const std::string group =
      "[Gleichlauf]\nMaxAnzahlAchsen=4\nVersion=2\nAnzahlTeilnehmer=1\nMaster=A\nMasterAdresse=1\nModus=1\n"
      "Teilnehmer1=A\nAnzahlAdresse=1\nAdressListe=1\nBaudrate=1000\n";
  // An address used twice is refused only while both controllers are active: with B's Aktiv at 0
  // it passes. The last case passes without any group because controller 0 has no [Gleichlauf]
  // section of its own.
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, int, std::string>> ctls;
    std::string group;
    int current;
    int expected;
  } cases[] = {
      {"participant", {{"A", 1, "1"}, {"B", 2, "1"}}, group, 0, 0},
      {"not a participant", {{"A", 1, "1"}, {"B", 2, "1"}}, group, 1, txt::kSyncNotParticipant},
      {"same address", {{"A", 1, "1"}, {"B", 1, "1"}}, group, 0, txt::kSyncAddressTwice},
      {"same address, one inactive", {{"A", 1, "1"}, {"B", 1, "0"}}, group, 0, 0},
      {"no participants", {{"A", 1, "1"}}, "", 0, txt::kSyncNoParticipant},
      {"firmware without synchronous run", {{"A", 1, ""}, {"B", 1, "1"}}, "", 0, 0},
  };
  for (const auto& c : cases) {
    make(c.ctls, c.group);
    konfig->SelectController(c.current);
    EXPECT_EQ(CheckSyncRunBeforeInit(*konfig), c.expected) << c.name;
    // Whatever the check looks at, the controller selected before it has to be selected
    // afterwards.
    EXPECT_EQ(konfig->GetCurrentIndex(), c.current) << c.name;
  }
}

}  // namespace
}  // namespace project::model
