#pragma once
// Doubles around the script runner: an engine that completes each transfer
// with an outcome the test chose, packets and a user interface that record
// what they are given.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kvxtty/core/ScriptEngine.h"
#include "kvxtty/core/ScriptPackets.h"
#include "kvxtty/core/ScriptUi.h"

namespace kvxtty::testing {

struct Outcome {
  int code = 0;
  std::string reply;
};

class ScriptedEngine : public ScriptEngine {
 public:
  // Each started transfer, as "<kind> <command or path>".
  std::vector<std::string> calls;
  // The outcome of a transfer by its call text; the default completes with 0.
  std::function<Outcome(const std::string& call)> outcome = [](const std::string&) { return Outcome{}; };
  int startCode = 0;  // what every start routine returns
  int openCode = 0;
  std::vector<int> reopenCodes;  // consumed one per ReopenPort; 0 when empty
  std::uint32_t baud = 9600;
  std::uint32_t sendBinBaud = 38400;
  int version = 512;
  std::uint32_t timeoutMs = 0;
  bool open = false;
  std::string lastText;  // S-records given to SendSRecordText

  int OpenPort(const std::string& name) override;
  int ReopenPort() override;
  int ClosePort() override;
  std::uint32_t BaudRate() const override { return baud; }
  void SetBaudRate(std::uint32_t b) override { baud = b; }
  std::uint32_t SendBinBaud() const override { return sendBinBaud; }
  int StartMonitor(Hwnd target, UINT message) override;
  int SendSRecordFile(const std::string& path, const std::string& command, Hwnd target,
                      UINT message) override;
  int SendSRecordText(const std::string& text, const std::string& command, Hwnd target,
                      UINT message) override;
  int FetchSRecords(const std::string& command, std::string* result, Hwnd target, UINT message) override;
  int SendBinaryFile(const std::string& path, const std::string& command, Hwnd target, UINT message) override;
  int RunMonitorCommand(const std::string& command, std::string* result, Hwnd target, UINT message) override;
  int SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message, int station,
                   TelegramKind kind, int attempts) override;
  void SetTimeout(std::uint32_t ms) override { timeoutMs = ms; }
  int MonitorVersion() const override { return version; }

 private:
  int start(const std::string& call, std::string* result, Hwnd target, UINT message);
};

struct SentPacket {
  std::string destination;
  std::uint32_t dwData;
  std::string text;
};

class RecordingPackets : public ScriptPackets {
 public:
  std::vector<SentPacket> sent;
  std::vector<std::string> traces;
  std::map<std::string, pid_t> receivers = {{"@@", 4242}};

  void ScriptStarted() override {}
  bool SendTo(std::string_view destination, std::uint32_t dwData, std::string_view text) override;
  bool SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view text) override;
  pid_t ReceiverProcess(std::string_view destination) override;
  void Trace(std::uint32_t, std::string_view text) override { traces.emplace_back(text); }
};

class RecordingUi : public ScriptUi {
 public:
  std::vector<std::string> messages;
  int closes = 0;
  bool busy = false;
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  void CloseMainWindow() override { ++closes; }
  void SetBusy(bool b) override { busy = b; }
};

}  // namespace kvxtty::testing
