#pragma once
// A session bus of the day's own: a message bus daemon on a socket in the
// day's folder that starts services from the user's service folder (where a
// program registered as automation server puts its service file). While it
// runs, this process and every program it starts take it for the session
// bus; the previous bus comes back when it stops.

#include <QProcess>

#include <optional>
#include <string>

namespace scenario {

class DayBus {
 public:
  DayBus() = default;
  ~DayBus();
  DayBus(const DayBus&) = delete;
  DayBus& operator=(const DayBus&) = delete;

  // Starts the daemon listening in `folder` with `serviceFolder` for its
  // services; false with the reason in `error`.
  bool Start(const std::string& folder, const std::string& serviceFolder, std::string& error);
  const std::string& Address() const { return x_address; }
  // Ends the daemon; true when it ended.
  bool Stop();

 private:
  QProcess x_process;
  std::string x_address;
  std::optional<std::string> x_previous;  // the session bus before, when there was one
  bool x_started = false;
};

}  // namespace scenario
