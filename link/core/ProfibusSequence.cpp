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
      return Send(BusParameterBlock(x_settings.busParameters), Await::Code, pb::DpReport::kBusParameters);
    case Step::kModeStop:
      ShowText(ProfibusText::kModeStop);
      x_sentMode = pb::DpMode::kStop;
      return Send(ModeBlock(x_sentMode), Await::Code, pb::DpReport::kMode);
    case Step::kSlaveParameters:
      ShowText(ProfibusText::kSlaveParameters);
      return Send(SlaveParameterBlock(x_settings), Await::Code, pb::DpReport::kSlaveParameters);
    case Step::kModeClear:
      ShowText(ProfibusText::kModeClear);
      x_sentMode = pb::DpMode::kClear;
      return Send(ModeBlock(x_sentMode), Await::Code, pb::DpReport::kMode);
    case Step::kModeOperate:
      ShowText(ProfibusText::kModeOperate);
      x_sentMode = pb::DpMode::kOperate;
      return Send(ModeBlock(x_sentMode), Await::Code, pb::DpReport::kMode);
    case Step::kStartSlave:
      ShowText(ProfibusText::kStartSlave);
      return Send(StartBlock(x_settings.SlaveStation()), Await::Start, pb::DpReport::kService);
    default:
      return End(ProfibusEnd::kOk);
  }
}

void ProfibusSequence::Send(const ProfibusBlock& block, Await await, std::uint8_t code) {
  x_await = await;
  x_awaitedCode = code;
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
  if (x_await == Await::Code && code == x_awaitedCode) return OnAwaitedReport(report);
  if (x_await == Await::Start && code == pb::DpReport::kService) {
    const std::uint8_t sub = report[pb::DpOffset::kSubCode];
    if (sub == pb::DpService::kStart) return RunStep(NextStep());
    if (sub == pb::DpService::kStartRefused)
      return End(ProfibusEnd::kRefused, kProfibusStartRefusedBase + report[pb::DpOffset::kServiceError]);
  }
  End(ProfibusEnd::kUnknownReport, code);
}

void ProfibusSequence::OnAwaitedReport(const ProfibusBlock& report) {
  if (const std::uint8_t error = report[pb::DpOffset::kReportError]; error != 0)
    return End(ProfibusEnd::kRefused, error);
  if (x_awaitedCode == pb::DpReport::kMode) x_mode = x_sentMode;
  if (x_timerMoved) StartTimer(kProfibusStepTimerMs);  // the next step has its full time again
  RunStep(NextStep());
}

// The first expiry moves the waiting step on, as the master may have taken
// it without a report; a step that then still gets no report ends it all
// instead of leaving the dialog up for ever.
void ProfibusSequence::OnStepTimer() {
  if (x_timerMoved) return End(ProfibusEnd::kNoReport);
  x_timerMoved = true;
  if (x_await == Await::Code && x_awaitedCode == pb::DpReport::kMode) x_mode = x_sentMode;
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
