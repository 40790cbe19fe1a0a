#pragma once
// A whole run of the initialisation or of the firmware check against the
// simulator on a pseudo-terminal: the sample project copied into a folder of
// its own, the program's link over the real serial transport on a manual
// clock, and a host that logs boxes and answers questions. The clock jumps
// to the link's next timer only while the line is quiet (nothing unanswered
// at the simulator, nothing of its answers still on the way to the link), so
// the fixed waits cost no time while a real time-out still happens.
// Serves the end-to-end tests and the benchmark.

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/core/CReceiverProtoWnd.h"
#include "platform/msg/ManualClock.h"
#include "platform/msg/MessageWindow.h"
#include "platform/testing/TempFolder.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/ReceiverInitLink.h"
#include "tarvini/core/tests/FakeRunPorts.h"
#include "tools/kvxsim/SimOnPty.h"

namespace tarvini::testing {

// Host times of one run, with the waits on the manual clock left out.
struct RunTimes {
  std::vector<double> completionToRequestUs;  // a completion handled -> the next request's first byte
  double wallMs = 0;                          // the whole run
  double quietMs = 0;                         // real time the line stood quiet before a clock jump
  std::int64_t clockMs = 0;                   // time the manual clock moved on
};

class InitRunRig {
 public:
  // The sample project "Demo" with its controller "Presse" selected; the
  // simulator identifies itself as that controller and answers its check
  // script. editProject may change the project file's text first.
  explicit InitRunRig(const std::function<void(std::string&)>& editProject = {});
  ~InitRunRig();

  tools::kvxsim::SimOnPty& Sim() { return x_sim; }
  CInitProjekt& Projekt() { return x_projekt; }
  InitSteuerungsDaten& Controller() { return *x_projekt.CurrentRecord(); }
  std::string Folder() const { return x_projekt.GetControllerDir(); }
  FakeHost& Host() { return x_host; }

  // Run to their end within the real-time limit; false when they did not end.
  bool RunInitialisation(bool noQuestions = true);
  bool RunFirmwareCheck(bool noQuestions = true);
  // Every telegram the simulator took, in order.
  std::vector<std::string> Telegrams();
  const RunTimes& Times() const { return x_times; }

 private:
  class Transport;
  struct Snapshot {
    std::uint64_t simWritten, simRead, taken, written, writes, messages;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const;
  bool TerminalRunning();
  bool Drive(const std::function<bool()>& done, int limitMs);
  void OnMessage(int message, int code, int value);
  void OnWrite(const std::uint8_t* data, std::uint32_t length);
  std::unique_ptr<ReceiverInitLink> MakeLink();

  suite::testing::TempFolder x_dir{"tarvini-run"};
  tools::kvxsim::SimOnPty x_sim;
  platform::msg::ManualClock x_clock{0};
  ctrllink::CReceiverProtoWnd x_link{nullptr, &x_clock};
  CInitProjekt x_projekt;
  FakeHost x_host;
  std::unique_ptr<platform::msg::MessageWindow> x_target;
  std::function<void(int, int, int)> x_run;
  QTimer x_tick;
  Transport* x_transport = nullptr;  // owned by the link while connected
  std::uint64_t x_taken = 0, x_written = 0, x_writes = 0, x_messages = 0;
  std::uint64_t x_baseline = 0, x_readBaseline = 0;  // bytes lost on the way, written off
  RunTimes x_times;
  bool x_awaitingRequest = false;
  bool x_terminalWasRunning = false;
  std::chrono::steady_clock::time_point x_lastCompletion;
  double x_quietAtCompletion = 0;
};

}  // namespace tarvini::testing
