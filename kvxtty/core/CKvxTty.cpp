/*
 * Joins the serial port to the message queue. The port's threads call OnReceived and OnWritten,
 * which post WM_SERIAL_DATA and WM_SERIAL_SENT; the bytes stay in the port until the receiving
 * window collects them through PortBuffer::take(). Each notify window has its own mutex, because
 * windows are exchanged while those threads run, and writeMutex_ keeps writes and changes of the
 * write mode apart.
 */
#include "kvxtty/core/CKvxTty.h"

#include <cerrno>
#include <vector>

#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/msg/Messages.h"
#include "platform/serial/PortMapping.h"

namespace kvxtty {

using platform::msg::Hwnd;
using platform::msg::PostMessage;

namespace {
constexpr platform::msg::LParam kSentLParam = -1;
}  // namespace

CKvxTty::CKvxTty() : mainIni_(platform::serial::defaultMainIni()) {}

// The callbacks use members that are destroyed before port_, so the port is closed while they
// still exist.
CKvxTty::~CKvxTty() { Close(); }

std::string CKvxTty::PortBuffer::take() {
  std::vector<std::uint8_t> bytes;
  port_.take(bytes);
  return std::string(bytes.begin(), bytes.end());
}

platform::serial::SerialSettings CKvxTty::LineSettings(std::uint32_t baud) const {
  platform::serial::SerialSettings s;
  s.baudRate = baud != 0 ? baud : baudRate_;
  s.dataBits = byteSize_;
  // A stored value above 2 becomes 0 before the cast, so parity 5 means none and stop bits 3 means
  // one.
  s.parity = static_cast<platform::serial::Parity>(parity_ <= 2 ? parity_ : 0);
  s.stopBits = static_cast<platform::serial::StopBits>(stopBits_ <= 2 ? stopBits_ : 0);
  s.dsrHandshake = dtrControl_;
  s.hardwareHandshake = ctsFlow_;
  s.xonXoff = xonXoff_;
  s.abortOnError = abortOnError_;
  return s;
}

void CKvxTty::Trace(const std::string& text) const {
  if (trace_) trace_(kTracePort, text);
}

int CKvxTty::Open(Hwnd receiveWindow, Hwnd transmitWindow, const std::string& portName) {
  if (port_.isOpen()) {
    Trace("com already open");
    return -1;
  }
  if (!portName.empty()) portName_ = portName;
  device_ = platform::serial::devicePath(portName_, mainIni_);
  const std::string& device = device_;
  if (device.empty()) {
    Trace("could not open com (CreateFile)");
    return ENOENT;
  }
  platform::serial::ReceiveLimits limits;
  limits.bufferBytes = kReceiveBufferBytes;
  limits.errorLimit = kConsecutiveErrorLimit;
  if (errorBackoffMs_ >= 0) limits.errorBackoffMs = errorBackoffMs_;
  port_.setReceiveLimits(limits);
  port_.setWriteDone([this](int error) { OnWritten(error); });
  // Both windows are set before the port opens, since the read thread may report at once and
  // OnReceived drops a report that has no window.
  SetNotifyWindow(receiveWindow, NotifySlot::Receive);
  SetNotifyWindow(transmitWindow, NotifySlot::Transmit);
  threadRunning_ = false;
  threadWrites_ = 0;
  const int r = port_.open(device, LineSettings(0), [this](int error) { OnReceived(error); });
  if (r == platform::serial::SerialPort::kOpened) {
    Trace(portName_ + " opened");
    return 0;
  }
  if (r < 0) {
    Trace("could not init com (SetComState)");
    return r;
  }
  Trace("could not open com (CreateFile)");
  return ENOENT;
}

std::string CKvxTty::OpenFailureText(const platform::serial::TextById& text) const {
  // A name that maps to no device cannot be opened as if it did not exist.
  const int error = device_.empty() ? ENOENT : port_.openError();
  if (port_.isOpen() || error == 0) return {};
  return platform::serial::OpenFailureText(text, {portName_, device_, error, mainIni_});
}

int CKvxTty::Close() {
  if (!port_.isOpen()) return 0;
  port_.close();
  threadRunning_ = false;
  Trace("ReadThread finished");
  Trace("TransmitThread finished");
  Trace(portName_ + " closed");
  return 0;
}

int CKvxTty::ApplyCommState(std::uint32_t baud) {
  if (!port_.isOpen()) return -1;
  return port_.applySettings(LineSettings(baud));
}

Hwnd CKvxTty::Window(NotifySlot slot) {
  if (slot == NotifySlot::Receive) {
    std::lock_guard lock(receiveWindowMutex_);
    return receiveWindow_;
  }
  std::lock_guard lock(transmitWindowMutex_);
  return transmitWindow_;
}

// Returns the window replaced, so that a temporary receiver can pass messages on to it and put it
// back later.
Hwnd CKvxTty::SetNotifyWindow(Hwnd window, NotifySlot slot) {
  if (slot == NotifySlot::Receive) {
    std::lock_guard lock(receiveWindowMutex_);
    const Hwnd previous = receiveWindow_;
    receiveWindow_ = window;
    return previous;
  }
  std::lock_guard lock(transmitWindowMutex_);
  const Hwnd previous = transmitWindow_;
  transmitWindow_ = window;
  return previous;
}

int CKvxTty::SetTransmitThreadRunning(bool on) {
  std::lock_guard lock(writeMutex_);
  threadRunning_ = on;
  return 0;
}

// With the transmit thread running the write is handed over and its end
// posted later; otherwise the write is waited for, as far as the line takes it.
int CKvxTty::Send(const std::uint8_t* data, std::size_t length) {
  if (!port_.isOpen()) return 0;
  std::lock_guard lock(writeMutex_);
  if (threadRunning_) {
    // Counted before the write, because OnWritten may run before write() returns; it would find 0
    // and post nothing. A refused write takes its count back.
    ++threadWrites_;
    const int r = port_.write(data, length);
    if (r == 0) return -1;
    --threadWrites_;
    return r;
  }
  int result = port_.write(data, length);
  // A zero from write() means accepted, not yet sent: success is -1, and a line that stalls past
  // kWriteWaitMs gives ETIMEDOUT.
  if (result == 0) result = port_.flushWrites(kWriteWaitMs) ? -1 : ETIMEDOUT;
  const Hwnd tx = Window(NotifySlot::Transmit);
  if (tx != Hwnd::Null)
    PostMessage(tx, WM_SERIAL_SENT, static_cast<platform::msg::WParam>(result), kSentLParam);
  return result;
}

int CKvxTty::SendByte(int value) {
  const auto b = static_cast<std::uint8_t>(value & 0xFF);
  return Send(&b, 1);
}

int CKvxTty::CloseIfReadEnded() {
  const int result = port_.readResult();
  if (result != -1) Close();
  return result;
}

// Read thread.
void CKvxTty::OnReceived(int error) {
  // The lock is held while posting, so once SetNotifyWindow has returned no further message goes
  // to the old receiver.
  std::lock_guard lock(receiveWindowMutex_);
  if (receiveWindow_ == Hwnd::Null) return;
  if (error != 0) {
    PostMessage(receiveWindow_, WM_SERIAL_DATA, static_cast<platform::msg::WParam>(error), 0);
    return;
  }
  // The message carries the address of buffer_, not the bytes, so this object must live until the
  // message is handled; a zero lParam marks an error instead.
  PostMessage(receiveWindow_, WM_SERIAL_DATA, 0, reinterpret_cast<platform::msg::LParam>(&buffer_));
}

// Writing thread: only writes handed over in transmit-thread mode report here.
void CKvxTty::OnWritten(int error) {
  int pending = threadWrites_.load();
  // Lowers the count by one but never below 0. A failed exchange reloads pending and tries again;
  // a waited write finds 0 and posts nothing here, as Send posts for it.
  while (pending > 0 && !threadWrites_.compare_exchange_weak(pending, pending - 1)) {}
  if (pending <= 0) return;
  const Hwnd tx = Window(NotifySlot::Transmit);
  if (tx != Hwnd::Null) PostMessage(tx, WM_SERIAL_SENT, error == 0 ? 1 : 0, kSentLParam);
}

}  // namespace kvxtty
