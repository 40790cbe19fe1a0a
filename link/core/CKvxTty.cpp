/*
 * Carries the link's bytes over a serial port and tells the link's windows by posted messages what
 * happened. ApplyConnection fills the settings, Open maps the port name to a device and starts a
 * new session, and from then on the port's receive thread calls OnPortData, which posts that
 * session's number. The link hands the number back to TakeReceived, which refuses it once the port
 * was closed or reopened. The two windows are shared with the receive thread and guarded by
 * notifyMutex_.
 */
#include "link/core/CKvxTty.h"

#include <cerrno>

#include "link/core/LinkConnection.h"
#include "link/core/LinkConstants.h"
#include "link/core/SerialFailureText.h"
#include "link/core/TransportSession.h"
#include "platform/msg/Messages.h"
#include "platform/serial/DeviceInfo.h"
#include "platform/serial/PortMapping.h"
#include "platform/text/Text.h"

namespace ctrllink {

using platform::msg::Hwnd;

CKvxTty::CKvxTty() : mainIni_(platform::serial::defaultMainIni()) {}

// Closed in the body because the mutex, windows and session that OnPortData uses are declared
// after port_ and would be destroyed before it.
CKvxTty::~CKvxTty() { Close(); }

void CKvxTty::ApplyConnection(const LinkConnection& c) {
  using platform::serial::Parity;
  using platform::serial::StopBits;
  using platform::text::equalsNoCase;
  const std::string& port = c.settings[0];
  const bool shortName = port == "1" || port == "2" || port == "3" || port == "4";
  portName_ = shortName ? "COM" + port : "\\\\.\\COM" + port;
  settings_.baudRate = static_cast<std::uint32_t>(platform::text::toLong(c.settings[1]));
  settings_.dataBits = static_cast<std::uint8_t>(platform::text::toLong(c.settings[2]));
  // A text that matches nothing writes nothing, so the field keeps what it held before the call.
  // The same goes for stop bits and handshake below.
  if (equalsNoCase(c.settings[3], "n")) settings_.parity = Parity::None;
  if (equalsNoCase(c.settings[3], "o")) settings_.parity = Parity::Odd;
  if (equalsNoCase(c.settings[3], "e")) settings_.parity = Parity::Even;
  if (c.settings[4] == "1") settings_.stopBits = StopBits::One;
  if (c.settings[4] == "1.5") settings_.stopBits = StopBits::OneAndHalf;
  if (c.settings[4] == "2") settings_.stopBits = StopBits::Two;
  if (c.settings[5] == "0") settings_.hardwareHandshake = false;
  if (c.settings[5] == "1") settings_.hardwareHandshake = true;
}

int CKvxTty::Open(Hwnd receiveWindow, Hwnd writeWindow) {
  if (port_.isOpen()) return 1;
  device_ = platform::serial::devicePath(portName_, mainIni_);
  // device_ stays empty here, which is how OpenFailureText later tells an unmapped name from a
  // device that refused to open.
  if (device_.empty()) return platform::serial::SerialPort::kCannotOpen;
  {
    std::lock_guard lock(notifyMutex_);
    receiveWindow_ = receiveWindow;
    writeWindow_ = writeWindow;
  }
  // The session and the windows are set before the port opens, since OnPortData may run on the
  // receive thread as soon as it does.
  session_ = NextTransportSession();
  return port_.open(device_, settings_, [this](int error) { OnPortData(error); });
}

int CKvxTty::Close() {
  port_.close();
  // From here a data message still waiting in the window's queue carries an outdated number, and
  // TakeReceived turns it down.
  session_ = 0;
  return 1;
}

Hwnd CKvxTty::SetNotifyWindow(Hwnd window, int which) {
  std::lock_guard lock(notifyMutex_);
  Hwnd& slot = which == 0 ? receiveWindow_ : writeWindow_;
  const Hwnd previous = slot;
  slot = window;
  return previous;
}

int CKvxTty::SetBaudRate(std::uint32_t rate) {
  // The open port is not told; the rate is handed over with settings_ at the next Open.
  settings_.baudRate = rate;
  return 1;
}

platform::msg::UINT CKvxTty::GetDataMessage() const { return WM_SERIAL_DATA; }
platform::msg::UINT CKvxTty::GetWriteMessage() const { return WM_SERIAL_WRITTEN; }
std::uint32_t CKvxTty::GetReceiveCapacity() const { return kSerialReceiveCapacity; }
std::uint32_t CKvxTty::GetSendCapacity() const { return kSerialSendCapacity; }
std::uint32_t CKvxTty::GetFirstRequestAttempts() const { return kSerialFirstRequestAttempts; }
int CKvxTty::GetConnectText() const { return LinkText::kSerialConnect; }
int CKvxTty::GetDisconnectText() const { return LinkText::kSerialDisconnect; }

int CKvxTty::Write(const std::uint8_t* data, std::uint32_t length) {
  const int result = port_.write(data, length);
  Hwnd writeWindow = Hwnd::Null;
  {
    std::lock_guard lock(notifyMutex_);
    // Copied under the lock and used after it, so the receive thread is not held up while the
    // message is posted.
    writeWindow = writeWindow_;
  }
  if (writeWindow != Hwnd::Null)
    platform::msg::PostMessage(writeWindow, WM_SERIAL_WRITTEN, static_cast<platform::msg::WParam>(result), 0);
  return result;
}

bool CKvxTty::TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) {
  // The test for 0 is needed because session_ is itself 0 while the port is closed, and the two
  // would compare equal.
  if (session == 0 || session != session_.load()) return false;
  port_.take(out);
  return true;
}

std::string CKvxTty::OpenFailureText(LinkUi& ui) const {
  // A name that maps to no device cannot be opened as if it did not exist.
  const int error = device_.empty() ? ENOENT : port_.openError();
  if (error == 0) return {};
  return SerialOpenFailureText(ui, {portName_, device_, error, mainIni_});
}

std::string CKvxTty::LineLostText(LinkUi& ui) const {
  const int error = port_.lineError();
  // Other line errors give an empty text; only a vanished device counts as a lost line.
  if (!platform::serial::deviceGone(error)) return {};
  return SerialLineLostText(ui, {portName_, device_, error, mainIni_});
}

// Receive thread.
void CKvxTty::OnPortData(int error) {
  std::lock_guard lock(notifyMutex_);
  if (receiveWindow_ == Hwnd::Null) return;
  // lParam 1 means data, 0 an error. The error number is not sent; LineLostText asks the port for
  // it.
  platform::msg::PostMessage(receiveWindow_, WM_SERIAL_DATA, session_.load(), error == 0 ? 1 : 0);
}

}  // namespace ctrllink
