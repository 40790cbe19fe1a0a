// masktool on a copy of the sample project: compile, dump and rpgen as a mask
// author runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "masks/tool/MaskTool.h"
#include "platform/fs/Syncs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace masks::tool {
namespace {

TEST(MaskToolTest, CompilesDumpsAndGeneratesTheSampleController) {
  suite::testing::TempFolder dir("masktool");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
  const std::string presse = dir / "Presse";
  std::ostringstream out, err;
  ASSERT_EQ(run({"compile", presse, "fwind_md.ini", "mdwind.bin", "mdbmp.bin"}, out, err), 0) << err.str();
  for (const char* f : {"mdwind.bin", "mdbmp.bin", "CrossRefListe_Achse0.txt", "CrossRefListe_Achse2.txt"})
    EXPECT_TRUE(std::filesystem::exists(presse + "/" + f)) << f;
  // Emptying the stream leaves just the dump's text for the listing checks. The error stream is
  // not emptied, as it merely feeds the failure messages.
  out.str("");
  ASSERT_EQ(run({"dump", presse + "/mdwind.bin"}, out, err), 0) << err.str();
  const std::string listing = out.str();
  EXPECT_NE(listing.find("mode -1, version 10000, 6 windows"), std::string::npos) << listing;
  // The two leading spaces and the trailing " id" tell the kinds apart: a line with "  HEXEDIT id"
  // does not contain "  EDIT id", so EDIT needs a line of its own.
  for (const char* kind : {"STATIC", "EDIT", "HEXEDIT", "BINEDIT", "COMBOBOX", "BUTTON", "BITMAP"})
    EXPECT_NE(listing.find(std::string("  ") + kind + " id"), std::string::npos) << kind;
  EXPECT_NE(listing.find("picture presse.jpg"), std::string::npos);
  out.str("");
  ASSERT_EQ(run({"rpgen", presse}, out, err), 0) << err.str();
  // The whole output is compared, so the order of the names and the one name per line are fixed
  // too.
  EXPECT_EQ(out.str(), "f1_standard.bin\nxk4_standard.bin\n1k4_standard.bin\n");
  EXPECT_FALSE(std::filesystem::exists(presse + "/2k4_standard.bin")) << "axis 2 is inactive";
}

// A command writes several files; they reach the disk with one sync of their
// folder, not two syncs per file.
TEST(MaskToolTest, ACommandSyncsItsFolderOnceForAllItsFiles) {
  suite::testing::TempFolder dir("masktool");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
  const std::string presse = dir / "Presse";
  const std::vector<std::vector<std::string>> commands = {
      {"compile", presse, "fwind_md.ini", "mdwind.bin", "mdbmp.bin"},
      {"rpgen", presse},
  };
  // The commands share one copy, so rpgen runs on the folder that compile has already written to.
  for (const auto& args : commands) {
    std::ostringstream out, err;
    // The counter is compared with its value just before the command, so syncs made while copying
    // the sample or by the previous command do not count.
    const std::uint64_t before = platform::fs::syncsMade();
    ASSERT_EQ(run(args, out, err), 0) << args[0] << ": " << err.str();
    EXPECT_EQ(platform::fs::syncsMade() - before, 1u) << args[0];
  }
}

TEST(MaskToolTest, ErrorsNameTheFileAndBadUsageIsRefused) {
  suite::testing::TempFolder dir("masktool");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
  const std::string presse = dir / "Presse";
  // The parameter section names the type LISTE and nothing else. The compile must fail on it with
  // 1, and the message must name both the file and the section.
  suite::testing::writeCrLf(presse + "/md_eing.ini",
                            "[Allgemein]\nName=md_eing.ini\nAnzP=1\n[Par1]\nTypC=LISTE\n");
  std::ostringstream out, err;
  EXPECT_EQ(run({"compile", presse, "fwind_md.ini", "mdwind.bin"}, out, err), 1);
  EXPECT_NE(err.str().find("md_eing.ini [Par1]"), std::string::npos) << err.str();
  // Too few operands give 2, while a well-formed command whose input file does not exist gives 1.
  // The streams keep growing here, as just the codes are checked.
  EXPECT_EQ(run({"compile", presse}, out, err), 2);
  EXPECT_EQ(run({"dump", presse + "/missing.bin"}, out, err), 1);
  EXPECT_EQ(run({}, out, err), 2);
}

// Runs masktool with the working folder set to `cwd`, as a shell would.
int runIn(const std::string& cwd, const std::vector<std::string>& args, std::ostream& out,
          std::ostream& err) {
  // The working folder belongs to the whole process, so it is put back after the call; otherwise
  // the next case or test would resolve its relative paths from the wrong place.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  const int code = run(args, out, err);
  std::filesystem::current_path(before);
  return code;
}

TEST(MaskToolTest, DotAndRelativeFoldersAreTakenFromTheWorkingFolder) {
  suite::testing::TempFolder dir("masktool");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
  const std::string presse = dir / "Presse";
  struct Case {
    const char* cwd;  // below the copy
    const char* folder;
  } const cases[] = {{"Presse", "."}, {"Presse", "./"}, {"", "Presse"}, {"Foerder", "../Presse"}};
  // The four pairs reach the same folder by different spellings: from Foerder, "../Presse" goes up
  // to the copy and down again. The checks can therefore use the one absolute path in presse.
  for (const Case& c : cases) {
    const std::string cwd = dir / c.cwd;
    // The previous round left its result here. Without removing it, the existence check below
    // would pass even if this round wrote its file somewhere else.
    std::filesystem::remove(presse + "/mdwind.bin");
    std::ostringstream out, err;
    EXPECT_EQ(runIn(cwd, {"compile", c.folder, "fwind_md.ini", "mdwind.bin", "mdbmp.bin"}, out, err), 0)
        << c.cwd << " " << c.folder << ": " << err.str();
    EXPECT_TRUE(std::filesystem::exists(presse + "/mdwind.bin")) << c.folder;
    // Drops what compile printed, so that the comparison sees the rpgen output alone.
    out.str("");
    EXPECT_EQ(runIn(cwd, {"rpgen", c.folder}, out, err), 0) << c.folder << ": " << err.str();
    EXPECT_EQ(out.str(), "f1_standard.bin\nxk4_standard.bin\n1k4_standard.bin\n") << c.folder;
  }
  // A firmware version folder of the program folder, by a relative path.
  const std::string prog = dir / "prog";
  // The whole KVX40 tree is copied, not just ver5_22, so the version folder keeps its
  // surroundings. This compile also runs without the optional picture file.
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/KVX40", prog + "/KVX40");
  std::ostringstream out, err;
  EXPECT_EQ(runIn(prog + "/KVX40/ver5_22", {"compile", ".", "fwind_md.ini", "mdwind.bin"}, out, err), 0)
      << err.str();
}

TEST(MaskToolTest, AFolderThatIsNoControllerFolderIsNamedInTheError) {
  suite::testing::TempFolder dir("masktool");
  // The folder exists but stays empty, so "." is a real folder without a controller's files,
  // whereas "Fehlt" does not exist at all.
  std::filesystem::create_directories(dir / "Leer");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } const cases[] = {
      {{"compile", ".", "fwind_md.ini", "mdwind.bin"}, "is neither a controller folder of a project"},
      {{"rpgen", "."}, "is neither a controller folder of a project"},
      {{"rpgen", "Fehlt"}, "there is no folder"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(runIn(dir / "Leer", c.args, out, err), 1) << c.args[1];
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    // The message must show the resolved path, not the argument as typed: "." has to appear as the
    // full path of Leer with a closing slash, and "Fehlt" as the full path below Leer.
    EXPECT_NE(err.str().find(c.args[1] == "Fehlt" ? dir / "Leer/Fehlt" : dir / "Leer/"), std::string::npos)
        << err.str();
  }
}

}  // namespace
}  // namespace masks::tool
