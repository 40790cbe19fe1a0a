#pragma once
// The serial transport: a COM port through the platform's serial layer. The
// port name ("COM3", "\\.\COM12") becomes a device path through the main
// INI's [Ports] section. The layer's receive thread posts WM_SERIAL_DATA to
// the receive window; writes do not wait for the line.

#include <atomic>
#include <mutex>
#include <string>

#include "link/core/CTransport.h"
#include "link/core/LinkConnection.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialSettings.h"

namespace ctrllink {

class CKvxTty : public CTransport {
 public:
  CKvxTty();
  ~CKvxTty() override;

  // Takes the serial settings of a connection record: port text "1" to "4"
  // names "COM<n>", any other "\\.\COM<n>"; baud rate and data bits are
  // decimal; parity "n"/"o"/"e", stop bits "1"/"1.5"/"2" and handshake
  // "0"/"1" without regard to case; a text that matches no choice keeps the
  // default (even parity, one stop bit, no handshake).
  void ApplyConnection(const LinkConnection& connection);

  // Port settings for the next Open.
  void SetPortName(std::string name) { portName_ = std::move(name); }
  const std::string& GetPortName() const { return portName_; }
  platform::serial::SerialSettings& Settings() { return settings_; }
  const platform::serial::SerialSettings& Settings() const { return settings_; }
  // The main INI with the [Ports] mapping (default: the program folder's).
  void SetMainIni(std::string path) { mainIni_ = std::move(path); }
  // What the serial layer was asked for at the last Open.
  const platform::serial::LineRecord& LineRecord() const { return port_.record(); }

  int Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd writeWindow) override;
  int Close() override;
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, int which) override;
  int SetBaudRate(std::uint32_t rate) override;
  platform::msg::UINT GetDataMessage() const override;
  platform::msg::UINT GetWriteMessage() const override;
  std::uint32_t GetReceiveCapacity() const override;
  std::uint32_t GetSendCapacity() const override;
  std::uint32_t GetReceiveUnit() const override { return 1; }
  std::uint32_t GetFirstRequestAttempts() const override;
  int GetConnectText() const override;
  int GetDisconnectText() const override;
  int GetEndByteMode() const override { return 0; }
  int Write(const std::uint8_t* data, std::uint32_t length) override;
  bool TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) override;
  std::string OpenFailureText(LinkUi& ui) const override;
  std::string LineLostText(LinkUi& ui) const override;

 private:
  void OnPortData(int error);

  std::string portName_ = "COM1";
  std::string mainIni_;
  std::string device_;  // the device path of the last Open
  platform::serial::SerialSettings settings_;
  platform::serial::SerialPort port_;
  std::mutex notifyMutex_;  // guards the two windows against the receive thread
  platform::msg::Hwnd receiveWindow_ = platform::msg::Hwnd::Null;
  platform::msg::Hwnd writeWindow_ = platform::msg::Hwnd::Null;
  std::atomic<platform::msg::WParam> session_{0};
};

}  // namespace ctrllink
