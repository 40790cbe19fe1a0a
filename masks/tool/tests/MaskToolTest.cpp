// masktool on a copy of the sample project: compile, dump and rpgen as a mask
// author runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "masks/tool/MaskTool.h"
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
  out.str("");
  ASSERT_EQ(run({"dump", presse + "/mdwind.bin"}, out, err), 0) << err.str();
  const std::string listing = out.str();
  EXPECT_NE(listing.find("mode -1, version 10000, 6 windows"), std::string::npos) << listing;
  for (const char* kind : {"STATIC", "EDIT", "HEXEDIT", "BINEDIT", "COMBOBOX", "BUTTON", "BITMAP"})
    EXPECT_NE(listing.find(std::string("  ") + kind + " id"), std::string::npos) << kind;
  EXPECT_NE(listing.find("picture presse.jpg"), std::string::npos);
  out.str("");
  ASSERT_EQ(run({"rpgen", presse}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "f1_standard.bin\nxk4_standard.bin\n1k4_standard.bin\n");
  EXPECT_FALSE(std::filesystem::exists(presse + "/2k4_standard.bin")) << "axis 2 is inactive";
}

TEST(MaskToolTest, ErrorsNameTheFileAndBadUsageIsRefused) {
  suite::testing::TempFolder dir("masktool");
  suite::testing::copyTree(std::string(SUITE_SOURCE_DIR) + "/progdata/Beispiele/Demo", dir.path());
  const std::string presse = dir / "Presse";
  suite::testing::writeCrLf(presse + "/md_eing.ini",
                            "[Allgemein]\nName=md_eing.ini\nAnzP=1\n[Par1]\nTypC=LISTE\n");
  std::ostringstream out, err;
  EXPECT_EQ(run({"compile", presse, "fwind_md.ini", "mdwind.bin"}, out, err), 1);
  EXPECT_NE(err.str().find("md_eing.ini [Par1]"), std::string::npos) << err.str();
  EXPECT_EQ(run({"compile", presse}, out, err), 2);
  EXPECT_EQ(run({"dump", presse + "/missing.bin"}, out, err), 1);
  EXPECT_EQ(run({}, out, err), 2);
}

}  // namespace
}  // namespace masks::tool
