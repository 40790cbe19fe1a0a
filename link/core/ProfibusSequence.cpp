#include "link/core/ProfibusSequence.h"

#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "platform/msg/Messages.h"

namespace ctrllink {

namespace pb = platform::profibus;
using platform::msg::LParam;
using platform::msg::WParam;

namespace {
// The sequence's own messages.
constexpr platform::msg::UINT kBegin = 0x0480;
constexpr platform::msg::UINT kReportWaiting = 0x0481;

// The steps of the start-up.
namespace Step {
constexpr int kInit = 1;
constexpr int kBusParameters = 2;
constexpr int kModeStop = 3;
constexpr int kSlaveParameters = 4;
constexpr int kModeClear = 5;
constexpr int kModeOperate = 6;
constexpr int kStartSlave = 7;
constexpr int kDone = 8;
}  // namespace Step
}  // namespace

ProfibusSequence::ProfibusSequence(const ProfibusFunctions& functions, const ProfiSettings& settings,
                                   LinkUi& ui, platform::msg::Clock* clock)
    : x_functions(functions), x_settings(settings), x_ui(ui) {
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, WParam w, LParam l) { return OnMessage(m, w, l); }, clock);
}

ProfibusSequence::~ProfibusSequence() { StopTimer(); }

void ProfibusSequence::BeginStartUp(pb::DpNotifyFn notify, void* context) {
  x_notify = notify;
  x_context = context;
  x_shutDown = false;
  x_window->post(kBegin, 0, 0);
}

void ProfibusSequence::BeginShutDown() {
  x_shutDown = true;
  x_window->post(kBegin, 0, 0);
}

void ProfibusSequence::Deliver(const ProfibusBlock& report) {
  {
    const std::lock_guard lock(x_reportLock);
    x_reports.push_back(report);
  }
  x_window->post(kReportWaiting, 0, 0);
}

platform::msg::LResult ProfibusSequence::OnMessage(platform::msg::UINT message, WParam wParam, LParam) {
  if (x_ended) return 0;
  if (message == kBegin) {
    if (x_shutDown) {
      StopPoll();
    } else {
      StartUp();
    }
  } else if (message == kReportWaiting) {
    TakeReports();
  } else if (message == platform::msg::WM_TIMER && wParam == x_timerId) {
    if (x_shutDown) {
      StopPoll();
    } else {
      OnStepTimer();
    }
  }
  return 0;
}

// --- start-up -----------------------------------------------------------------

void ProfibusSequence::StartUp() {
  if (x_functions.initDll() != pb::DpResult::kOk) return End(ProfibusEnd::kNotStarted);
  x_initialised = true;
  if (x_functions.watchMailbox(x_notify, x_context) != pb::DpResult::kOk)
    return End(ProfibusEnd::kNotStarted);
  if (!StartTimer(kProfibusStepTimerMs)) return End(ProfibusEnd::kNotStarted);
  RunStep(Step::kBusParameters);
}

int ProfibusSequence::NextStep() const {
  const bool classOne = x_settings.masterClass == 1;
  switch (x_step) {
    case Step::kModeStop:
      return classOne ? Step::kSlaveParameters : Step::kStartSlave;
    case Step::kModeOperate:
    case Step::kStartSlave:
      return Step::kDone;
    default:
      return x_step + 1;
  }
}

void ProfibusSequence::RunStep(int step) {
  x_step = step;
  switch (step) {
    case Step::kBusParameters:
      ShowText(ProfibusText::kBusParameters);
      return Send(BusParameterBlock(x_settings.busParameters), {Await::Code, pb::DpReport::kBusParameters});
    case Step::kModeStop:
      ShowText(ProfibusText::kModeStop);
      return Send(ModeBlock(pb::DpMode::kStop), {Await::Code, pb::DpReport::kMode, pb::DpMode::kStop});
    case Step::kSlaveParameters:
      ShowText(ProfibusText::kSlaveParameters);
      return Send(SlaveParameterBlock(x_settings), {Await::Code, pb::DpReport::kSlaveParameters});
    case Step::kModeClear:
      ShowText(ProfibusText::kModeClear);
      return Send(ModeBlock(pb::DpMode::kClear), {Await::Code, pb::DpReport::kMode, pb::DpMode::kClear});
    case Step::kModeOperate:
      ShowText(ProfibusText::kModeOperate);
      return Send(ModeBlock(pb::DpMode::kOperate), {Await::Code, pb::DpReport::kMode, pb::DpMode::kOperate});
    case Step::kStartSlave:
      ShowText(ProfibusText::kStartSlave);
      return Send(StartBlock(x_settings.SlaveStation()), {Await::Start, pb::DpReport::kService});
    default:
      // The last step's report may still be under way: it decides.
      x_expected = {};
      if (x_late.await == Await::Nothing) End(ProfibusEnd::kOk);
  }
}

void ProfibusSequence::Send(const ProfibusBlock& block, const Expected& expected) {
  x_expected = expected;
  if (const std::uint8_t error = x_functions.writeCommand(block.data()); error != pb::DpResult::kOk)
    End(ProfibusEnd::kLibraryError, error, block[pb::DpOffset::kCode]);
}

void ProfibusSequence::TakeReports() {
  while (!x_ended) {
    ProfibusBlock report;
    {
      const std::lock_guard lock(x_reportLock);
      if (x_reports.empty()) return;
      report = x_reports.front();
      x_reports.pop_front();
    }
    OnReport(report);
  }
}

void ProfibusSequence::OnReport(const ProfibusBlock& report) {
  const std::uint8_t code = report[pb::DpOffset::kCode];
  if (code == pb::DpReport::kIndication1 || code == pb::DpReport::kIndication2)
    return End(ProfibusEnd::kIndication, code);
  if (Answers(report, x_expected)) return OnAnswer(report, false);
  if (Answers(report, x_late)) return OnAnswer(report, true);
  End(ProfibusEnd::kUnknownReport, code);
}

// A master slower than the step timer reports a step after the next one
// began: a report belongs to a step by its code, a mode report also by the
// mode it names.
bool ProfibusSequence::Answers(const ProfibusBlock& report, const Expected& expected) {
  const std::uint8_t code = report[pb::DpOffset::kCode];
  if (expected.await == Await::Start) {
    const std::uint8_t sub = report[pb::DpOffset::kSubCode];
    return code == pb::DpReport::kService &&
           (sub == pb::DpService::kStart || sub == pb::DpService::kStartRefused);
  }
  if (expected.await != Await::Code || code != expected.code) return false;
  return code != pb::DpReport::kMode || report[pb::DpOffset::kMode] == expected.mode;
}

// A refusal ends the start-up, also one that comes late; a late report that
// the master took the step is dropped, as the timer moved on already.
void ProfibusSequence::OnAnswer(const ProfibusBlock& report, bool late) {
  const Expected expected = late ? x_late : x_expected;
  if (expected.await == Await::Start) {
    if (report[pb::DpOffset::kSubCode] == pb::DpService::kStartRefused)
      return End(ProfibusEnd::kRefused, kProfibusStartRefusedBase + report[pb::DpOffset::kServiceError]);
  } else if (const std::uint8_t error = report[pb::DpOffset::kReportError]; error != 0) {
    return End(ProfibusEnd::kRefused, error);
  }
  if (late) {
    x_late = {};  // its mode was taken as set when the timer moved on
    if (x_step == Step::kDone) End(ProfibusEnd::kOk);
    return;
  }
  if (expected.code == pb::DpReport::kMode) x_mode = expected.mode;
  if (x_timerMoved) StartTimer(kProfibusStepTimerMs);  // the next step has its full time again
  RunStep(NextStep());
}

// The first expiry moves the waiting step on, as the master may have taken
// it without a report; a step that then still gets no report ends it all
// instead of leaving the dialog up for ever. Only the last step's report,
// when the timer moved past it, is given up as taken without a report.
void ProfibusSequence::OnStepTimer() {
  if (x_timerMoved) {
    if (x_step == Step::kDone) return End(ProfibusEnd::kOk);
    return End(ProfibusEnd::kNoReport);
  }
  x_timerMoved = true;
  x_late = x_expected;
  if (x_expected.code == pb::DpReport::kMode) x_mode = x_expected.mode;
  RunStep(NextStep());
}

// --- shut-down ----------------------------------------------------------------

// Our master library's StopWatchThread returns once its thread has ended,
// so no pause is needed before the stop command.
void ProfibusSequence::StopPoll() {
  if (x_step == 0) {
    x_step = 1;
    x_functions.stopWatchThread();
    if (x_settings.masterClass == 1) return EndShutDown();
    if (x_functions.writeCommand(StopBlock().data()) != pb::DpResult::kOk) {
      x_stopNews = StopNews::NoStopReport;
      return EndShutDown();
    }
  }
  ProfibusBlock report;
  while (x_functions.getReport(report.data()) == pb::DpResult::kOk) {
    if (report[pb::DpOffset::kCode] != pb::DpReport::kStop ||
        report[pb::DpOffset::kSubCode] != pb::DpService::kStop)
      continue;
    x_stopError = report[pb::DpOffset::kServiceError];
    if (x_stopError != 0) x_stopNews = StopNews::StopError;
    return EndShutDown();
  }
  if (++x_stopPolls > kProfibusStopPolls) {
    x_stopNews = StopNews::NoStopReport;
    return EndShutDown();
  }
  if (x_timerId == 0 && !StartTimer(kProfibusStopPollMs)) {
    x_stopNews = StopNews::NoStopReport;
    EndShutDown();
  }
}

void ProfibusSequence::EndShutDown() {
  x_functions.resetDevice();
  x_initialised = false;
  End(ProfibusEnd::kOk);
}

// --- common -------------------------------------------------------------------

void ProfibusSequence::End(int endCode, std::uint32_t value, std::uint8_t service) {
  if (x_ended) return;
  StopTimer();
  x_ended = true;
  x_outcome = {endCode, value, service};
  x_ui.EndMasterDialog();
}

// The first free timer identifier, probed with the long interval.
bool ProfibusSequence::StartTimer(std::uint32_t intervalMs) {
  if (x_timerId != 0) return x_window->setTimer(x_timerId, intervalMs);
  for (std::uint32_t id = kFirstTimerId; id <= kLastTimerId; ++id) {
    if (!x_window->setTimer(id, kTimerProbeIntervalMs)) continue;
    x_timerId = id;
    return x_window->setTimer(id, intervalMs);
  }
  return false;
}

void ProfibusSequence::StopTimer() {
  if (x_timerId != 0 && x_window) x_window->killTimer(x_timerId);
  x_timerId = 0;
}

void ProfibusSequence::ShowText(int textId) { x_ui.SetMasterDialogText(x_ui.Text(textId)); }

}  // namespace ctrllink
