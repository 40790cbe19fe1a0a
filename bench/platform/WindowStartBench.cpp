// The programs with windows from process start to the first paint of their
// main window, on the offscreen platform, as a returning user (a home and
// configuration of its own, no introduction or first-start question) on a
// session bus of its own: each program ends after that paint
// (SUITE_EXIT_AFTER_FIRST_PAINT). Goal: each under 250 ms. The floor,
// measured in the same run and alternating with the program, is a bare
// toolkit program showing an empty main window (WindowStartFloor.cpp); the
// ratio to it is printed, and the processor time beside the wall time (on a
// loaded machine the wall time waits for a processor, the processor time
// hardly does). Needs the whole program folder (a full build); a program
// the build left out is skipped.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/platform/StartAgainstFloor.h"
#include "platform/fs/Fs.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Floors.h"
#include "platform/testing/TempFolder.h"

namespace {

constexpr int kRunsPerPass = 3;
constexpr int kLimitMs = 20000;  // a box nobody answers ends the run

struct Program {
  const char* name;
  std::vector<std::string> args;  // "%P" stands for the sample project file
};

const Program kPrograms[] = {
    {"tarvos32", {"%P"}},
    {"Kurvana", {}},
    {"kvxtty", {}},
    {"tarvini", {"/s:e", "/p:%P", "/n:0"}},
    {"brixel", {"/s:e", "/p:%P", "/n:0"}},
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A user who has started the programs before: tarvos32 shows no
// introduction, Kurvana asks no more about file associations.
void prepareUser(const suite::testing::TempFolder& home) {
  const std::string config = home / "config";
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  home.put("run/.keep", "");
  ::chmod((home / "run").c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("SUITE_EXIT_AFTER_FIRST_PAINT", "1", 1);
  std::string ini = suite::testing::readBytes(std::string(SUITE_PROG_DIR) + "/TARVOS.ini");
  ini = replaced(replaced(ini, "\nmain=1", "\nmain=0"), "\npj=1", "\npj=0");
  home.put("config/Zandrel/Suite/TARVOS.ini", ini);
  home.put("config/Zandrel/Kurvana/V1.0.ini", "[Options]\nExtensionLinkQuery=1\n");
}

// A session bus of the benchmark's own, so that no program waits for one.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) return;
    char address[512] = {};
    long pid = 0;
    if (std::fgets(address, sizeof address, out) && std::fscanf(out, "%ld", &pid) == 1) {
      std::string text = address;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      ::setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
      pid_ = static_cast<pid_t>(pid);
    }
    ::pclose(out);
  }
  ~PrivateBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  bool up() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

void BM_WindowStart(benchmark::State& state) {
  const Program& program = kPrograms[state.range(0)];
  const std::string path = std::string(SUITE_PROG_DIR) + "/" + program.name;
  const std::string floorProgram = std::string(SUITE_BENCH_DIR) + "/bench_window_start_floor";
  state.SetLabel(program.name);
  if (!platform::fs::exists(path)) {
    state.SkipWithError("not built");
    return;
  }
  suite::testing::TempFolder home("window-start");
  prepareUser(home);
  PrivateBus bus;
  if (!bus.up()) state.SkipWithError("no session bus");
  suite::testing::copyTree(std::string(SUITE_PROG_DIR) + "/Beispiele/Demo", home / "Demo");
  std::vector<std::string> args;
  for (const std::string& a : program.args) args.push_back(replaced(a, "%P", home / "Demo/Demo._pr"));
  bench_start::TimeAgainstFloor(state, floorProgram, path, args, 0, kRunsPerPass, kLimitMs,
                                "no window painted in time");
}
BENCHMARK(BM_WindowStart)
    ->DenseRange(0, std::size(kPrograms) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
