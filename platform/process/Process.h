#pragma once
// Starting the suite's programs: from the program folder only, with an
// argument vector (never a command line for a shell), then waiting for them
// and reading their exit code. No Qt.
//
// Names are the ones the rest of the suite uses, Windows style:
// "tarvini.exe" starts "<program folder>/tarvini"; a trailing ".exe" (any
// letter case) is dropped.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

enum class StartError {
  None,
  OutsideProgramFolder,  // the name has a folder part, or is "." / ".." / empty
  ProgramMissing,        // no executable file of that name in the program folder
  SpawnFailed,           // the system could not start it (errorNumber() says why)
};

enum class State { NotStarted, Running, Exited, Signalled };

// "tarvini.exe" -> "tarvini".
std::string programFileName(std::string_view name);

class Process {
 public:
  Process() = default;
  // A program still running when its Process goes keeps running; it is
  // reaped in the background.
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts `program` with `arguments` (argv[1] onwards, passed byte for byte).
  StartError start(std::string_view program, const std::vector<std::string>& arguments);

  // Looks without waiting.
  State state();
  bool isRunning() { return state() == State::Running; }
  // Waits until the program has ended or timeoutMs has passed (negative: no
  // limit). True when it has ended (also when it had ended before).
  bool wait(int timeoutMs);
  // Ends the program at once and reaps it.
  void terminate();

  // Exited: its exit code; Signalled: 128 + the signal number; else -1.
  int exitCode() const;
  pid_t processId() const { return pid_; }
  const std::string& path() const { return path_; }
  int errorNumber() const { return errno_; }

 private:
  bool reap(bool block);
  void detach();

  pid_t pid_ = -1;
  State state_ = State::NotStarted;
  int status_ = 0;
  int errno_ = 0;
  std::string path_;
};

}  // namespace platform::process
