#pragma once
// The simulator program kvxsim as the day runs it: started with its options,
// its first line kept (the device path, or "can ready"), control lines
// written to its standard input and each waited for until the program
// confirms it with the line's first word. It ends when its input closes.

#include <QProcess>

#include <string>
#include <vector>

namespace scenario {

class SimProcess {
 public:
  SimProcess() = default;
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts the program; false with the reason in `error` when it did not
  // print its first line in time.
  bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error);
  // The first line it printed: the pseudo-terminal's path, or "can ready".
  const std::string& FirstLine() const { return x_firstLine; }
  // Sends a control line and returns the lines printed before its
  // confirmation; `confirmed` false when none came in time.
  std::vector<std::string> Command(const std::string& line, bool* confirmed = nullptr);
  // Closes its input and waits for its end; true when it ended.
  bool Stop();
  bool Running() const { return x_process.state() != QProcess::NotRunning; }

 private:
  bool ReadLine(std::string& line);

  QProcess x_process;
  std::string x_firstLine;
};

}  // namespace scenario
