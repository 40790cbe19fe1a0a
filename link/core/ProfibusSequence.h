#pragma once
// The Profibus master's start-up and shut-down, as a state machine on the
// link's messages and timers (so that tests run it on a manual clock).
//
// Start-up: InitDll and WatchMailbox, then the bus parameters, mode 0x40,
// and either (class 1) the slave's parameters, mode 0x80 and mode 0xC0, or
// (any other master) the slave's start command. Each step waits for the
// master's report, which the watch routine hands in with Deliver; a report
// counts only for the step it answers (a mode report for the mode in its
// byte 3). A step timer of 5000 ms moves a waiting step on once; after that
// a step whose report does not come within 5000 ms ends the start-up
// (kNoReport). The report of the step the timer moved past may still come:
// taken, it is dropped; refused, it ends the start-up as any refusal; and
// the start-up does not end in success before it came or the timer expired
// once more.
//
// Shut-down: the watch thread stops; a master that is not class 1 gets the
// stop command, and its stop report is fetched every 10 ms, 100 times at
// most; then ResetDevice.
//
// The dialog shows each step's text through the link's user interface and
// ends when the sequence ends.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "link/core/LinkUi.h"
#include "link/core/ProfiIni.h"
#include "link/core/ProfibusBlocks.h"
#include "link/core/ProfibusMasterLibrary.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"

namespace ctrllink {

class ProfibusSequence {
 public:
  struct Outcome {
    int endCode = 0;           // ProfibusEnd
    std::uint32_t value = 0;   // the indication, the report's code, the error byte or 113's value
    std::uint8_t service = 0;  // kLibraryError: the command that failed (0 for the start functions)
  };
  // What the shut-down has to tell the user.
  enum class StopNews { None, StopError, NoStopReport };

  ProfibusSequence(const ProfibusFunctions& functions, const ProfiSettings& settings, LinkUi& ui,
                   platform::msg::Clock* clock);
  ~ProfibusSequence();
  ProfibusSequence(const ProfibusSequence&) = delete;
  ProfibusSequence& operator=(const ProfibusSequence&) = delete;

  // Posts the start; the sequence runs while the caller's dialog handles
  // messages, and ends it through the user interface.
  void BeginStartUp(platform::profibus::DpNotifyFn notify, void* context);
  void BeginShutDown();
  // A report fetched by the watch routine; from any thread.
  void Deliver(const ProfibusBlock& report);

  bool Ended() const { return x_ended; }
  const Outcome& Result() const { return x_outcome; }
  bool BoardInitialised() const { return x_initialised; }
  std::uint8_t MasterMode() const { return x_mode; }
  StopNews ShutDownNews() const { return x_stopNews; }
  std::uint8_t StopErrorByte() const { return x_stopError; }

 private:
  enum class Await { Nothing, Code, Start };
  // The report a step waits for.
  struct Expected {
    Await await = Await::Nothing;
    std::uint8_t code = 0;
    std::uint8_t mode = 0;  // of a mode step
  };

  platform::msg::LResult OnMessage(platform::msg::UINT message, platform::msg::WParam wParam,
                                   platform::msg::LParam lParam);
  void StartUp();
  void RunStep(int step);
  int NextStep() const;
  void Send(const ProfibusBlock& block, const Expected& expected);
  void TakeReports();
  void OnReport(const ProfibusBlock& report);
  static bool Answers(const ProfibusBlock& report, const Expected& expected);
  void OnAnswer(const ProfibusBlock& report, bool late);
  void OnStepTimer();
  void StopPoll();
  void EndShutDown();
  void End(int endCode, std::uint32_t value = 0, std::uint8_t service = 0);
  bool StartTimer(std::uint32_t intervalMs);
  void StopTimer();
  void ShowText(int textId);

  ProfibusFunctions x_functions;
  ProfiSettings x_settings;
  LinkUi& x_ui;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  platform::profibus::DpNotifyFn x_notify = nullptr;
  void* x_context = nullptr;

  bool x_shutDown = false;
  int x_step = 0;
  Expected x_expected;  // of the running step
  Expected x_late;      // of the step the timer moved past without its report
  std::uint8_t x_mode = 0;
  std::uint32_t x_timerId = 0;
  bool x_timerMoved = false;  // the step timer's one move is done
  int x_stopPolls = 0;
  bool x_initialised = false;
  bool x_ended = false;
  Outcome x_outcome;
  StopNews x_stopNews = StopNews::None;
  std::uint8_t x_stopError = 0;

  std::mutex x_reportLock;  // reports handed in by the watch routine
  std::deque<ProfibusBlock> x_reports;
};

}  // namespace ctrllink
