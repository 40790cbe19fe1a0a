// The library as a host sees it: loaded from the program folder, functions
// found by their decorated names only, a request built in two phases and
// run against the simulator program over a pseudo-terminal in real time.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "iflib/contract/ExportNames.h"
#include "iflib/contract/ProtoBuilders.h"
#include "iflib/contract/ProtoHostServices.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "platform/dynlib/ExportTable.h"

namespace exports = iflib::exports;

// POSIX leaves this declaration to the program; it is passed to posix_spawn so that the simulator
// inherits the test's environment.
extern char** environ;

namespace iflib {
namespace {

using testing::ScriptedHost;
using Clock = std::chrono::steady_clock;

// Owns the loaded library. Function pointers obtained from find are valid only while this object
// lives, so each test declares it first and it is destroyed last.
class Library {
 public:
  // RTLD_NOW resolves functions at load time, so an unresolved one fails here and not in the
  // middle of a request. RTLD_LOCAL keeps the library's symbols from serving other lookups.
  Library() : handle_(dlopen(SUITE_PROG_DIR "/selvar.so", RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    std::size_t n = 0;
    const platform::dynlib::ExportEntry* table = exportTable(n);
    // The names are copied into strings and so do not depend on the table.
    for (std::size_t i = 0; table != nullptr && i < n; ++i) out.emplace_back(table[i].name);
    return out;
  }

  template <typename Fn>
  Fn find(const char* decorated) const {
    // Searches the library's own table, since the decorated names are entries there; dlsym is used
    // only to reach the function that returns it. The cast is unchecked, so Fn must match the real
    // signature.
    std::size_t n = 0;
    const platform::dynlib::ExportEntry* table = exportTable(n);
    for (std::size_t i = 0; table != nullptr && i < n; ++i)
      if (std::strcmp(table[i].name, decorated) == 0) return reinterpret_cast<Fn>(table[i].address);
    return nullptr;
  }

 private:
  const platform::dynlib::ExportEntry* exportTable(std::size_t& n) const {
    auto fn = reinterpret_cast<SuiteExportTableFn>(dlsym(handle_, SUITE_EXPORT_TABLE_SYMBOL));
    // Without the table function n keeps the caller's 0 and the pointer is null, which both loops
    // handle.
    return fn != nullptr ? fn(&n) : nullptr;
  }
  void* handle_;
};

// The simulator program on its pseudo-terminal; stops when its stdin closes.
class SimProgram {
 public:
  // Starts the child with one pipe as stdin and another as stdout, then reads the
  // pseudo-terminal's path from its first output line. Any failure leaves the path empty, which
  // the test checks before going on.
  SimProgram() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child must not keep the write end of its own stdin, or it would never see end of file
    // when the parent closes its end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = SUITE_PROG_DIR "/kvxsim";
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy of the write end closed, readLine sees end of file if the child exits
    // early and need not wait for the time limit.
    close(out[1]);
    // Held open for the object's lifetime, because closing it tells the simulator to stop.
    stdin_ = in[1];
    path_ = readLine(out[0]);
    close(out[0]);
  }
  ~SimProgram() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      // Backs up the closed stdin, so that waitpid, which collects the child, is not left waiting
      // on a simulator that ignores it.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& path() const { return path_; }

 private:
  static std::string readLine(int fd) {
    std::string line;
    // The limit of five seconds applies to each character. On timeout or end of file the text read
    // so far is returned.
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 5000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

int openRaw(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  termios t{};
  tcgetattr(fd, &t);
  // Raw mode is essential: the protocol sends control bytes such as ETX, 0x03, which a terminal in
  // its default mode would take as the interrupt character. It also turns off echo and line
  // buffering.
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// Drives the request in real time: bytes from the port as they come, the
// request timer against the steady clock. Gives up after `limit`.
bool runOnPort(ScriptedHost& host, int fd, std::chrono::milliseconds limit) {
  const auto giveUp = Clock::now() + limit;
  host.start();
  // A value no start count should have, so the first pass through the loop takes up the timer's
  // deadline.
  int starts = -1;
  auto deadline = Clock::now();
  while (!host.finished() && Clock::now() < giveUp) {
    // A changed count means the request started its timer again, so the deadline moves even if the
    // interval is the same.
    if (host.timerStarts() != starts) {
      starts = host.timerStarts();
      deadline = Clock::now() + std::chrono::milliseconds(host.timerIntervalMs());
    }
    pollfd p{fd, POLLIN, 0};
    // Waits at most 5 ms per pass, which bounds how late a timer fires. In a pass with input the
    // timer is not looked at, so bytes already there win over an expiry.
    if (poll(&p, 1, 5) > 0) {
      char buf[512];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) host.deliver(std::string_view(buf, static_cast<std::size_t>(n)));
    } else if (host.timerRunning() && Clock::now() >= deadline) {
      host.fireTimer();
      // Should the timer still be running after it fired, it gets a full interval again.
      deadline = Clock::now() + std::chrono::milliseconds(host.timerIntervalMs());
    }
  }
  return host.finished();
}

ScriptedHost::Peer writerTo(int fd) {
  return [fd](std::string_view bytes) {
    // The descriptor is non-blocking, so a write may be short; that counts as a failure.
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // No scripted answers: the real ones come back through the port and are delivered by
    // runOnPort.
    return std::vector<std::string>{};
  };
}

TEST(LibraryShell, ExportsTheCurrentRequestsByDecoratedName) {
  Library lib;
  ASSERT_TRUE(lib.loaded()) << dlerror();
  const std::vector<std::string> names = lib.names();
  const std::set<std::string> unique(names.begin(), names.end());
  // The set drops duplicates, so equal sizes prove that no name is exported twice.
  EXPECT_EQ(unique.size(), names.size());
  for (const char* name :
       {exports::kProtokoll, exports::kPruefenProtokoll, exports::kPruefenObSteuerungVorhanden,
        exports::kStatusHolenS, exports::kProjektKennungHolenS, exports::kSetzeBaudrateS,
        exports::kSoftwareResetS, exports::kMonitorKommandoAusfuehrenS, exports::kHoleAktuelleNCZeileS})
    EXPECT_EQ(unique.count(name), 1u) << name;
  EXPECT_EQ(lib.find<ProtoBuildPlain>("_StatusHolenS"), nullptr);  // undecorated names do not match
}

TEST(LibraryShell, StatusAndPresenceOverAPseudoTerminal) {
  Library lib;
  ASSERT_TRUE(lib.loaded()) << dlerror();
  SimProgram sim;
  ASSERT_FALSE(sim.path().empty());
  const int fd = openRaw(sim.path());
  ASSERT_GE(fd, 0) << sim.path();

  auto statusHolen = lib.find<ProtoBuildPlain>(exports::kStatusHolenS);
  ASSERT_NE(statusHolen, nullptr);
  ProtoRequest rq;
  const int size = statusHolen(&rq, 0);
  // "SX" framed: two characters and four bytes of frame.
  ASSERT_EQ(size, 6);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
  rq.buffer = buffer.data();
  ASSERT_EQ(statusHolen(&rq, 1), 0);
  // Filled with 0xEE, so the 12 and 4 checked below must have been written by the parser. The 12
  // is the number of status bytes that follow the two leading bytes.
  std::vector<std::uint8_t> status(41, 0xEE);
  rq.result = status.data();
  rq.resultSize = 41;
  rq.kind = ProtoKind::kCyclic;
  rq.station = 1;
  ScriptedHost statusHost(rq, writerTo(fd));
  ASSERT_TRUE(runOnPort(statusHost, fd, std::chrono::seconds(5)));
  EXPECT_EQ(statusHost.resultCode(), 0);
  EXPECT_EQ(status[0], 12);  // the simulator's default status
  EXPECT_EQ(status[1], 4);

  auto presence = lib.find<ProtoBuildPlain>(exports::kPruefenObSteuerungVorhanden);
  ASSERT_NE(presence, nullptr);
  // Station 1 is answered by the simulator and station 9 is not. The second pass therefore ends by
  // timer expiry and must still report result code 0, with presence 0.
  for (std::uint8_t station : {1, 9}) {
    ProtoRequest check;
    ASSERT_EQ(presence(&check, 0), 0);
    ASSERT_EQ(presence(&check, 1), 0);
    // Neither 0 nor 1, so an unwritten result fails for both stations.
    std::uint32_t present = 0xEEEEEEEE;
    check.result = &present;
    check.resultSize = sizeof present;
    check.station = station;
    ScriptedHost checkHost(check, writerTo(fd));
    ASSERT_TRUE(runOnPort(checkHost, fd, std::chrono::seconds(5)));
    EXPECT_EQ(checkHost.resultCode(), 0);
    EXPECT_EQ(present, station == 1 ? 1u : 0u) << int{station};
  }
  close(fd);
}

}  // namespace
}  // namespace iflib
