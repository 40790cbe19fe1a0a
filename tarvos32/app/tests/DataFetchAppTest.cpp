// The data fetch in the program as its main composes it, against two
// simulated controllers on one line (stations 5 and 7, the simulator's
// sample data set): a new project from the first, the second added to it,
// and a failure that removes only the added controller.

#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QRegularExpression>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/ConnectionList.h"
#include "link/core/DataFetchChain.h"
#include "link/core/DataFetchConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "link/core/tests/support/SimTransport.h"
#include "link/ui/CDatenHolenDlg.h"
#include "link/ui/DataFetchWindow.h"
#include "link/ui/RegisterWindows.h"
#include "platform/msg/ManualClock.h"
#include "platform/profile/Profile.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"
#include "tools/kvxsim/SimLine.h"
#include "tools/kvxsim/SimSeed.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using ctrllink::testing::pump;

std::string readFile(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Dates and times that a fetch writes as it happens ("Datumskennung" stays:
// it is the controller's) read the same.
std::string masked(std::string text) {
  // Latin-1 keeps every byte as it is, also the controller's Windows-1252 texts.
  static const QRegularExpression kFileDate("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}(:[0-9]{2})?");
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
      .replace(kFileDate, "<date>")
      .toLatin1()
      .toStdString();
}

tools::kvxsim::SimState seeded(int station, const char* controller) {
  tools::kvxsim::SimState state;
  state.station = static_cast<std::uint8_t>(station);
  std::string error;
  EXPECT_EQ(
      tools::kvxsim::seedFromController(state, std::string(KVXSIM_SAMPLE_DATA) + "/" + controller, error), 0)
      << error;
  return state;
}

class DataFetchApp : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    PrepareProgramFolder();
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
    fsys::copy_file(fsys::path(SUITE_PROG_DIR) / "selvar.so", fsys::path(prog()) / "selvar.so");
    platform::msg::setDefaultClock(&clock_);
    ticker_.setInterval(0);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { clock_.advance(20); });
    app_ = std::make_unique<CMainApp>(std::vector<std::string>{});
    ctrllink::ui::registerWindows(app_->windowKinds(), *app_);
    app_->GetReceiver()->SetTransportFactory([this](const ctrllink::LinkConnection&) {
      return std::make_unique<ctrllink::testing::SimTransport>(&line_);
    });
    ASSERT_TRUE(app_->InitInstance());
    // The search covers stations 5 to 7 of the first interface.
    const std::string ini = app_->GetMainIniPath();
    platform::profile::writeString(ini, "DatenHolen", "MinAdresse", "5");
    platform::profile::writeString(ini, "DatenHolen", "MaxAdresse", "7");
    ASSERT_TRUE(app_->GetConnectionList()->Read());
    ticker_.start();
  }
  void TearDown() override {
    ticker_.stop();
    if (app_) app_->shutdown();
    app_.reset();
    pump(3);
    platform::msg::setDefaultClock(nullptr);
    ShellUiFixture::TearDown();
  }

  virtual void PrepareProgramFolder() {}

  ctrllink::ui::CDatenHolenDlg& dialog() {
    return *app_->FindFrameCompanion<ctrllink::ui::DataFetchWindow>()->Dialog();
  }
  void runUntilIdle() {
    for (int i = 0; i < 200000 && dialog().Chain().Busy(); ++i) QCoreApplication::processEvents();
  }
  // The search, run while the dialog is up; the dialog then closes.
  void search() {
    prompter_->onDialog([this](QDialog& d) {
      runUntilIdle();
      d.done(QDialog::Accepted);
      return int(QDialog::Accepted);
    });
    app_->GetMainFrame()->router().execute(ids::kDatenHolen);
  }
  void fetch(int row) {
    dialog().SelectAddress(row);
    dialog().Chain().OnFetchIntoProject();
    runUntilIdle();
  }
  void answerNewProject(const std::string& parent) {
    prompter_->onDialog([parent](QDialog& d) {
      d.findChild<QLineEdit*>(platform::ui::controlName(15123))->setText("Linie");
      d.findChild<QLineEdit*>(platform::ui::controlName(15121))->setText(QString::fromStdString(parent));
      d.accept();
      return d.result();
    });
    prompter_->answer(platform::ui::kIdOk);  // create the folder
  }

  platform::msg::ManualClock clock_{0};
  QTimer ticker_;
  tools::kvxsim::SimLine line_{{seeded(5, "Presse"), seeded(7, "Stanze")}};
  std::unique_ptr<CMainApp> app_;
};

TEST_F(DataFetchApp, SearchFetchIntoANewProjectAndAddTheSecondController) {
  search();
  EXPECT_EQ(dialog().AddressCount(), 2);
  EXPECT_EQ(dialog().SelectedAddress(), "005");

  const std::string parent = tmp_.path() + "/projekte";
  answerNewProject(parent);
  fetch(0);
  ASSERT_EQ(app_->IsProjectOpen(), 1) << prompter_->texts().join("\n").toStdString();
  const fsys::path project = fsys::path(parent) / "LINIE";
  const fsys::path golden = fsys::path(SUITE_SOURCE_DIR) / "tarvos32/app/tests/data/fetched_presse";
  // The controller folder equals the golden one file by file.
  for (const auto& entry : fsys::directory_iterator(golden)) {
    const fsys::path fetched = project / "Presse" / entry.path().filename();
    ASSERT_TRUE(fsys::exists(fetched)) << fetched;
    EXPECT_EQ(masked(readFile(fetched)), masked(readFile(entry.path()))) << entry.path().filename();
  }
  EXPECT_EQ(masked(readFile(project / "LINIE._pr")),
            masked(readFile(golden.parent_path() / "fetched_linie._pr")));
  // The sources of the archived programs ("z" 11) stay; slot 2 had none.
  EXPECT_FALSE(fsys::exists(project / "Presse/2k4.cod"));
  EXPECT_EQ(app_->GetProjKonfig()->GetAdresse(), "5");

  // The second listed controller joins the project the first fetch made.
  prompter_->answer(platform::ui::kIdOk);  // the synchronous-run check's outcome, if it shows one
  fetch(1);
  EXPECT_EQ(app_->GetProjKonfig()->GetControllerCount(), 2) << prompter_->texts().join("\n").toStdString();
  EXPECT_TRUE(fsys::exists(project / "Stanze/xk4.cod"));
  EXPECT_TRUE(fsys::exists(project / "Presse/xk4.cod"));
  // Stanze holds no bus table: its folder gets the empty table as the project writes it.
  EXPECT_EQ(readFile(project / "Stanze/bustabelle.abs"),
            "S0030000FC\r\nS2080A0000FFFFFFFFF1\r\nS804000000FB\r\n");
}

TEST_F(DataFetchApp, AFailureInAnOpenProjectRemovesOnlyTheAddedController) {
  search();
  const std::string parent = tmp_.path() + "/projekte";
  answerNewProject(parent);
  fetch(0);
  ASSERT_EQ(app_->IsProjectOpen(), 1);
  line_.failNext("M1", 0x0012);  // machine data of axis entry 1
  fetch(1);
  const fsys::path project = fsys::path(parent) / "LINIE";
  EXPECT_EQ(app_->GetProjKonfig()->GetControllerCount(), 1) << prompter_->texts().join("\n").toStdString();
  EXPECT_FALSE(fsys::exists(project / "Stanze"));
  EXPECT_TRUE(fsys::exists(project / "Presse/xk4.cod"));
}

TEST_F(DataFetchApp, AFailureInANewProjectRemovesTheWholeProjectFolder) {
  search();
  const std::string parent = tmp_.path() + "/projekte";
  answerNewProject(parent);
  line_.failNext("NX", 0x0012);  // the NC program of slot 0, after bus table and machine data
  fetch(0);
  EXPECT_EQ(app_->IsProjectOpen(), 0);
  EXPECT_TRUE(fsys::exists(parent));
  EXPECT_FALSE(fsys::exists(fsys::path(parent) / "LINIE")) << prompter_->texts().join("\n").toStdString();
  EXPECT_FALSE(dialog().Chain().Busy());
}

// A type of three axes has four axis entries, one more than the value sets
// that carry machine data.
class DataFetchAppFourAxisEntries : public DataFetchApp {
 protected:
  void PrepareProgramFolder() override {
    const fsys::path type = root_ / "prog/KVX40/Steuerung.ini";
    std::string text = readFile(type);
    for (const char* key : {"AnzahlAchsNCProg=2", "AnzahlAchsMDProg=2"})
      text.replace(text.find(key), std::string(key).size(),
                   std::string(key, std::string(key).size() - 1) + "3");
    std::ofstream(type, std::ios::binary) << text;
  }
};

TEST_F(DataFetchAppFourAxisEntries, IsRefusedBeforeAnythingIsCreated) {
  search();
  const std::string parent = tmp_.path() + "/projekte";
  answerNewProject(parent);
  const std::vector<std::string>& taken = line_.at(0).state().telegrams;
  const std::size_t before = taken.size();
  fetch(0);
  // The identification was the only request.
  ASSERT_EQ(taken.size(), before + 1);
  EXPECT_EQ(taken.back().rfind("PK", 0), 0u) << taken.back();
  EXPECT_EQ(app_->IsProjectOpen(), 0);
  EXPECT_FALSE(fsys::exists(parent));
  ASSERT_FALSE(prompter_->texts().isEmpty());
  EXPECT_EQ(prompter_->texts().back().toStdString(),
            "Die Steuerung vom Typ KVX40 hat 4 Achseintr\xC3\xA4ge. Maschinendaten werden nur in den "
            "Wertes\xC3\xA4tzen 0 bis 2 \xC3\xBC"
            "bertragen, also f\xC3\xBCr h\xC3\xB6"
            "chstens drei "
            "Achseintr\xC3\xA4ge; diese Steuerung kann nicht geholt werden. Es wurde nichts angelegt.");
  EXPECT_FALSE(dialog().Chain().Busy());
}

// With a project open, F1 in the link's dialogs still opens their own topic
// of the general help, not the project window's help.
TEST_F(DataFetchApp, F1InTheLinkDialogsOpensTheirOwnTopicWhileAProjectIsOpen) {
  std::vector<platform::ui::HelpRequest> help;
  platform::ui::setHelpHook([&help](const platform::ui::HelpRequest& r) {
    help.push_back(r);
    return true;
  });
  app_->SetProjectFile(project());
  app_->OpenProject();
  ASSERT_EQ(app_->IsProjectOpen(), 1) << prompter_->texts().join("\n").toStdString();
  const struct {
    std::uint32_t command, context;
  } cases[] = {{ids::kSchnittstelle, 0x20000 + 17023}, {ids::kDatenHolen, 0x20000 + 17100}};
  for (const auto& c : cases) {
    help.clear();
    prompter_->onDialog([this](QDialog& d) {
      Q_EMIT d.findChild<QShortcut*>("dialogHelp")->activated();
      if (d.objectName() != platform::ui::controlName(17023)) runUntilIdle();
      d.done(QDialog::Accepted);
      return int(QDialog::Accepted);
    });
    app_->GetMainFrame()->router().execute(c.command);
    ASSERT_EQ(help.size(), 1u) << c.command;
    EXPECT_EQ(fsys::path(help[0].file).filename(), "d_main.chm") << c.command;
    EXPECT_EQ(help[0].context, c.context);
    EXPECT_EQ(fsys::path(platform::ui::helpPagePath(help[0])).filename(),
              std::to_string(c.context) + ".html");
  }
  platform::ui::setHelpHook({});
}

}  // namespace
}  // namespace tarvos32::ui
