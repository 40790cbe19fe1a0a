#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/SerialConstants.h"
#include "platform/serial/SerialPort.h"

using namespace platform::serial;

namespace {

// A pseudo-terminal: the port opens the slave, the test plays the line's
// other end on the master.
class Pty {
 public:
  Pty() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // The test keeps no slave descriptor, so the port's exclusive open holds.
    ::close(slave_);
  }
  ~Pty() { ::close(master_); }
  const std::string& path() const { return path_; }
  void send(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  std::string readFor(std::size_t count, int timeoutMs = 2000) const {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(SerialPortTest, OpenTwiceMissingDeviceAndTheRecordOfWhatWasAsked) {
  Pty pty;
  ASSERT_FALSE(pty.path().empty());
  SerialPort port;
  EXPECT_EQ(port.open("/dev/does-not-exist-kvx", SerialSettings{}, {}), SerialPort::kCannotOpen);
  EXPECT_FALSE(port.isOpen());

  SerialSettings sevenEven;
  sevenEven.dataBits = 7;
  sevenEven.baudRate = 19200;
  ASSERT_EQ(port.open(pty.path(), sevenEven, {}), SerialPort::kOpened);
  EXPECT_EQ(port.open(pty.path(), SerialSettings{}, {}), SerialPort::kAlreadyOpen);
  EXPECT_EQ(port.record().requested, sevenEven);  // the second open changed nothing
  EXPECT_TRUE(port.record().pseudoTerminal);  // which may or may not carry 7E1: the record has what was asked
  EXPECT_FALSE(port.record().modemLinesSet);  // a pty has no DTR or RTS

  SerialPort second;  // exclusive: another opener is refused (root may pass)
  if (geteuid() != 0) {
    EXPECT_EQ(second.open(pty.path(), SerialSettings{}, {}), SerialPort::kCannotOpen);
  }
  port.close();
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(second.open(pty.path(), SerialSettings{}, {}), SerialPort::kOpened);
}

// DTR is driven only for the DSR handshake and RTS only for the hardware
// handshake; the record keeps what was asked even where a pty has no lines.
TEST(SerialPortTest, ModemLinesFollowTheHandshakeFlags) {
  struct Case {
    const char* name;
    bool dsr;
    bool hardware;
    ModemLines lines;
  };
  const Case cases[] = {
      {"no handshake: both low", false, false, {false, false}},
      {"DSR handshake: DTR", true, false, {true, false}},
      {"hardware handshake: RTS", false, true, {false, true}},
      {"both", true, true, {true, true}},
  };
  Pty pty;
  ASSERT_FALSE(pty.path().empty());
  for (const Case& c : cases) {
    SerialSettings settings;
    settings.dsrHandshake = c.dsr;
    settings.hardwareHandshake = c.hardware;
    EXPECT_EQ(modemLinesFor(settings), c.lines) << c.name;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path(), settings, {}), SerialPort::kOpened) << c.name;
    EXPECT_EQ(port.record().modemLines, c.lines) << c.name;
    EXPECT_FALSE(port.record().modemLinesSet) << c.name;  // a pty has no DTR or RTS
  }
}

TEST(SerialPortTest, BytesBothWaysAndAFullBufferLeavesTheRestInTheDriver) {
  Pty pty;
  SerialPort port;
  std::atomic<int> notices{0};
  ASSERT_EQ(port.open(pty.path(), SerialSettings{},
                      [&](int error) {
                        if (error == 0) ++notices;
                      }),
            SerialPort::kOpened);

  const std::string out = "\x05\x41\x02SX\x03\x30\x3a";
  ASSERT_EQ(port.write(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), 0);
  ASSERT_EQ(port.write(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), 0);
  EXPECT_EQ(pty.readFor(2 * out.size()), out + out);

  // The line may hold less than the whole block: send it from a thread of its own.
  std::thread sender([&] { pty.send(std::string(30000, 'x')); });
  ASSERT_TRUE(waitFor([&] { return port.buffered() == kReceiveBufferBytes; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(port.buffered(), kReceiveBufferBytes);  // no more than the buffer holds
  std::vector<std::uint8_t> got;
  EXPECT_EQ(port.take(got), kReceiveBufferBytes);
  // Taking makes room: the rest comes without any new character arriving.
  ASSERT_TRUE(waitFor([&] { return port.buffered() == 30000 - kReceiveBufferBytes; }));
  port.take(got);
  sender.join();
  EXPECT_EQ(got.size(), 30000u);
  EXPECT_GE(notices.load(), 2);
}

TEST(SerialPortTest, LongWritesFinishInTheBackgroundAndCloseEndsAWaitingThread) {
  Pty pty;
  SerialPort port;
  ASSERT_EQ(port.open(pty.path(), SerialSettings{}, {}), SerialPort::kOpened);
  // More than a pty takes at once: write() returns at once, the rest follows.
  const std::vector<std::uint8_t> big(16384 * 4, 0x55);
  ASSERT_EQ(port.write(big.data(), big.size()), 0);
  EXPECT_EQ(pty.readFor(big.size()).size(), big.size());
  EXPECT_TRUE(port.flushWrites(2000));
  const auto start = std::chrono::steady_clock::now();
  port.close();  // the receive thread sleeps in poll(): close must wake it
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(port.write(big.data(), 1), -1);
}

}  // namespace
