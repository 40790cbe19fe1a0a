#pragma once
// Lending the serial port to the terminal program for one request: the link
// closes its transport, starts the terminal program from the program folder
// with a script and its own copydata handle, takes the program's packets
// (S-records and a result text), ends the program and opens the port again.
// The request is an ordinary queued one whose step function, TerminalStep,
// lives here, so the queue, its timers and its completion message work
// unchanged.
//
// Packets are heard only from the started program (peer credentials) and
// only while its request runs; a result text counts only when it is a
// decimal number alone.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "iflib/contract/ProtoHostServices.h"
#include "platform/copydata/CopyData.h"
#include "platform/process/Process.h"

namespace platform::copydata {
class CopyDataEndpoint;
}

namespace ctrllink {

// What the hand-over needs of the link.
struct TerminalPort {
  std::function<void()> close;               // closes the transport; its queued data is dropped
  std::function<int()> reopen;               // 0, or the transport's open code
  std::function<void()> forgetFirstRequest;  // the next request gets the first-request attempts
  std::function<void()> runStep;             // runs the running request's step again
  std::function<bool()> terminalRequestRunning;
  std::function<std::string()> comPort;         // the connection's COM port setting ("1")
  std::function<std::string()> languagePrefix;  // "d_" or "e_"
};

class CTerminalHandOver {
 public:
  explicit CTerminalHandOver(TerminalPort port);
  ~CTerminalHandOver();
  CTerminalHandOver(const CTerminalHandOver&) = delete;
  CTerminalHandOver& operator=(const CTerminalHandOver&) = delete;

  // The step function of a terminal request; the host is the link.
  static int TerminalStep(void* host, const iflib::ProtoHostServices* services, int event);
  int Step(void* host, const iflib::ProtoHostServices& s, int event);

  // 0 when the program runs, else kTerminalNotStarted or the transport's
  // reopen code.
  int StartTerminalProgram(const std::string& scriptPath, std::uint8_t station);
  void OnCopyData(const platform::copydata::Packet& packet);
  // The link closes: the program ends, the port stays closed.
  void Abort();

  // The result code of a result text: its value when it is a decimal number
  // alone, else kTerminalNoResult.
  static int ResultCode(const std::optional<std::string>& text);

  bool IsLent() const { return phase_ != Phase::Idle; }
  pid_t ProgramId() const { return program_.processId(); }

 private:
  enum class Phase { Idle, Waiting, Reopening };
  // WhenDone: the program answered and is given a moment to end by itself.
  enum class End { AtOnce, WhenDone };
  void EndProgram(End end);
  int Finish(void* host, const iflib::ProtoHostServices& s, int code, End end = End::WhenDone);
  int TryReopen(void* host, const iflib::ProtoHostServices& s);
  int DecodeIntoResult(void* host, const iflib::ProtoHostServices& s);

  TerminalPort port_;
  platform::process::Process program_;
  std::unique_ptr<platform::copydata::CopyDataEndpoint> endpoint_;
  std::optional<std::string> records_;
  std::optional<std::string> result_;
  Phase phase_ = Phase::Idle;
  bool fetch_ = false;
  int pendingCode_ = 0;
  int reopenAttempts_ = 0;
};

}  // namespace ctrllink
