#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/serial/LineSettings.h"
#include "platform/serial/SerialConstants.h"
#include "platform/serial/UniqueFd.h"

namespace platform::serial {

namespace {

// Unix98 pseudo-terminal slaves (/dev/pts/N) have majors 136 to 143.
bool isPseudoTerminal(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

// A pseudo-terminal may refuse what only a UART has (parity, other character
// sizes); the simulator line then runs raw 8N1 and the record says so.
bool applyPlainLine(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  SerialSettings plain;
  plain.parity = Parity::None;
  return applyLineSettings(t, plain) && tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

SerialPort::~SerialPort() { close(); }

int SerialPort::open(const std::string& device, const SerialSettings& settings, Notify notify) {
  if (fd_ >= 0) return kAlreadyOpen;
  openError_ = 0;
  lineError_ = 0;
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    openError_ = errno;
    return kCannotOpen;
  }
  if (!isatty(fd.get()) || ioctl(fd.get(), TIOCEXCL) != 0) {
    openError_ = isatty(fd.get()) ? EBUSY : ENOTTY;
    return kCannotOpen;
  }
  if (const int result = configureLine(fd.get(), settings); result != kOpened) return result;
  if (const int result = startReceiving(fd.get(), std::move(notify)); result != kOpened) return result;
  fd.release();  // the port owns it now
  return kOpened;
}

// Line settings, then the modem lines; the record notes what was asked and
// what the device took.
int SerialPort::configureLine(int fd, const SerialSettings& settings) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    openError_ = EBUSY;
    return kCannotOpen;
  }
  record_ = LineRecord{};
  record_.requested = settings;
  if (!applyLineSettings(t, settings)) return -EINVAL;
  tcflush(fd, TCIOFLUSH);
  record_.pseudoTerminal = isPseudoTerminal(fd);
  record_.termiosApplied = tcsetattr(fd, TCSANOW, &t) == 0;
  if (!record_.termiosApplied && !(record_.pseudoTerminal && applyPlainLine(fd))) return -errno;
  termios back{};
  if (tcgetattr(fd, &back) == 0) record_.readBackCflag = static_cast<unsigned>(back.c_cflag);
  // DTR follows the DSR handshake flag, RTS the hardware handshake; a line
  // not asked for is held low. A pty has no modem lines, which only the
  // record shows.
  record_.modemLines = modemLinesFor(settings);
  int raise = (record_.modemLines.dtr ? TIOCM_DTR : 0) | (record_.modemLines.rts ? TIOCM_RTS : 0);
  int lower = (TIOCM_DTR | TIOCM_RTS) & ~raise;
  record_.modemLinesSet =
      (raise == 0 || ioctl(fd, TIOCMBIS, &raise) == 0) && (lower == 0 || ioctl(fd, TIOCMBIC, &lower) == 0);
  return kOpened;
}

int SerialPort::startReceiving(int fd, Notify notify) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return -errno;
  fd_ = fd;
  notify_ = std::move(notify);
  rx_.clear();
  rx_.reserve(limits_.bufferBytes);
  errorsInRow_ = 0;
  readResult_ = -1;
  tx_.clear();
  txSent_ = 0;
  txError_ = 0;
  running_ = true;
  thread_ = std::thread(&SerialPort::receiveLoop, this);
  return kOpened;
}

void SerialPort::close() {
  if (fd_ < 0) return;
  running_ = false;
  wake();
  if (thread_.joinable()) thread_.join();
  int dtr = TIOCM_DTR;
  ioctl(fd_, TIOCMBIC, &dtr);  // fails on a pty; nothing to drop there
  tcflush(fd_, TCIOFLUSH);
  // Exclusive mode belongs to the tty, not to this descriptor: lift it, or
  // the next opener finds the port taken while another holder keeps it open.
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  ::close(wakeFd_);
  fd_ = -1;
  wakeFd_ = -1;
  {
    std::lock_guard lock(txMutex_);
    tx_.clear();
    txSent_ = 0;
  }
  txDone_.notify_all();
  std::lock_guard lock(rxMutex_);
  rx_.clear();
}

std::size_t SerialPort::take(std::vector<std::uint8_t>& out) {
  std::size_t n = 0;
  bool wasFull = false;
  {
    std::lock_guard lock(rxMutex_);
    n = rx_.size();
    wasFull = n >= limits_.bufferBytes;
    out.insert(out.end(), rx_.begin(), rx_.end());
    rx_.clear();
  }
  if (wasFull) wake();  // the thread stopped reading for lack of room
  return n;
}

std::size_t SerialPort::buffered() const {
  std::lock_guard lock(rxMutex_);
  return rx_.size();
}

int SerialPort::write(const std::uint8_t* data, std::size_t length) {
  if (fd_ < 0) return -1;
  std::unique_lock lock(txMutex_);
  const bool idle = txDone_.wait_for(lock, std::chrono::milliseconds(kPreviousWriteWaitMs),
                                     [&] { return tx_.empty() || fd_ < 0; });
  if (!idle) return ETIMEDOUT;
  if (txError_ != 0) {
    const int error = txError_;
    txError_ = 0;
    return error;
  }
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd_, data + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      txError_ = errno;  // reported by the next write: this one was accepted
      lock.unlock();
      reportWriteDone(txError_);
      return 0;
    }
    break;
  }
  if (done == length) {
    lock.unlock();
    reportWriteDone(0);
    return 0;
  }
  tx_.assign(data + done, data + length);
  txSent_ = 0;
  lock.unlock();
  wake();
  return 0;
}

bool SerialPort::flushWrites(int timeoutMs) {
  std::unique_lock lock(txMutex_);
  return txDone_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return tx_.empty(); });
}

void SerialPort::wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void SerialPort::receiveLoop() {
  bool failed = false;
  while (running_) {
    bool room = false;
    bool pendingTx = false;
    {
      std::lock_guard lock(rxMutex_);
      room = rx_.size() < limits_.bufferBytes;
    }
    {
      std::lock_guard lock(txMutex_);
      pendingTx = !tx_.empty();
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, 0, 0}};
    if (room && !failed) fds[1].events |= POLLIN;
    if (pendingTx) fds[1].events |= POLLOUT;
    // A hung-up device reports POLLHUP whatever is asked: leave it out while
    // backing off, or the loop would spin.
    if (failed && !pendingTx) fds[1].fd = -1;
    const int ready = poll(fds, 2, failed ? limits_.errorBackoffMs : -1);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }
    if (ready == 0) failed = false;  // back-off over: try the device again
    if (fds[1].revents & POLLOUT) writePending();
    if (failed) continue;
    if (!(fds[1].revents & (POLLIN | POLLERR | POLLHUP))) continue;
    const int error = readAvailable();
    failed = error != 0;
    if (failed && countError(error)) break;
  }
}

int SerialPort::readAvailable() {
  std::uint8_t chunk[4096];
  int error = 0;
  std::size_t got = 0;
  for (;;) {
    std::size_t room = 0;
    {
      std::lock_guard lock(rxMutex_);
      room = limits_.bufferBytes - rx_.size();
    }
    if (room == 0) break;
    const ssize_t n = ::read(fd_, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n > 0) {
      std::lock_guard lock(rxMutex_);
      rx_.insert(rx_.end(), chunk, chunk + n);
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      error = errno;
      break;
    }
    // Nothing queued (a raw line without VMIN answers 0 rather than EAGAIN):
    // only a line whose other side is gone counts as an error.
    if (got == 0 && hungUp()) error = EIO;
    break;
  }
  if (got > 0) errorsInRow_ = 0;
  if (got > 0 && notify_) notify_(0);
  if (error != 0) lineError_ = error;  // the notice goes out through countError
  return error;
}

bool SerialPort::hungUp() const {
  pollfd fd{fd_, 0, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0;
}

// Reports the error; past the limit the thread's result is set first, so that
// the owner sees the read ended when the report reaches it.
bool SerialPort::countError(int error) {
  ++errorsInRow_;
  const bool ends = limits_.errorLimit > 0 && errorsInRow_ > limits_.errorLimit;
  if (ends) readResult_ = error;
  if (notify_) notify_(error);
  return ends;
}

void SerialPort::reportWriteDone(int error) {
  if (writeDone_) writeDone_(error);
}

int SerialPort::applySettings(const SerialSettings& settings) {
  if (fd_ < 0) return -1;
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return errno;
  if (!applyLineSettings(t, settings)) return EINVAL;
  record_.requested = settings;
  if (tcsetattr(fd_, TCSANOW, &t) == 0) return 0;
  // A pseudo-terminal keeps its raw line; the record has what was asked.
  return record_.pseudoTerminal ? 0 : errno;
}

void SerialPort::writePending() {
  std::unique_lock lock(txMutex_);
  while (txSent_ < tx_.size()) {
    const ssize_t n = ::write(fd_, tx_.data() + txSent_, tx_.size() - txSent_);
    if (n > 0) {
      txSent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    txError_ = n < 0 ? errno : EIO;
    break;
  }
  const int error = txError_;
  tx_.clear();
  txSent_ = 0;
  lock.unlock();
  txDone_.notify_all();
  reportWriteDone(error);
}

}  // namespace platform::serial
