// The terminal's port: [ComSettings], the receive cap, the end of the read
// thread after too many errors, and both write modes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/tests/support/KomFixture.h"
#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

namespace kvxtty {
namespace {

using testing::Recorder;

TEST(CKvxTtyTest, SettingsDefaultToNineSixHundredEightEvenOneOnCom1AndReadBack) {
  suite::testing::TempFolder dir("kvxtty-ini");
  const std::string ini = dir / "kvxtty.ini";
  CKvxTty tty;
  tty.ReadSettings(ini);
  EXPECT_EQ(tty.baudRate_, 9600u);
  EXPECT_EQ(tty.sendBinBaud_, 9600u);
  EXPECT_EQ(tty.byteSize_, 8);
  EXPECT_EQ(tty.parity_, 2);
  EXPECT_EQ(tty.stopBits_, 0);
  EXPECT_EQ(tty.portName_, "COM1");

  // Each value differs from its default, so a setting that was not written would read back as the
  // default and fail the comparison.
  tty.baudRate_ = 38400;
  tty.sendBinBaud_ = 56000;
  tty.byteSize_ = 7;
  tty.parity_ = 1;
  tty.stopBits_ = 2;
  tty.portName_ = "COM12";
  ASSERT_EQ(tty.WriteSettings(ini), 0);
  // The raw bytes are checked as well, because reading back alone would not show the line ends in
  // the file.
  const std::string text = suite::testing::readBytes(ini);
  EXPECT_NE(text.find("Baudrate=38400\r\n"), std::string::npos);
  CKvxTty back;
  back.ReadSettings(ini);
  EXPECT_EQ(back.LineSettings(0), tty.LineSettings(0));
  EXPECT_EQ(back.sendBinBaud_, 56000u);
  EXPECT_EQ(back.portName_, "COM12");

  // The port name holds at most nine characters.
  platform::profile::writeString(ini, "ComSettings", "ComPort", "COM123456789");
  back.ReadSettings(ini);
  EXPECT_EQ(back.portName_, "COM123456");
}

// A raw pseudo-terminal whose master the test holds, mapped as COM7.
class PortTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
  // master_ before closing it.
  void SetUp() override {
    testing::ensureCoreApp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    const std::string device = ptsname(master_);
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave, &t);
    // Raw mode stops echo and the translation of line ends, so both sides see exactly the bytes
    // written.
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    close(slave);
    const std::string ini = dir_ / "TARVOS.ini";
    platform::profile::writeString(ini, "Ports", "COM7", device);
    // COM9 is mapped to a missing device to give the tests a port that fails to open.
    platform::profile::writeString(ini, "Ports", "COM9", dir_ / "no-such-device");
    tty_.SetMainIni(ini);
    tty_.SetErrorBackoffMs(1);
  }
  void TearDown() override {
    // The port closes before the master, so an ordinary test does not end with read errors from a
    // vanished line.
    tty_.Close();
    if (master_ >= 0) close(master_);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads by count, not up to a line end. It gives up after 3 s and returns what has come, so
  // callers must check the result; the last read may also bring more than count.
  std::string readLine(std::size_t count) {
    std::string got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < 3000) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[8192];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Messages reach the recorders only while events are processed here. The condition is evaluated
  // once more for the return value, so it must stay true when called again.
  bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      std::this_thread::yield();
    }
    return done();
  }

  int master_ = -1;
  suite::testing::TempFolder dir_{"kvxtty-port"};
  // Declared before view_, which takes its address.
  platform::msg::ManualClock clock_;
  CKvxTty tty_;
  Recorder view_{&clock_};
};

TEST_F(PortTest, OpensThroughThePortsMappingOnceAndSendsNothingWhileClosed) {
  std::string traces;
  tty_.SetTrace([&](std::uint32_t kind, const std::string& text) {
    EXPECT_EQ(kind, kTracePort);
    traces += text + "|";
  });
  const std::uint8_t x = 'x';
  EXPECT_EQ(tty_.Send(&x, 1), 0);
  EXPECT_GT(tty_.Open(view_.hwnd(), platform::msg::Hwnd::Null, "COM9"), 0);
  ASSERT_EQ(tty_.Open(view_.hwnd(), platform::msg::Hwnd::Null, "COM7"), 0);
  EXPECT_EQ(tty_.Open(view_.hwnd(), platform::msg::Hwnd::Null), -1);
  EXPECT_EQ(tty_.portName_, "COM7");
  // No settings were read, so even parity is the default that a new CKvxTty brings along.
  EXPECT_EQ(tty_.LineRecord().requested.parity, platform::serial::Parity::Even);
  EXPECT_EQ(tty_.Close(), 0);
  EXPECT_EQ(tty_.Close(), 0);
  EXPECT_TRUE(view_.messages.empty());
  // The order shows that the second Open leaves the port alone and that the second Close, though
  // it returns 0, traces nothing.
  EXPECT_EQ(traces,
            "could not open com (CreateFile)|COM7 opened|com already open|ReadThread finished|"
            "TransmitThread finished|COM7 closed|");
}

TEST_F(PortTest, UncollectedBytesStopAtTheReceiveCap) {
  // The recorder leaves the bytes in the buffer, so only the test's own take() calls empty it.
  view_.collect = false;
  ASSERT_EQ(tty_.Open(view_.hwnd(), platform::msg::Hwnd::Null, "COM7"), 0);
  send(std::string(5000, 'a'));
  ASSERT_TRUE(pumpUntil([&] { return !view_.only(WM_SERIAL_DATA).empty(); }));
  // Let the read thread run into the cap before anyone collects.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 50) std::this_thread::yield();
  // The message carries a pointer to the port's buffer, and the same buffer is used again below
  // for the rest.
  auto* buffer = reinterpret_cast<ReceivedBytes*>(view_.only(WM_SERIAL_DATA).front().lParam);
  const std::string first = buffer->take();
  EXPECT_EQ(first.size(), kReceiveBufferBytes);
  // Nothing is lost: the rest waited in the driver and follows.
  std::string rest;
  ASSERT_TRUE(pumpUntil([&] {
    rest += buffer->take();
    return rest.size() == 5000 - kReceiveBufferBytes;
  }));
}

TEST_F(PortTest, TheEleventhErrorInARowEndsTheReadThread) {
  ASSERT_EQ(tty_.Open(view_.hwnd(), platform::msg::Hwnd::Null, "COM7"), 0);
  EXPECT_EQ(tty_.CloseIfReadEnded(), -1);
  close(master_);  // the line's other end is gone: every read fails
  master_ = -1;
  // Waits for at least eleven; the 30 ms of further pumping below would reveal a twelfth.
  ASSERT_TRUE(pumpUntil([&] { return view_.only(WM_SERIAL_DATA).size() >= 11; }));
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 30) QCoreApplication::processEvents();
  const auto errors = view_.only(WM_SERIAL_DATA);
  EXPECT_EQ(errors.size(), 11u);  // ten are reported and survived, the eleventh ends it
  // A zero lParam marks an error, where a data message carries its buffer.
  for (const auto& e : errors) EXPECT_EQ(e.lParam, 0);
  EXPECT_NE(tty_.CloseIfReadEnded(), -1);
  EXPECT_FALSE(tty_.IsOpen());
}

TEST_F(PortTest, WritesReportTheirEndInBothModes) {
  // A recorder of its own receives the reports of finished writes, apart from the view's data
  // messages.
  Recorder tx(&clock_);
  ASSERT_EQ(tty_.Open(view_.hwnd(), tx.hwnd(), "COM7"), 0);
  const std::string first = "waited";
  EXPECT_EQ(tty_.SendText(first), -1);
  ASSERT_TRUE(pumpUntil([&] { return tx.only(WM_SERIAL_SENT).size() == 1; }));
  EXPECT_EQ(static_cast<std::intptr_t>(tx.only(WM_SERIAL_SENT)[0].wParam), -1);

  ASSERT_EQ(tty_.SetTransmitThreadRunning(true), 0);
  const std::string big(70000, 'b');  // more than the line takes at once
  std::string got;
  // The 70000 bytes do not fit the line at once and the next SendText waits for them, so another
  // thread has to read meanwhile. It expects 6 + 70000 + 1 = 70007 bytes, as "waited" has not been
  // read yet.
  std::thread reader([&] { got = readLine(first.size() + big.size() + 1); });
  EXPECT_EQ(tty_.SendText(big), -1);
  EXPECT_EQ(tty_.SendText("c"), -1);  // waits for the first, then is handed over
  // The thread writes got, so it must have ended before the comparison.
  reader.join();
  // Compared as a truth value so that a failure prints the size instead of 70000 characters.
  EXPECT_TRUE(got == first + big + "c") << got.size();
  ASSERT_TRUE(pumpUntil([&] { return tx.only(WM_SERIAL_SENT).size() == 3; }));
  // Entry 0 is the write made without the transmit thread, which reported -1; the two made through
  // the thread report 1.
  EXPECT_EQ(tx.only(WM_SERIAL_SENT)[1].wParam, 1u);
  EXPECT_EQ(tx.only(WM_SERIAL_SENT)[2].wParam, 1u);
  EXPECT_EQ(tx.only(WM_SERIAL_SENT)[2].lParam, -1);
}

}  // namespace
}  // namespace kvxtty
