#include <filesystem>
#include <fstream>

#include "shell/model/Messages.h"
#include "shell/ui/CHilfe.h"
#include "shell/ui/tests/ShellUiFixture.h"

namespace shell::ui {
namespace {

namespace fsys = std::filesystem;
using HelpTables = test::ShellUiFixture;

TEST_F(HelpTables, GeneralHelpFallsBackToEnglish) {
  CHilfe help({prog(), "", "d_", "", ""});
  std::string file;
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_main.chm");
  fsys::remove_all(root_ / "prog/Hilfe/Allgemein/d_main");
  ASSERT_EQ(help.FindGeneralHelpFile(1, file), 1);
  EXPECT_EQ(fsys::path(file).filename(), "e_main.chm");
}

TEST_F(HelpTables, ControllerHelpRootsAndSyntax) {
  CHilfe help({prog(), projectDir(), "d_", "KVX40", "Presse"});
  std::string root;
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + Hilfe", root), 0);
  EXPECT_EQ(root, prog() + "KVX40/Hilfe/");
  EXPECT_EQ(help.ResolveRoot("STEUERUNG +Hilfe", root), 1);
  EXPECT_EQ(help.ResolveRoot("STEUERUNG + ../..", root), 1);
  EXPECT_EQ(help.ResolveRoot("steuerung", root), 1);
  EXPECT_EQ(help.ResolveRoot("PROJEKT", root), 0);
  std::string file;
  EXPECT_EQ(help.FindHelpFile("pj", 1, file, 1), 1);
  EXPECT_EQ(fsys::path(file).filename(), "d_kvx40_pj.chm");
  EXPECT_EQ(help.FindPictureFile(1, file), 1);
  EXPECT_EQ(prompter_->texts().size(), 0);
}

}  // namespace
}  // namespace shell::ui
