#pragma once
// What a terminal script needs of the serial port and the transfer engine.
// The start routines follow CKvxTtyKom: 0 when the transfer runs (its
// completion is posted to the target later), else a KomResult and nothing is
// posted. KomScriptEngine puts the real port and engine behind it; tests put
// a scripted double there.

#include <cstdint>
#include <string>

#include "kvxtty/core/CKvxTtyKom.h"
#include "platform/msg/MsgTypes.h"
#include "platform/serial/PortFailureText.h"

namespace kvxtty {

class ScriptEngine {
 public:
  using Hwnd = platform::msg::Hwnd;
  using UINT = platform::msg::UINT;

  virtual ~ScriptEngine() = default;

  // Port. OpenPort: 0 when the port is open afterwards (also when it was
  // open already), else the port's code. ReopenPort opens the port with the
  // name it was last opened with.
  virtual int OpenPort(const std::string& name) = 0;
  virtual int ReopenPort() = 0;
  virtual int ClosePort() = 0;
  virtual std::uint32_t BaudRate() const = 0;
  virtual void SetBaudRate(std::uint32_t baud) = 0;
  virtual std::uint32_t SendBinBaud() const = 0;
  // Why the last OpenPort failed, in words (port, device, cause) in the
  // given texts; empty when the port cannot say.
  virtual std::string PortFailureText(const platform::serial::TextById& /*text*/) const { return {}; }

  // Transfers.
  virtual int StartMonitor(Hwnd target, UINT message) = 0;
  virtual int SendSRecordFile(const std::string& path, const std::string& command, Hwnd target,
                              UINT message) = 0;
  virtual int SendSRecordText(const std::string& text, const std::string& command, Hwnd target,
                              UINT message) = 0;
  virtual int FetchSRecords(const std::string& command, std::string* result, Hwnd target, UINT message) = 0;
  virtual int SendBinaryFile(const std::string& path, const std::string& command, Hwnd target,
                             UINT message) = 0;
  virtual int RunMonitorCommand(const std::string& command, std::string* result, Hwnd target,
                                UINT message) = 0;
  virtual int SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message,
                           int station, TelegramKind kind, int attempts) = 0;
  virtual void SetTimeout(std::uint32_t ms) = 0;
  // -1 until a monitor start succeeded, then 417 or 500 + the minor version.
  virtual int MonitorVersion() const = 0;
};

}  // namespace kvxtty
