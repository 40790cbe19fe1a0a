#pragma once
// One serial device, opened raw and exclusive, with a receive thread and
// writes that do not wait for the line. No Qt.
//
// The receive thread sleeps in poll() on the device and a wake-up event. It
// reads whatever is queued into a buffer of kReceiveBufferBytes guarded by a
// lock, and calls the owner's notify function after each read (from the
// receive thread). The owner takes the bytes with take(); while the buffer is
// full the thread stops reading and the bytes wait in the driver.
//
// write() tries the device at once; what the device does not take goes to the
// receive thread, which finishes it when the line has room. The next write
// first waits for that, so writes reach the line in order.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/SerialConstants.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/SerialSettings.h"

namespace platform::serial {

// What the device was asked for and what of it the device took. A pseudo-
// terminal keeps the termios fields but has no modem lines, so tests check
// parity and character size here and through applyLineSettings.
// How the receive side of a port behaves; set before open(). The defaults
// are the link's: a large buffer and a thread that never gives up.
struct ReceiveLimits {
  std::size_t bufferBytes = kReceiveBufferBytes;
  // Read errors in a row after which the receive thread ends (0: never);
  // the thread ends at error errorLimit + 1, after reporting it.
  int errorLimit = 0;
  int errorBackoffMs = kErrorBackoffMs;
};

struct LineRecord {
  SerialSettings requested;
  bool termiosApplied = false;  // tcsetattr accepted the settings as asked
  bool pseudoTerminal = false;  // a pty: it may refuse parity and runs raw 8N1 then
  ModemLines modemLines;        // the DTR/RTS levels asked for (modemLinesFor)
  bool modemLinesSet = false;   // DTR/RTS could be driven (not on a pty)
  unsigned readBackCflag = 0;   // c_cflag as the device reports it after open
};

class SerialPort {
 public:
  // error 0: bytes were added to the buffer; otherwise the errno of a failed
  // read. Runs on the receive thread.
  using Notify = std::function<void(int error)>;

  enum : int { kOpened = 0, kAlreadyOpen = 1, kCannotOpen = 2 };

  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // kOpened, kAlreadyOpen, kCannotOpen (missing, busy, not a terminal), or
  // -errno when the settings are refused.
  int open(const std::string& device, const SerialSettings& settings, Notify notify);
  // Ends the receive thread, drops DTR, discards both directions, closes.
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // The errno of the last failed open (EBUSY: held by another program,
  // ENOTTY: not a terminal); 0 after a good one.
  int openError() const { return openError_; }
  // The errno of the last failed read since the port opened; 0 while none
  // failed. Any thread.
  int lineError() const { return lineError_; }
  const LineRecord& record() const { return record_; }

  void setReceiveLimits(const ReceiveLimits& limits) { limits_ = limits; }
  // -1 while the receive thread reads; once it ended after too many errors in
  // a row, the last error.
  int readResult() const { return readResult_.load(); }
  // Called with 0 or an errno once every byte of a write() has gone to the
  // device (on the writing or the receive thread). Set before open().
  void setWriteDone(Notify done) { writeDone_ = std::move(done); }
  // Applies new line settings to the open port: 0 or an errno (-1 not open).
  int applySettings(const SerialSettings& settings);

  // Appends every received byte to `out` and empties the buffer; the count
  // taken. Any thread.
  std::size_t take(std::vector<std::uint8_t>& out);
  std::size_t buffered() const;

  // 0 issued; -1 not open; otherwise the errno of the previous write, which
  // failed (this one is then not issued).
  int write(const std::uint8_t* data, std::size_t length);
  // Waits until nothing is left to write; false after timeoutMs.
  bool flushWrites(int timeoutMs);

 private:
  int configureLine(int fd, const SerialSettings& settings);
  int startReceiving(int fd, Notify notify);
  void receiveLoop();
  int readAvailable();  // errno of a failed read, else 0
  bool hungUp() const;
  void writePending();
  void wake();

  void reportWriteDone(int error);
  bool countError(int error);  // true when the thread is to end

  int fd_ = -1;
  int wakeFd_ = -1;
  int openError_ = 0;
  std::atomic<int> lineError_{0};
  Notify notify_;
  Notify writeDone_;
  ReceiveLimits limits_;
  int errorsInRow_ = 0;
  std::atomic<int> readResult_{-1};
  LineRecord record_;
  std::thread thread_;
  std::atomic<bool> running_{false};

  mutable std::mutex rxMutex_;
  std::vector<std::uint8_t> rx_;  // at most kReceiveBufferBytes

  std::mutex txMutex_;
  std::condition_variable txDone_;
  std::vector<std::uint8_t> tx_;  // bytes the device has not taken yet
  std::size_t txSent_ = 0;
  int txError_ = 0;
};

}  // namespace platform::serial
