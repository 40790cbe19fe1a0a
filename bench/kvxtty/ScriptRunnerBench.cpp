// The script runner without a line: 10,000 lines of commands 13 (set a
// slot), 12 (compare) and 9 (result packet) to a caller endpoint of the
// benchmark's own that another thread serves. Goal: under 100 ms per run.
// Each run checks that every packet arrived with the right text.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "kvxtty/core/CopyDataScriptPackets.h"
#include "kvxtty/core/TerminalScriptRunner.h"
#include "platform/copydata/CopyDataEndpoint.h"
#include "platform/testing/TempFolder.h"

namespace {

using kvxtty::TelegramKind;

// No script of this benchmark reaches the line.
class NoLine : public kvxtty::ScriptEngine {
 public:
  int OpenPort(const std::string&) override { return 1; }
  int ReopenPort() override { return 1; }
  int ClosePort() override { return 0; }
  std::uint32_t BaudRate() const override { return 9600; }
  void SetBaudRate(std::uint32_t) override {}
  std::uint32_t SendBinBaud() const override { return 9600; }
  int StartMonitor(Hwnd, UINT) override { return -1; }
  int SendSRecordFile(const std::string&, const std::string&, Hwnd, UINT) override { return -1; }
  int SendSRecordText(const std::string&, const std::string&, Hwnd, UINT) override { return -1; }
  int FetchSRecords(const std::string&, std::string*, Hwnd, UINT) override { return -1; }
  int SendBinaryFile(const std::string&, const std::string&, Hwnd, UINT) override { return -1; }
  int RunMonitorCommand(const std::string&, std::string*, Hwnd, UINT) override { return -1; }
  int SendTelegram(const std::string&, std::string*, Hwnd, UINT, int, TelegramKind, int) override {
    return -1;
  }
  void SetTimeout(std::uint32_t) override {}
  int MonitorVersion() const override { return -1; }
};

class Quiet : public kvxtty::ScriptUi {
 public:
  // Must stay 0: a single message box makes the run fail.
  int boxes = 0;
  void ShowMessage(const std::string&, const std::string&) override { ++boxes; }
  void CloseMainWindow() override {}
  void SetBusy(bool) override {}
};

// The caller: an endpoint served by a thread of its own, counting packets.
class Caller {
 public:
  // The handle exists only once the new thread has built its endpoint, so the constructor waits on
  // the future for it; handle_ is valid as soon as the object is.
  Caller() {
    std::promise<std::uint32_t> handle;
    auto ready = handle.get_future();
    thread_.reset(QThread::create([this, &handle] {
      // Built inside the thread, so that thread's event loop serves it. A packet with any other
      // text is not counted and shows up as a missing one.
      platform::copydata::CopyDataEndpoint endpoint([this](const platform::copydata::Packet& p) {
        if (p.bytes == "same") ++packets;
      });
      handle.set_value(endpoint.Handle());
      QEventLoop loop;
      loop.exec();
    }));
    thread_->start();
    handle_ = ready.get();
  }
  ~Caller() {
    // quit() ends the event loop and wait() lets the endpoint go before the members it uses; a
    // QThread must not be destroyed while it still runs.
    thread_->quit();
    thread_->wait();
  }
  std::uint32_t handle() const { return handle_; }
  // Atomic because the caller's thread counts while the benchmark's thread resets and reads.
  std::atomic<int> packets{0};

 private:
  std::unique_ptr<QThread> thread_;
  std::uint32_t handle_ = 0;
};

void BM_ScriptRunner(benchmark::State& state) {
  // Static because QCoreApplication keeps references to argc and argv for its whole life, and it
  // outlives this function: later repetitions find it and use it again.
  static int argc = 1;
  static char name[] = "bench_script_runner";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  suite::testing::TempFolder root("script-bench");
  std::filesystem::create_directories(root / "run");
  // A runtime directory must be open to its owner alone. It is in place before the caller's
  // endpoint and the packet sender are created.
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);

  Caller caller;
  NoLine line;
  Quiet ui;
  kvxtty::CopyDataScriptPackets packets(caller.handle());
  kvxtty::TerminalScriptRunner runner(line, ui, packets);
  runner.SetCloseAtEnd(false);
  std::vector<std::string> lines;
  // Each group is four lines and sends one packet, so 10,000 lines must bring 2,500 packets.
  constexpr int kGroups = 10000 / 4;
  // Slots 0 to 7 are used in turn and slot 8 is kept for the line that must not run. For i = 10,
  // slot 2 is set to "same" and compared with itself; the result is equal, so the packet line has
  // to run and the "skipped" line after it has to be passed over.
  for (int i = 0; i < kGroups; ++i) {
    lines.push_back("13 \"same\" #$" + std::to_string(i % 8));
    lines.push_back("12 #$" + std::to_string(i % 8) + " == #$" + std::to_string(i % 8));
    lines.push_back("9 \"@@\" #$" + std::to_string(i % 8));
    lines.push_back("13 \"skipped\" #$8");
  }
  for (auto _ : state) {
    // Reset before the start, as packets can arrive while the script is still running.
    caller.packets = 0;
    runner.StartScript(lines, {});
    while (runner.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The caller's thread counts a packet just after it acknowledged it.
    for (int spin = 0; spin < 100000 && caller.packets != kGroups; ++spin) QThread::yieldCurrentThread();
    // The wait above is bounded, so a lost packet ends in an error, not in a hang. Slot 8 shows
    // whether a line was run that the comparison should have skipped.
    if (caller.packets != kGroups || ui.boxes != 0 || runner.Slot(8) == "skipped") {
      state.SkipWithError(("the script did not run as written: " + std::to_string(caller.packets) +
                           " packets, " + std::to_string(ui.boxes) + " boxes")
                              .c_str());
      break;
    }
  }
}

// Five repetitions, of which only the aggregates such as mean and median are reported.
BENCHMARK(BM_ScriptRunner)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
