// Connecting the project window's controller through the application's link,
// against the in-process controller simulator on a manual clock: the
// identity check, the status window and the order of closing a project. The
// application is composed as tarvos32's main composes it.

#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "link/core/CKvxTty.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/tests/support/LinkFixture.h"
#include "link/core/tests/support/SimTransport.h"
#include "link/ui/CStatusFenster.h"
#include "link/ui/LinkWindows.h"
#include "link/ui/RegisterWindows.h"
#include "platform/msg/ManualClock.h"
#include "platform/profile/Profile.h"
#include "platform/ui/UiText.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CMainFrame.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"
#include "tarvos32/ui/ControllerLink.h"
#include "tarvos32/ui/ShellIds.h"
#include "tarvos32/ui/WindowKinds.h"
#include "tarvos32/ui/tests/ShellUiFixture.h"
#include "tools/kvxsim/SimController.h"

namespace tarvos32::ui {
namespace {

namespace fsys = std::filesystem;
using ctrllink::testing::pump;

// What the controller "Presse" of the sample project identifies itself as.
constexpr const char* kPresse = "@tKVX40@v5_22@i5_22a@p2006030290507@NPresse@A1";

class ProjectConnect : public test::ShellUiFixture {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    for (const char* key : {"main", "pj"})
      platform::profile::writeString(prog() + "TARVOS.ini", "HelpHandling", key, "0");
    fsys::copy_file(fsys::path(SUITE_PROG_DIR) / "selvar.so", fsys::path(prog()) / "selvar.so");
    platform::msg::setDefaultClock(&clock_);
    // Time moves on by itself inside the link's progress loop and wherever
    // the event loop runs, 20 ms per turn.
    ticker_.setInterval(0);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { clock_.advance(20); });
    app_ = std::make_unique<CMainApp>(std::vector<std::string>{project()});
    ctrllink::ui::registerWindows(app_->windowKinds(), *app_);
    app_->GetReceiver()->SetTransportFactory([this](const ctrllink::LinkConnection& c) {
      asked_ = c;
      return std::make_unique<ctrllink::testing::SimTransport>(&sim_);
    });
    ASSERT_TRUE(app_->InitInstance());
    router().execute(ids::kToggleLevel);
    ASSERT_EQ(app_->IsProjectOpen(), 2);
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
  platform::ui::CommandRouter& router() { return app_->GetMainFrame()->router(); }
  // Lets the queue run for at least `ms` of link time; the ticker keeps
  // going, as a connect started from here runs a loop of its own.
  void run(int ms) {
    const std::int64_t until = clock_.nowMs() + ms;
    while (clock_.nowMs() < until) QCoreApplication::processEvents();
  }
  bool connected() const { return app_->GetLink()->IsConnected(); }
  QString text(int id) const { return platform::ui::resString(static_cast<std::uint32_t>(id)); }
  ctrllink::ui::CStatusFenster* statusWindow() const {
    auto* windows = app_->FindFrameCompanion<ctrllink::ui::LinkWindows>();
    return windows ? windows->StatusWindow() : nullptr;
  }

  platform::msg::ManualClock clock_{0};
  QTimer ticker_;
  tools::kvxsim::SimController sim_;
  ctrllink::LinkConnection asked_;
  std::unique_ptr<CMainApp> app_;
};

TEST_F(ProjectConnect, AcceptedControllerIsPolledByTheStatusWindowUntilDisconnect) {
  sim_.state().identification = kPresse;
  ctrllink::ui::CStatusFenster* status = statusWindow();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(router().state(ids::kConnect).enabled);
  EXPECT_FALSE(router().state(ids::kConnect).checked);

  router().execute(ids::kConnect);
  ASSERT_TRUE(connected()) << prompter_->texts().join(" | ").toStdString();
  EXPECT_TRUE(prompter_->texts().isEmpty());
  // The controller's record: "Kommunikation=9600 n 8 1 selvar 0 115200", COM=1.
  EXPECT_EQ(asked_.type, 1u);
  EXPECT_EQ(asked_.notifyListeners, 1u);
  EXPECT_TRUE(asked_.libraryPath.ends_with("Presse/selvar.dll")) << asked_.libraryPath;
  EXPECT_EQ(asked_.settings, (std::array<std::string, 7>{"1", "9600", "8", "n", "1", "0", ""}));
  // The identification was asked of the controller's address before the status.
  ASSERT_FALSE(sim_.state().telegrams.empty());
  EXPECT_EQ(sim_.state().telegrams.front().substr(0, 2), "PK");
  EXPECT_TRUE(status->IsRequestActive());
  run(300);
  EXPECT_TRUE(status->IsLayoutKnown());
  EXPECT_TRUE(router().state(ids::kConnect).checked);

  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  EXPECT_EQ(app_->GetReceiver()->GetTransport(), nullptr);  // the port is closed
  EXPECT_FALSE(status->IsRequestActive());
  EXPECT_FALSE(status->IsLayoutKnown());
  EXPECT_FALSE(router().state(ids::kConnect).checked);
  EXPECT_TRUE(prompter_->texts().isEmpty());
}

TEST_F(ProjectConnect, ForeignControllerIsRefusedAndTheStatusWindowNeverHearsOfIt) {
  // The simulator's own identification: another type, version and date.
  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  // The view says why; the refusal itself adds no second box.
  ASSERT_EQ(prompter_->texts().size(), 1);
  EXPECT_EQ(prompter_->texts()[0], text(16037));
  EXPECT_FALSE(statusWindow()->IsRequestActive());
  EXPECT_EQ(app_->GetProjectDoc()->IdentificationSize(), (2u + 1u) * 51u + 318u);
}

TEST_F(ProjectConnect, ControllerWithoutDateIsResetAndAcceptedOnTheReconnect) {
  sim_.state().identification = "@tKVX40@v5_22@i5_22a";
  prompter_->answer(platform::ui::kIdYes);
  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  ASSERT_GE(prompter_->texts().size(), 1);
  EXPECT_EQ(prompter_->texts()[0], text(16039));
  // The posted reset-and-reconnect command connects again, now without the check.
  run(200);
  EXPECT_TRUE(connected()) << prompter_->texts().join(" | ").toStdString();
  EXPECT_TRUE(app_->GetProjectDoc()->view()->ResetFlag());
  EXPECT_FALSE(app_->GetProjectDoc()->view()->IsGroupPresent(kKindMachineData));  // cleared by the reset
  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  EXPECT_FALSE(app_->GetProjectDoc()->view()->ResetFlag());
  EXPECT_TRUE(app_->GetProjectDoc()->view()->IsGroupPresent(kKindMachineData));  // rebuilt on disconnect
}

TEST_F(ProjectConnect, ConnectFailureShowsTheLinksTextForTheCode) {
  fsys::remove(fsys::path(prog()) / "selvar.so");
  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  ASSERT_EQ(prompter_->texts().size(), 1);
  // Code 5 (no interface library) from the library's text file, not the number.
  EXPECT_EQ(
      prompter_->texts()[0].toStdString(),
      (text(10004) + "\n\n" + "Die Schnittstellenbibliothek konnte nicht geladen werden.").toStdString());
}

TEST_F(ProjectConnect, MissingDeviceIsNamedWithPortCauseAndMappingInOneMessage) {
  const std::string device = (root_ / "no-such-tty").string();
  platform::profile::writeString(app_->GetMainIniPath(), "Ports", "COM1", device);
  app_->GetReceiver()->SetTransportFactory([](const ctrllink::LinkConnection& c) {
    auto tty = std::make_unique<ctrllink::CKvxTty>();
    tty->ApplyConnection(c);
    return tty;
  });
  router().execute(ids::kConnect);
  EXPECT_FALSE(connected());
  ASSERT_EQ(prompter_->texts().size(), 1);
  const QString shown = prompter_->texts()[0];
  EXPECT_TRUE(shown.startsWith(text(10004) + "\n\n")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("COM1")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromStdString(device)));
  EXPECT_TRUE(shown.contains(text(10071)));
  EXPECT_TRUE(shown.contains(QString::fromStdString(app_->GetMainIniPath())));
  EXPECT_FALSE(shown.contains(text(10008))) << "no unknown-error text";
}

TEST_F(ProjectConnect, ClosingDisconnectsThenDestroysTheStatusWindowThenClosesTheWindow) {
  sim_.state().identification = kPresse;
  router().execute(ids::kConnect);
  ASSERT_TRUE(connected());
  std::string order;
  app_->windowKinds().add(
      kKindCurves, {nullptr, nullptr, [&] { order += connected() ? "windows(connected) " : "windows "; },
                    nullptr, nullptr});
  // A listener registered last hears of the disconnect first.
  ctrllink::testing::Recorder listener(&clock_);
  listener.onMessage = [&](const ctrllink::testing::Received& r) {
    if (r.message != 0x701) return;
    order += statusWindow() && app_->GetProjectDoc() && app_->GetProjectDoc()->frame()
                 ? "disconnect(status, window) "
                 : "disconnect ";
    platform::msg::PostMessage(app_->GetReceiver()->GetSafeHwnd(), static_cast<platform::msg::UINT>(r.wParam),
                               0, 0);
  };
  app_->GetReceiver()->RegisterLinkListener(listener.hwnd(), 0x700);
  ASSERT_EQ(app_->CloseProject(-1), 1);
  app_->GetReceiver()->UnregisterLinkListener(listener.hwnd(), 0x700);
  EXPECT_EQ(order, "windows(connected) disconnect(status, window) ");
  EXPECT_FALSE(connected());
  EXPECT_EQ(statusWindow(), nullptr);
  EXPECT_EQ(app_->GetProjectDoc(), nullptr);
  EXPECT_EQ(app_->IsProjectOpen(), 0);
}

}  // namespace
}  // namespace tarvos32::ui
