/*
 * Runs a private dbus-daemon as a child process and points the session bus variable of this
 * process at it. Start writes the configuration, changes the environment, launches the daemon and
 * waits for its first line of output; Stop restores the environment and then ends the process. The
 * destructor goes through Stop, so a Start that failed halfway is undone as well.
 */
#include "scenario/DayBus.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdlib>

#include "platform/testing/FileBytes.h"
#include "scenario/DayConstants.h"

namespace scenario {

namespace {

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";

// The policy has to allow owning names and sending, because the daemon refuses what no rule allows
// and a started service could not register its name.
std::string BusConfig(const std::string& socket, const std::string& serviceFolder) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" +
         socket +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <servicedir>" +
         serviceFolder +
         "</servicedir>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

}  // namespace

// Kills the daemon only when the polite end in Stop ran out of time, so this can take two waits of
// kProgramEndMs, 20 seconds in all.
DayBus::~DayBus() {
  if (Stop()) return;
  x_process.kill();
  x_process.waitForFinished(kProgramEndMs);
}

bool DayBus::Start(const std::string& folder, const std::string& serviceFolder, std::string& error) {
  const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (daemon.isEmpty()) {
    error = "no dbus-daemon on the PATH";
    return false;
  }
  const std::string socket = folder + "/bus";
  const std::string config = folder + "/bus.conf";
  suite::testing::writeBytes(config, BusConfig(socket, serviceFolder));
  x_address = "unix:path=" + socket;
  // Set before the daemon starts, so that the programs it starts inherit it.
  if (const char* before = std::getenv(kBusVariable)) x_previous = before;
  ::setenv(kBusVariable, x_address.c_str(), 1);
  // Noted before the launch, so that Stop restores the variable even when the daemon never comes
  // up.
  x_started = true;
  // Without --nofork the daemon would detach and x_process would no longer control it. The 1 is
  // the file descriptor for the address: standard output, which the loop below reads.
  x_process.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                           QStringLiteral("--config-file=") + QString::fromStdString(config)});
  QElapsedTimer t;
  t.start();
  // The daemon prints its address once it listens.
  while (!x_process.canReadLine()) {
    // QProcess leaves NotRunning as soon as start is called, so this state means a failed launch
    // or an early exit, and the loop need not wait out the full 10 seconds.
    if (t.elapsed() > kSimAnswerMs || x_process.state() == QProcess::NotRunning) {
      error = "dbus-daemon did not start: " + x_process.readAllStandardError().toStdString();
      return false;
    }
    // Waits in short turns so that the limit and the process state are checked again, and lets
    // QProcess take in output without an event loop.
    x_process.waitForReadyRead(kSimPollMs);
  }
  return true;
}

bool DayBus::Stop() {
  if (x_started) {
    if (x_previous)
      ::setenv(kBusVariable, x_previous->c_str(), 1);
    else
      ::unsetenv(kBusVariable);
    // A second Stop, such as the destructor's after an explicit call, then leaves the environment
    // alone.
    x_started = false;
  }
  // Covers a daemon that was never started as well as one that has already ended.
  if (x_process.state() == QProcess::NotRunning) return true;
  x_process.terminate();
  return x_process.waitForFinished(kProgramEndMs);
}

}  // namespace scenario
