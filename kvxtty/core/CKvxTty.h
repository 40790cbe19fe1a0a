#pragma once
// The terminal's serial port: one per process, opened by port name ("COM"n
// through the main INI's [Ports] mapping). The read thread collects up to
// 4096 bytes and posts WM_SERIAL_DATA to the receive window; the 11th read
// error in a row ends it. Writes either wait for the line, or, with the
// transmit thread running, return at once and post WM_SERIAL_SENT to the
// transmit window when the bytes are out. Line settings live in the
// settings file's [ComSettings].

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "kvxtty/core/KomLine.h"
#include "platform/msg/MsgTypes.h"
#include "platform/serial/PortFailureText.h"
#include "platform/serial/SerialPort.h"

namespace kvxtty {

class CKvxTty : public KomLine {
 public:
  CKvxTty();
  ~CKvxTty() override;
  CKvxTty(const CKvxTty&) = delete;
  CKvxTty& operator=(const CKvxTty&) = delete;

  // Line settings (the settings dialog and the scripts change them directly).
  std::uint32_t baudRate_ = 9600;
  std::uint32_t sendBinBaud_ = 9600;
  std::uint8_t byteSize_ = 8;
  std::uint8_t parity_ = 2;    // 0 none, 1 odd, 2 even
  std::uint8_t stopBits_ = 0;  // 0 one, 1 one and a half, 2 two
  bool dtrControl_ = false;
  bool ctsFlow_ = false;
  bool xonXoff_ = false;
  bool abortOnError_ = true;
  std::string portName_ = "COM1";

  // The main INI holding the [Ports] mapping (default: the program folder's).
  void SetMainIni(std::string path) { mainIni_ = std::move(path); }
  void SetTrace(KomTrace trace) { trace_ = std::move(trace); }
  // Test hook: the pause of the read thread after an error.
  void SetErrorBackoffMs(int ms) { errorBackoffMs_ = ms; }

  // 0; -1 already open; a positive code when the device cannot be opened; a
  // negated errno when it cannot be set up. A non-empty name replaces the
  // stored port name first.
  int Open(platform::msg::Hwnd receiveWindow, platform::msg::Hwnd transmitWindow,
           const std::string& portName = {});
  // 0 (also when not open).
  int Close();
  bool IsOpen() const override { return port_.isOpen(); }
  // 0 baud means the stored rate. 0 or an errno; -1 when not open.
  int ApplyCommState(std::uint32_t baud = 0);
  int Send(const std::uint8_t* data, std::size_t length) override;
  int SendByte(int value);
  platform::msg::Hwnd SetNotifyWindow(platform::msg::Hwnd window, NotifySlot slot) override;
  int SetTransmitThreadRunning(bool on) override;
  // Closes the port when the read thread has ended; its result (-1 running).
  int CloseIfReadEnded();
  // Why the last Open could not open the device, in words: the port, the
  // device it maps to and the cause (platform::serial::OpenFailureText).
  // Empty when it opened, or when only its set-up failed.
  std::string OpenFailureText(const platform::serial::TextById& text) const;

  // [ComSettings] of the settings file. WriteSettings: 0, or the error of
  // the first write that failed.
  void ReadSettings(const std::string& path);
  int WriteSettings(const std::string& path) const;

  // The settings the port opens with.
  platform::serial::SerialSettings LineSettings(std::uint32_t baud) const;
  const platform::serial::LineRecord& LineRecord() const { return port_.record(); }

 private:
  class PortBuffer : public ReceivedBytes {
   public:
    explicit PortBuffer(platform::serial::SerialPort& port) : port_(port) {}
    std::string take() override;

   private:
    platform::serial::SerialPort& port_;
  };

  void OnReceived(int error);
  void OnWritten(int error);
  platform::msg::Hwnd Window(NotifySlot slot);
  void Trace(const std::string& text) const;

  platform::serial::SerialPort port_;
  PortBuffer buffer_{port_};
  std::string mainIni_;
  std::string device_;  // of the last Open; empty when the name mapped to none
  KomTrace trace_;
  int errorBackoffMs_ = -1;  // -1: the layer's default
  std::mutex receiveWindowMutex_;
  std::mutex transmitWindowMutex_;
  platform::msg::Hwnd receiveWindow_ = platform::msg::Hwnd::Null;
  platform::msg::Hwnd transmitWindow_ = platform::msg::Hwnd::Null;
  std::mutex writeMutex_;
  std::atomic<bool> threadRunning_{false};
  std::atomic<int> threadWrites_{0};  // writes handed over whose end is still to be posted
};

}  // namespace kvxtty
