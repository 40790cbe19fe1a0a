/*
 * Forwards a script's calls to two objects: port settings and opening go to tty_, monitor commands
 * and transfers to kom_. It keeps no transfer state of its own. A transfer call returns only the
 * start code; the outcome follows later as `message` to `target`, so a script must wait for it
 * before it uses a result.
 */
#pragma once
// The terminal's port and transfer engine as a script sees them. The port
// sends what it receives to `receiveWindow` (the terminal view), which shows
// it; the engine takes the line over while a transfer runs.

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/ScriptEngine.h"

namespace kvxtty {

// Holds references only, so the port and the transfer engine must outlive this object.
class KomScriptEngine : public ScriptEngine {
 public:
  KomScriptEngine(CKvxTty& tty, CKvxTtyKom& kom, Hwnd receiveWindow)
      : tty_(tty), kom_(kom), receiveWindow_(receiveWindow) {}

  int OpenPort(const std::string& name) override;
  int ReopenPort() override;
  int ClosePort() override { return tty_.Close(); }
  std::uint32_t BaudRate() const override { return tty_.baudRate_; }
  // Only stores the rate in the port object; nothing is reopened here.
  void SetBaudRate(std::uint32_t baud) override { tty_.baudRate_ = baud; }
  std::uint32_t SendBinBaud() const override { return tty_.sendBinBaud_; }
  std::string PortFailureText(const platform::serial::TextById& text) const override {
    return tty_.OpenFailureText(text);
  }

  int StartMonitor(Hwnd target, UINT message) override { return kom_.StartMonitor(target, message); }
  int SendSRecordFile(const std::string& path, const std::string& command, Hwnd target,
                      UINT message) override {
    return kom_.SendSRecordFile(path, command, target, message);
  }
  int SendSRecordText(const std::string& text, const std::string& command, Hwnd target,
                      UINT message) override {
    return kom_.SendSRecordText(text, command, target, message);
  }
  // `result` is handed on as a pointer and filled when the transfer completes, so it must stay
  // valid beyond this call.
  int FetchSRecords(const std::string& command, std::string* result, Hwnd target, UINT message) override {
    return kom_.FetchSRecords(command, result, target, message);
  }
  int SendBinaryFile(const std::string& path, const std::string& command, Hwnd target,
                     UINT message) override {
    return kom_.SendBinaryFile(path, command, target, message);
  }
  int RunMonitorCommand(const std::string& command, std::string* result, Hwnd target, UINT message) override {
    return kom_.RunMonitorCommand(command, result, target, message);
  }
  int SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message, int station,
                   TelegramKind kind, int attempts) override {
    return kom_.SendTelegram(text, result, target, message, station, kind, attempts);
  }
  // The value stays with the shared engine, so it is not tied to this object or to one script.
  void SetTimeout(std::uint32_t ms) override { kom_.SetTimeout(ms); }
  int MonitorVersion() const override { return kom_.GetMonitorVersion(); }

 private:
  CKvxTty& tty_;
  CKvxTtyKom& kom_;
  // Given to the port at each opening, by name or not.
  Hwnd receiveWindow_;
};

}  // namespace kvxtty
