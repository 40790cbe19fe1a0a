#pragma once
// A program folder of its own (the program data and both language
// libraries), a copy of the sample project and scripted answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/testing/TempFolder.h"
#include "platform/ui/ScriptedPrompter.h"

namespace tarvos32::ui::test {

QApplication& app();

class ShellUiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string prog() const { return (root_ / "prog").string() + "/"; }
  std::string project() const { return (root_ / "prog/Beispiele/Demo/Demo._pr").string(); }
  std::string projectDir() const { return (root_ / "prog/Beispiele/Demo").string() + "/"; }

  suite::testing::TempFolder tmp_{"shell_ui"};
  std::filesystem::path root_;
  std::unique_ptr<platform::ui::ScriptedPrompter> prompter_;
};

}  // namespace tarvos32::ui::test
