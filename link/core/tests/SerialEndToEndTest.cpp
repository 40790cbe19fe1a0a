// The link over the real serial transport to the simulator program on a
// pseudo-terminal, mapped as COM1 in a main INI of the test's own: cyclic
// status, a controller that goes silent and comes back, disconnect.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

#include "iflib/contract/ProtoResult.h"
#include "link/core/CKvxTty.h"
#include "link/core/LinkConstants.h"
#include "link/core/tests/support/LinkFixture.h"
#include "platform/serial/SerialPort.h"

namespace ctrllink::testing {
namespace {

class SerialEndToEndTest : public LinkFixture {
 protected:
  void SetUp() override {
    sim_.start(QString(SUITE_PROG_DIR) + "/kvxsim", {});
    ASSERT_TRUE(sim_.waitForStarted(3000));
    ASSERT_TRUE(sim_.waitForReadyRead(3000));
    device_ = sim_.readLine().trimmed().toStdString();
    ASSERT_FALSE(device_.empty());
    ini_ = dir_.filePath("TARVOS.ini").toStdString();
    std::ofstream(ini_) << "[Ports]\r\nCOM1=" << device_ << "\r\n";
    link_->SetTransportFactory([this](const LinkConnection& c) {
      auto tty = std::make_unique<CKvxTty>();
      tty->ApplyConnection(c);
      tty->SetMainIni(ini_);
      tty_ = tty.get();
      return tty;
    });
  }
  void TearDown() override {
    link_->CloseLink();
    sim_.closeWriteChannel();  // the simulator ends when its input closes
    sim_.waitForFinished(3000);
  }
  // Real time passes for the line; the manual clock only for the link's timers.
  bool waitForCompletions(std::size_t count, int timeoutMs = 3000) {
    QElapsedTimer t;
    t.start();
    while (window_.only(kStatusCompletion).size() < count) {
      if (t.elapsed() > timeoutMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // Sends a control line to the simulator and waits for it to confirm with
  // the line's first word.
  bool control(const char* command) {
    sim_.write(QByteArray(command) + "\n");
    const QByteArray word = QByteArray(command).split(' ').front();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
      while (sim_.canReadLine())
        if (sim_.readLine().trimmed() == word) return true;
      sim_.waitForReadyRead(100);
    }
    return false;
  }

  QProcess sim_;
  QTemporaryDir dir_;
  std::string device_, ini_;
  CKvxTty* tty_ = nullptr;
  Recorder window_{&clock_};
  std::uint8_t status_[kStatusBufferBytes] = {};
};

TEST_F(SerialEndToEndTest, PollsSurviveASilentControllerAndDisconnectFreesThePort) {
  ASSERT_EQ(connect(), 0);
  EXPECT_EQ(tty_->LineRecord().requested.parity, platform::serial::Parity::Even);
  ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 1), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitForCompletions(3));
  EXPECT_EQ(window_.only(kStatusCompletion)[0].wParam, 0u);
  EXPECT_EQ(status_[1], 4);

  ASSERT_TRUE(control("silent"));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const std::size_t before = window_.only(kStatusCompletion).size();
  clock_.advance(10000);
  ASSERT_TRUE(waitForCompletions(before + 1));
  EXPECT_EQ(window_.only(kStatusCompletion).back().wParam,
            static_cast<std::uintptr_t>(iflib::ProtoResult::kTimeout));

  ASSERT_TRUE(control("answer"));
  // Answers come back; a pass may still meet the end of an unanswered one.
  QElapsedTimer t;
  t.start();
  bool answered = false;
  while (!answered && t.elapsed() < 5000) {
    clock_.advance(10000);
    const std::size_t n = window_.only(kStatusCompletion).size();
    waitForCompletions(n + 1, 500);
    answered = window_.only(kStatusCompletion).back().wParam == 0;
  }
  EXPECT_TRUE(answered);

  link_->CancelRequestsOfWindow(window_.hwnd());
  link_->Disconnect();
  platform::serial::SerialPort again;  // the port is free again
  EXPECT_EQ(again.open(device_, {}, {}), platform::serial::SerialPort::kOpened);
}

TEST_F(SerialEndToEndTest, APortBaudRateChangeKeepsTheConnectionAndItsQueue) {
  EXPECT_EQ(link_->SetPortBaudRate(115200), LinkResult::kNoWindow);  // nothing to re-rate yet
  ASSERT_EQ(connect(), 0);
  EXPECT_EQ(tty_->LineRecord().requested.baudRate, 9600u);
  ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 1), 0);
  EXPECT_EQ(link_->SetPortBaudRate(115200), 0);
  EXPECT_EQ(tty_->LineRecord().requested.baudRate, 115200u);
  EXPECT_EQ(tty_->LineRecord().requested.parity, platform::serial::Parity::Even);
  EXPECT_EQ(link_->IsConnected(), 1);
  EXPECT_EQ(link_->QueuedCount(), 1u);
  clock_.advance(100);
  ASSERT_TRUE(waitForCompletions(2));
  EXPECT_EQ(window_.only(kStatusCompletion)[0].wParam, 0u);
  EXPECT_EQ(status_[1], 4);
  link_->CancelRequestsOfWindow(window_.hwnd());
  link_->Disconnect();
}

TEST_F(SerialEndToEndTest, DeviceThatGoesAwayIsSaidOnceAndDisconnects) {
  ui_.texts[LinkText::kPortLost] = "lost %s %s %d";
  ASSERT_EQ(connect(), 0);
  ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 1), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitForCompletions(1));
  // The adapter is pulled: the other side of the pseudo-terminal goes.
  sim_.kill();
  sim_.waitForFinished(3000);
  QElapsedTimer t;
  t.start();
  while (link_->IsConnected() && t.elapsed() < 3000) {
    clock_.advance(1000);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_FALSE(link_->IsConnected());
  // Time goes on: no further message, no retry on the dead line.
  for (int i = 0; i < 20; ++i) {
    clock_.advance(10000);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].substr(0, 10), "lost COM1 ");
  EXPECT_NE(ui_.messages[0].find(device_), std::string::npos);
}

// Faults typed on the simulator's standard input reach the link with their
// codes, so that end-to-end runs can inject them.
TEST_F(SerialEndToEndTest, FaultsFromStandardInputEndRequestsWithTheirCodes) {
  ASSERT_EQ(connect(), 0);
  ASSERT_EQ(link_->StatusHolen(window_.hwnd(), kStatusCompletion, status_, sizeof status_, 1), 0);
  clock_.advance(100);
  ASSERT_TRUE(waitForCompletions(1));
  struct Case {
    const char* command;
    int code;
    std::intptr_t value;
  };
  const Case cases[] = {{"nak 0012", iflib::ProtoResult::kNakWithReason, 0x12},
                        {"badcheck", iflib::ProtoResult::kBlockCheck, 0},
                        {"other", iflib::ProtoResult::kOtherStation, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(control(c.command)) << c.command;
    const std::size_t mark = window_.only(kStatusCompletion).size();
    QElapsedTimer t;
    t.start();
    bool seen = false;
    while (!seen && t.elapsed() < 5000) {
      clock_.advance(1000);
      waitForCompletions(window_.only(kStatusCompletion).size() + 1, 500);
      const auto done = window_.only(kStatusCompletion);
      for (std::size_t i = mark; i < done.size(); ++i)
        seen = seen || (done[i].wParam == static_cast<std::uintptr_t>(c.code) && done[i].lParam == c.value);
    }
    EXPECT_TRUE(seen) << c.command;
  }
  link_->CancelRequestsOfWindow(window_.hwnd());
  link_->Disconnect();
}

}  // namespace
}  // namespace ctrllink::testing
