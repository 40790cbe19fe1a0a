/*
 * Gives a test its own program and config folders under a temporary root, points the process-wide
 * settings at them and resets those settings to empty afterwards.
 */
#include "tarvos32/ui/tests/ShellUiFixture.h"

#include "platform/profile/Profile.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/settings/ConfigFolder.h"

namespace tarvos32::ui::test {

namespace fsys = std::filesystem;

QApplication& app() {
  // QApplication keeps references to argc and argv, so they must outlive it; the one instance is
  // shared by later calls and not deleted.
  static int argc = 1;
  static char name[] = "shell_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

void ShellUiFixture::SetUp() {
  app();
  root_ = tmp_.path();
  fsys::create_directories(root_ / "config");
  fsys::copy(fsys::path(SUITE_SOURCE_DIR) / "progdata", root_ / "prog", fsys::copy_options::recursive);
  for (const char* lib : {"d_mres.so", "e_mres.so"}) {
    fsys::copy_file(fsys::path(SHELL_UI_RES) / lib, root_ / "prog" / lib);
  }
  platform::setProgramFolder((root_ / "prog").string());
  platform::settings::setConfigFolder(QString::fromStdString((root_ / "config").string()));
  // Comes after the folder changes, so profile data cached by an earlier test is not read here.
  platform::profile::clearCache();
  prompter_ = std::make_unique<platform::ui::ScriptedPrompter>();
}

void ShellUiFixture::TearDown() {
  prompter_.reset();
  platform::setProgramFolder("");
  platform::settings::setConfigFolder("");
  platform::profile::clearCache();
}

}  // namespace tarvos32::ui::test
