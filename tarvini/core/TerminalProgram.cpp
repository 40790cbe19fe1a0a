/*
 * Starts the terminal program and turns its packets and its exit into two callbacks. The endpoint
 * opens with the object, so its handle can go into the arguments before Start, and after a
 * successful start it is narrowed to the new process. From then on a timer polls for the exit.
 */
#include "tarvini/core/TerminalProgram.h"

#include <cerrno>

#include "link/core/LinkConstants.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

namespace {
constexpr const char* kTerminalProgramName = "kvxtty.exe";
}  // namespace

TerminalProgram::TerminalProgram(std::function<void(const std::string&)> answer, std::function<void()> ended)
    : x_answer(std::move(answer)),
      x_ended(std::move(ended)),
      x_endpoint(std::make_unique<platform::copydata::CopyDataEndpoint>(
          [this](const platform::copydata::Packet& p) { OnPacket(p); })) {
  x_watch.setInterval(kTerminalWatchMs);
  QObject::connect(&x_watch, &QTimer::timeout, [this] { Watch(); });
}

// A program still running when the check is given up is ended with it.
TerminalProgram::~TerminalProgram() {
  // Timer and endpoint go first, so neither can call back while the program is being ended.
  x_watch.stop();
  x_endpoint.reset();
  if (x_program.isRunning()) x_program.terminate();
}

unsigned long TerminalProgram::Handle() const { return x_endpoint->Handle(); }

int TerminalProgram::Start(const std::vector<std::string>& arguments) {
  if (!x_endpoint->IsOpen()) return EADDRNOTAVAIL;
  using platform::process::StartError;
  const StartError error = x_program.start(kTerminalProgramName, arguments);
  // ECHILD stands in for a zero error number, since 0 from Start means the program runs.
  if (error == StartError::SpawnFailed)
    return x_program.errorNumber() != 0 ? x_program.errorNumber() : ECHILD;
  if (error != StartError::None) return ENOENT;
  x_endpoint->AcceptOnlyFrom(x_program.processId());
  x_watch.start();
  return 0;
}

// The caller's answers carry the terminal program's mark in their low
// 24 bits and some text.
void TerminalProgram::OnPacket(const platform::copydata::Packet& packet) {
  if ((packet.dwData & ctrllink::kTerminalPacketMask) != ctrllink::kTerminalPacketMark ||
      packet.bytes.empty())
    return;
  // Without a NUL, find gives npos and substr keeps the whole text.
  x_answer(packet.bytes.substr(0, packet.bytes.find('\0')));
}

void TerminalProgram::Watch() {
  if (x_program.isRunning()) return;
  // Stopped before the callback, so the end is reported once.
  x_watch.stop();
  x_ended();
}

}  // namespace tarvini
