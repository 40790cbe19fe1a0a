#include <cstdlib>
#include <filesystem>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;

// The sample project open at the project level, its first controller
// selected; the stand-in programs in the program folder.
class CompanionLaunch : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    fsys::create_directories(root_ / "run");
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
    for (const char* name : {"tarvini", "brixel"}) fsys::copy_file(STANDIN_TOOL, prog() + name);
    app_ = std::make_unique<CMainApp>(std::vector<std::string>{project()});
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_EQ(app_->IsProjectOpen(), 1);
    // Drops messages from the start-up, so the counts in the tests begin at zero.
    prompter_->clear();
  }
  void TearDown() override {
    app_->shutdown();
    // The application has to go before the base fixture takes down what it runs on.
    app_.reset();
    ::unsetenv("STANDIN_RESULT");
    ShellUiFixture::TearDown();
  }
  void run(std::uint32_t command) { app_->GetMainFrame()->router().execute(command); }
  std::string args(const char* name) const { return suite::testing::readBytes(prog() + name + ".args"); }
  std::string key(const char* k) const {
    // The companion program changes the project file from another process, so a cached value could
    // be out of date.
    platform::profile::clearCache();
    return platform::profile::getString(project(), "Steuerung1", k, "");
  }
  static QString text(int id) { return platform::ui::resString(id); }

  std::unique_ptr<CMainApp> app_;
};

TEST_F(CompanionLaunch, TarviniGetsTheProjectAndController) {
  prompter_->answer(platform::ui::kIdOk);
  run(45008);
  // The command returns while the program may still be running; its argument file is complete only
  // after it ends.
  ASSERT_TRUE(app_->GetProjectDoc()->TarviniProcess().wait(10000));
  EXPECT_EQ(args("tarvini"), "/p:" + project() + "\n/n:0\n/s:d\n/f:f\n");
  fsys::remove(prog() + "tarvini");
  prompter_->answer(platform::ui::kIdOk);
  run(45008);
  ASSERT_EQ(prompter_->texts().size(), 3);  // two questions, then the failure
  // Error number 2 is "no such file" on Linux, here for the deleted program.
  EXPECT_TRUE(prompter_->texts().back().contains(" 2)")) << prompter_->texts().back().toStdString();
}

TEST_F(CompanionLaunch, BrixelResultDecidesWhatIsReadAgain) {
  const std::string identifier = key("Datumskennung");
  run(45024);
  EXPECT_EQ(prompter_->texts().size(), 0);
  EXPECT_EQ(app_->GetProjKonfig()->GetController(0)->hauptvers, "5_30");
  // The new identifier shows that the project file was changed, while the version above shows that
  // the loaded project was read again.
  EXPECT_NE(key("Datumskennung"), identifier);
  const std::string a = args("brixel");
  // Only the arguments before "/h:" are fixed; the rest is left open.
  EXPECT_EQ(a.substr(0, a.find("/h:")), "/p:" + project() + "\n/n:0\n/s:d\n/f:f\n");

  // No result, a negative one and a positive one all count as failure and give the same single
  // message.
  struct Case {
    const char* result;
  } failures[] = {{"none"}, {"-6"}, {"1"}};
  for (const auto& c : failures) {
    ::setenv("STANDIN_RESULT", c.result, 1);
    prompter_->clear();
    run(45024);
    ASSERT_EQ(prompter_->texts().size(), 1) << c.result;
    EXPECT_EQ(prompter_->texts().front(), text(16127)) << c.result;
  }
  fsys::remove(prog() + "brixel");
  prompter_->clear();
  run(45024);
  // A failed start adds a message of its own before the general one.
  ASSERT_EQ(prompter_->texts().size(), 2);
  EXPECT_EQ(prompter_->texts().back(), text(16127));
}

}  // namespace
}  // namespace tarvos32::ui
