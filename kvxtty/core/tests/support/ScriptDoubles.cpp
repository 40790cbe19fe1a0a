/*
 * Replaces the port, the transfers and the packet exchange with recorders whose results the test
 * sets. The transfer routines turn their arguments into one call text and hand it to start(),
 * which logs it, asks the test's outcome function and posts the completion. A script runner
 * therefore continues through the message queue, without a line or a controller.
 */
#include "kvxtty/core/tests/support/ScriptDoubles.h"

#include "platform/msg/Messages.h"

namespace kvxtty::testing {

int ScriptedEngine::OpenPort(const std::string& name) {
  calls.push_back("open " + name);
  open = openCode == 0;
  return openCode;
}

int ScriptedEngine::ReopenPort() {
  calls.push_back("reopen");
  int code = 0;
  if (!reopenCodes.empty()) {
    code = reopenCodes.front();
    // Each reopen uses up one code, so {2, 0} fails once and then succeeds. When the list is
    // empty, reopening succeeds.
    reopenCodes.erase(reopenCodes.begin());
  }
  open = code == 0;
  return code;
}

int ScriptedEngine::ClosePort() {
  calls.push_back("close");
  open = false;
  return 0;
}

// A refused start is still logged, but it fills no result and posts no completion, so the caller
// must act on the returned code.
int ScriptedEngine::start(const std::string& call, std::string* result, Hwnd target, UINT message) {
  calls.push_back(call);
  if (startCode != 0) return startCode;
  const Outcome o = outcome(call);
  // The reply is stored before the completion is posted, so it is in place when the target handles
  // the message.
  if (result != nullptr) *result = o.reply;
  platform::msg::PostMessage(target, message, static_cast<platform::msg::WParam>(o.code), 0);
  return 0;
}

int ScriptedEngine::StartMonitor(Hwnd target, UINT message) {
  return start("monitor", nullptr, target, message);
}

int ScriptedEngine::SendSRecordFile(const std::string& path, const std::string& command, Hwnd target,
                                    UINT message) {
  return start("records " + command + " " + path, nullptr, target, message);
}

int ScriptedEngine::SendSRecordText(const std::string& text, const std::string& command, Hwnd target,
                                    UINT message) {
  // The records are kept apart because the call text names only the command.
  lastText = text;
  return start("text " + command, nullptr, target, message);
}

int ScriptedEngine::FetchSRecords(const std::string& command, std::string* result, Hwnd target,
                                  UINT message) {
  return start("fetch " + command, result, target, message);
}

int ScriptedEngine::SendBinaryFile(const std::string& path, const std::string& command, Hwnd target,
                                   UINT message) {
  return start("binary " + command + " " + path, nullptr, target, message);
}

int ScriptedEngine::RunMonitorCommand(const std::string& command, std::string* result, Hwnd target,
                                      UINT message) {
  return start("command " + command, result, target, message);
}

int ScriptedEngine::SendTelegram(const std::string& text, std::string* result, Hwnd target, UINT message,
                                 int station, TelegramKind kind, int attempts) {
  // The order is kind, station, attempts, text: "telegram 1 3 10 @i" is kind 1 to station 3 with
  // 10 attempts.
  return start("telegram " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(station) + " " +
                   std::to_string(attempts) + " " + text,
               result, target, message);
}

// A destination without a leading @ is refused and leaves no record. One with an @ is recorded
// even if no receiver is registered, so a failed delivery still shows up in sent.
bool RecordingPackets::SendTo(std::string_view destination, std::uint32_t dwData, std::string_view text) {
  if (!destination.starts_with('@')) return false;
  sent.push_back({std::string(destination), dwData, std::string(text)});
  return receivers.count(std::string(destination)) != 0;
}

bool RecordingPackets::SendToTitle(std::string_view title, std::uint32_t dwData, std::string_view text) {
  // The "title " prefix keeps these packets apart from those of SendTo in the same list.
  sent.push_back({"title " + std::string(title), dwData, std::string(text)});
  return true;
}

pid_t RecordingPackets::ReceiverProcess(std::string_view destination) {
  const auto it = receivers.find(std::string(destination));
  // 0 stands for no such receiver.
  return it == receivers.end() ? 0 : it->second;
}

}  // namespace kvxtty::testing
