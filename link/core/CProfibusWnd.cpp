/*
 * Carries the link's fixed-size units over Profibus through a master library that is loaded at
 * Open and freed at Close. Start-up and shut-down each run a ProfibusSequence behind a dialog. The
 * library's watch thread enters through Notify, and x_phase decides whether FetchReports gives a
 * report to the start-up sequence or to OnReport. Master class 1 has its answers polled by a timer
 * instead. Both ways end in StoreAnswer or OnErrorReport, which keep the result under x_dataLock
 * and post WM_PROFIBUS_DATA; the link then collects it with TakeReceived or TakeStatus and the
 * session number of the message.
 */
#include "link/core/CProfibusWnd.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "link/core/LinkConstants.h"
#include "link/core/ProfibusConstants.h"
#include "link/core/ProfibusSequence.h"
#include "link/core/TransportSession.h"
#include "platform/fs/Fs.h"
#include "platform/msg/Messages.h"

namespace ctrllink {

namespace pb = platform::profibus;
using platform::msg::Hwnd;

namespace {
constexpr platform::msg::LParam kUnitsWaiting = 1;
constexpr platform::msg::LParam kErrorReport = 0;
// Class-1 parameter frames: 4 bytes for a unit of length 0, 8 bytes for
// lengths 1, 2 and 4.
constexpr std::uint16_t kShortFrameBytes = 4;
constexpr std::uint16_t kLongFrameBytes = 8;
}  // namespace

CProfibusWnd::CProfibusWnd(LinkUi& ui, platform::msg::Clock* clock)
    : x_ui(ui), x_clock(clock), x_baudText(kProfibusDefaultBaudText) {}

CProfibusWnd::~CProfibusWnd() { Close(); }

void CProfibusWnd::ApplyConnection(const LinkConnection& connection) {
  // An empty setting leaves the baud text as it was, at first the default.
  if (!connection.settings[6].empty()) x_baudText = connection.settings[6];
  const std::string library = platform::fs::fromStored(connection.libraryPath);
  const auto slash = library.rfind('/');
  // "/opt/link/if.so" gives "/opt/link/". Without a slash the folder is empty and the INI name
  // stands alone, relative to the working directory.
  const std::string folder = slash == std::string::npos ? std::string() : library.substr(0, slash + 1);
  const std::string wanted = folder + kProfibusIniName;
  // The file may come from Windows with its name in other letters.
  x_iniPath = platform::fs::findExisting(wanted).value_or(wanted);
}

int CProfibusWnd::Open(Hwnd receiveWindow, Hwnd writeWindow) {
  if (x_open) return TransportOpen::kAlreadyOpen;
  x_failureText.clear();
  // Read into a local first, so that an unusable INI leaves the settings of the last good Open in
  // place.
  ProfiSettings settings;
  if (ReadProfiIni(x_iniPath, x_baudText, settings) != 0) return TransportOpen::kBadIni;
  x_settings = std::move(settings);
  // The INI names the library, so it has to be read before the load. The loader's own code is
  // passed on to the caller.
  if (const int loaded = x_library.Load(x_settings.library); loaded != 0) return loaded;
  {
    const std::lock_guard lock(x_dataLock);
    x_units.clear();
    x_errorClass = 0;
  }
  {
    const std::lock_guard lock(x_notifyLock);
    x_receiveWindow = receiveWindow;
    x_writeWindow = writeWindow;
  }
  // Records, windows, session and counters are all reset before the start-up, because the
  // library's thread can call in while RunStartUp is still running.
  x_session = NextTransportSession();
  x_consecutiveErrors = 0;
  x_outstanding = false;
  x_polls = 0;
  if (const int started = RunStartUp(); started != 0) {
    // x_open is still false, so a later Close would return at once; session and library are
    // therefore given back here.
    x_session = 0;
    x_library.Free();
    return started;
  }
  x_open = true;
  // FetchReports drops reports until this is set, even though RunStartUp has already moved the
  // phase to Open.
  x_receiving = true;
  // In class 1 the answer lies in the slave's input data and has to be looked for, hence the
  // timer.
  if (x_settings.masterClass == 1) {
    x_pollWindow = std::make_unique<platform::msg::MessageWindow>(
        [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam) {
          if (m == platform::msg::WM_TIMER && w == x_pollTimerId) OnPollTimer();
          return platform::msg::LResult{0};
        },
        x_clock);
    x_pollTimerId = kFirstTimerId;
    x_pollWindow->setTimer(x_pollTimerId, kProfibusPollIntervalMs);
  }
  return 0;
}

// The start-up dialog; on failure the master is taken down again and the
// reason kept for the caller's message. 0 or 96.
int CProfibusWnd::RunStartUp() {
  // The sequence lives on this stack frame while the watch thread reaches it through x_sequence.
  // Deliver runs under x_sequenceLock, and the pointer is cleared under the same lock before the
  // function returns, so no report can reach a destroyed sequence.
  ProfibusSequence sequence(x_library.Functions(), x_settings, x_ui, x_clock);
  {
    const std::lock_guard lock(x_sequenceLock);
    x_sequence = &sequence;
  }
  // Pointer and phase are in place before BeginStartUp hands out Notify, so the first report
  // already finds its receiver.
  x_phase = Phase::Dialog;
  sequence.BeginStartUp(&CProfibusWnd::Notify, this);
  x_ui.RunMasterDialog(ProfibusText::kStartUp);
  const ProfibusSequence::Outcome outcome = sequence.Result();
  // A dialog that returns before the sequence has ended counts as a failure, whatever the end code
  // says.
  const bool ok = sequence.Ended() && outcome.endCode == ProfibusEnd::kOk;
  x_masterMode = sequence.MasterMode();
  if (!ok) {
    // The watch thread has ended when this returns: no routine runs any more.
    x_library.Functions().stopWatchThread();
    // Only a board that the start-up got as far as initialising is reset.
    if (sequence.BoardInitialised()) x_library.Functions().resetDevice();
  }
  {
    const std::lock_guard lock(x_sequenceLock);
    x_sequence = nullptr;
  }
  x_phase = ok ? Phase::Open : Phase::Closed;
  if (ok) return 0;
  x_failureText = EndMessage(outcome.endCode, outcome.value, outcome.service);
  return TransportOpen::kStartUpFailed;
}

int CProfibusWnd::Close() {
  if (!x_open) return 1;
  // The flags fall first, so that Write and OnReport take nothing more while the master is taken
  // down.
  x_open = false;
  x_receiving = false;
  x_session = 0;
  // The poll window goes before the library is freed, since OnPollTimer calls library functions.
  x_pollWindow.reset();
  x_pollTimerId = 0;
  if (x_library.IsLoaded()) RunShutDown();
  x_phase = Phase::Closed;
  x_library.Free();
  return 1;
}

void CProfibusWnd::RunShutDown() {
  x_phase = Phase::Dialog;
  // This sequence is not entered in x_sequence, so reports that Notify still fetches during the
  // shut-down are discarded.
  ProfibusSequence sequence(x_library.Functions(), x_settings, x_ui, x_clock);
  sequence.BeginShutDown();
  x_ui.RunMasterDialog(ProfibusText::kShutDown);
  if (sequence.ShutDownNews() == ProfibusSequence::StopNews::StopError) {
    x_ui.ShowMessage(x_ui.Text(ProfibusText::kStopError) + " " +
                     Format113(kProfibusStopErrorBase + sequence.StopErrorByte()));
  } else if (sequence.ShutDownNews() == ProfibusSequence::StopNews::NoStopReport) {
    x_ui.ShowMessage(x_ui.Text(ProfibusText::kNoStopReport));
  }
}

std::string CProfibusWnd::Format113(std::uint32_t value) const {
  // Without a text function the result is empty and the messages built from it end after their
  // first part.
  return x_errorText ? x_errorText(kProfibusErrorTextCode, value) : std::string();
}

// The message after text 10047 for a dialog end code.
std::string CProfibusWnd::EndMessage(int endCode, std::uint32_t value, std::uint8_t service) const {
  char detail[64] = {};
  switch (endCode) {
    case ProfibusEnd::kLibraryError:
      // Two hexadecimal bytes: value 0x1A with service 5 reads "1A 05".
      std::snprintf(detail, sizeof detail, "%02X %02X", static_cast<unsigned>(value), service);
      break;
    case ProfibusEnd::kNotStarted:
      return x_ui.Text(ProfibusText::kFailed) + " " + x_ui.Text(ProfibusText::kNotStarted);
    case ProfibusEnd::kIndication:
      std::snprintf(detail, sizeof detail, "Error Profibus Ind: %u", static_cast<unsigned>(value));
      break;
    case ProfibusEnd::kNoReport:
      return x_ui.Text(ProfibusText::kFailed) + " " + x_ui.Text(ProfibusText::kNoReport);
    case ProfibusEnd::kRefused:
      return x_ui.Text(ProfibusText::kFailed) + " " + Format113(value);
    default:
      // End codes without a case of their own show the bare value in decimal.
      std::snprintf(detail, sizeof detail, "Error Profibus User: %u", static_cast<unsigned>(value));
      break;
  }
  return x_ui.Text(ProfibusText::kFailed) + " " + detail;
}

Hwnd CProfibusWnd::SetNotifyWindow(Hwnd window, int which) {
  const std::lock_guard lock(x_notifyLock);
  Hwnd& slot = which == 0 ? x_receiveWindow : x_writeWindow;
  const Hwnd previous = slot;
  slot = window;
  return previous;
}

platform::msg::UINT CProfibusWnd::GetDataMessage() const { return WM_PROFIBUS_DATA; }
platform::msg::UINT CProfibusWnd::GetWriteMessage() const { return WM_PROFIBUS_WRITTEN; }
std::uint32_t CProfibusWnd::GetReceiveCapacity() const { return kProfibusReceiveCapacity; }
std::uint32_t CProfibusWnd::GetSendCapacity() const { return kProfibusSendCapacity; }
std::uint32_t CProfibusWnd::GetReceiveUnit() const { return kProfibusUnitBytes; }
std::uint32_t CProfibusWnd::GetFirstRequestAttempts() const { return kProfibusFirstRequestAttempts; }
int CProfibusWnd::GetConnectText() const { return ProfibusText::kConnect; }
int CProfibusWnd::GetDisconnectText() const { return ProfibusText::kDisconnect; }

// --- writing ------------------------------------------------------------------

int CProfibusWnd::Write(const std::uint8_t* data, std::uint32_t length) {
  const std::lock_guard lock(x_writeLock);
  if (!x_open) return kProfibusWriteNotOpen;
  // Checked before the first unit, so a stream of uneven length sends nothing. A bad unit further
  // on fails the call after the units before it went out.
  if (length % kProfibusUnitBytes != 0) return kProfibusWriteFailed;
  for (std::uint32_t at = 0; at < length; at += kProfibusUnitBytes) {
    const std::uint8_t* unit = data + at;
    if (unit[2] > kProfibusUnitDataBytes) return kProfibusWriteFailed;
    // Set first: the answer may come on the library's thread before the
    // write returns.
    x_address = static_cast<std::uint16_t>((unit[0] << 8) | unit[1]);
    // Class 1 writes the slave's output data directly; otherwise the unit becomes a command block
    // for the library.
    const int written = x_settings.masterClass == 1 ? WriteParameterFrame(unit) : WriteUnit(unit);
    if (written != 0) return written;
  }
  // One message for the whole call, posted only when every unit was accepted. A failed write is
  // told by the return value alone.
  const std::lock_guard notify(x_notifyLock);
  if (x_writeWindow != Hwnd::Null)
    platform::msg::PostMessage(x_writeWindow, WM_PROFIBUS_WRITTEN, x_session.load(), 0);
  return 0;
}

int CProfibusWnd::WriteUnit(const std::uint8_t* unit) {
  const ProfibusBlock block = UnitBlock(unit);
  return x_library.Functions().writeCommand(block.data()) == pb::DpResult::kOk ? 0 : kProfibusWriteFailed;
}

int CProfibusWnd::WriteParameterFrame(const std::uint8_t* unit) {
  // One parameter frame at a time: a further unit, even in the same Write, is refused until
  // OnPollTimer has found the answer or given up.
  if (x_outstanding) return kProfibusWriteFailed;
  const std::uint8_t length = unit[2];
  std::uint16_t frame = 0;
  if (length == 0) {
    frame = kShortFrameBytes;
  } else if (length == 1 || length == 2 || length == 4) {
    frame = kLongFrameBytes;
  } else {
    // Lengths such as 3 or 5 have no frame form and are refused before anything is sent.
    return kProfibusWriteFailed;
  }
  // The frame size, not the unit's length, sets how much goes out: a unit of length 1 sends all 8
  // bytes after its head, so the bytes behind the value must be defined too.
  if (x_library.Functions().writeOutputData(x_settings.SlaveStation(), unit + kProfibusUnitHeadBytes,
                                            frame) != pb::DpResult::kOk)
    return kProfibusWriteFailed;
  x_outstanding = true;
  // Each frame gets the full number of polls. Write holds x_writeLock here, the lock OnPollTimer
  // takes, so the timer sees flag and counter change together.
  x_polls = 0;
  return 0;
}

// --- receiving ----------------------------------------------------------------

// The library's watch routine, on the library's thread.
void CProfibusWnd::Notify(void* context) { static_cast<CProfibusWnd*>(context)->FetchReports(); }

void CProfibusWnd::FetchReports() {
  ProfibusBlock report;
  // Reads until the library has no more reports. Those that nobody wants in the present phase are
  // taken out as well, so they cannot turn up later as answers.
  while (x_library.Functions().getReport(report.data()) == pb::DpResult::kOk) {
    if (x_phase == Phase::Dialog) {
      const std::lock_guard lock(x_sequenceLock);
      if (x_sequence) x_sequence->Deliver(report);
      continue;
    }
    if (x_phase == Phase::Open && x_receiving) OnReport(report);
  }
}

void CProfibusWnd::OnReport(const ProfibusBlock& report) {
  const std::uint8_t code = report[pb::DpOffset::kCode];
  const std::uint8_t sub = report[pb::DpOffset::kSubCode];
  if (code == pb::DpReport::kIndication1) return OnErrorReport(ProfibusDataError::kIndication1);
  if (code == pb::DpReport::kIndication2) return OnErrorReport(ProfibusDataError::kIndication2);
  if (code == pb::DpReport::kStop && sub == pb::DpService::kStop) {
    // A stop report without an error byte is the normal case and stays silent.
    if (report[pb::DpOffset::kServiceError] != 0) OnErrorReport(ProfibusDataError::kStopError);
    return;
  }
  if (code != pb::DpReport::kService) return;
  if (sub == pb::DpService::kRead) {
    // The length comes from the report and may exceed the unit's data field; the limit keeps the
    // copy in StoreAnswer inside the unit.
    const std::size_t length = std::min<std::size_t>(report[pb::DpOffset::kLength], kProfibusUnitDataBytes);
    return StoreAnswer(report.data() + pb::DpOffset::kData, length);
  }
  if (sub == pb::DpService::kData) {
    // A confirmed write brings no data for the link, but it shows that the bus works and so ends a
    // run of errors.
    x_consecutiveErrors = 0;
    return;
  }
  if (sub == pb::DpService::kReadRefused || sub == pb::DpService::kDataRefused)
    OnErrorReport(ProfibusDataError::kNegativeAnswer);
}

// One answer unit, headed by the address bytes of the last unit written,
// while the record has room for it.
void CProfibusWnd::StoreAnswer(const std::uint8_t* data, std::size_t length) {
  x_consecutiveErrors = 0;
  std::uint8_t unit[kProfibusUnitBytes] = {};
  // Answers carry no address of their own here, so each is labelled with that of the latest write.
  // Read once, so that both bytes come from the same value even if a write changes it meanwhile.
  const std::uint16_t address = x_address;
  unit[0] = static_cast<std::uint8_t>(address >> 8);
  unit[1] = static_cast<std::uint8_t>(address);
  unit[2] = static_cast<std::uint8_t>(length);
  std::copy_n(data, length, unit + kProfibusUnitHeadBytes);
  {
    const std::lock_guard lock(x_dataLock);
    // A unit that does not fit whole is dropped without a message, so x_units holds whole units
    // only.
    if (x_units.size() + kProfibusUnitBytes > kProfibusReceiveCapacity) return;
    x_units.insert(x_units.end(), unit, unit + kProfibusUnitBytes);
  }
  Post(kUnitsWaiting);
}

void CProfibusWnd::OnErrorReport(std::uint32_t errorClass) {
  {
    const std::lock_guard lock(x_dataLock);
    // Only the latest class is kept; one the link has not taken yet is overwritten.
    x_errorClass = errorClass;
  }
  Post(kErrorReport);
  // The report that exceeds the limit is still posted before receiving ends. With a limit of 3,
  // for instance, the first three in a row would change nothing and the fourth would stop it.
  if (++x_consecutiveErrors <= kProfibusErrorLimit) return;
  x_receiving = false;
  x_library.Functions().stopWatchThread();
}

void CProfibusWnd::Post(platform::msg::LParam kind) {
  const std::lock_guard lock(x_notifyLock);
  if (x_receiveWindow == Hwnd::Null) return;
  platform::msg::PostMessage(x_receiveWindow, WM_PROFIBUS_DATA, x_session.load(), kind);
}

// Class 1: while an answer is outstanding, the data-transfer list says
// whether the slave's input data hold it.
void CProfibusWnd::OnPollTimer() {
  // Shares the lock with Write, so no new frame can start between finding an answer and clearing
  // x_outstanding.
  const std::lock_guard lock(x_writeLock);
  if (!x_outstanding || !x_receiving) return;
  const std::uint8_t station = x_settings.SlaveStation();
  // One bit for each station, lowest bit first: station 19 is bit 3 of list[2].
  std::uint8_t list[pb::kTransferListBytes] = {};
  // A station from "profi.ini" beyond the list's 128 bits is never flagged.
  const bool flagged = station < pb::kTransferListBytes * 8 &&
                       x_library.Functions().readDataTransferList(list) == pb::DpResult::kOk &&
                       (list[station / 8] & (1u << (station % 8))) != 0;
  std::uint8_t input[pb::kParameterAnswerBytes] = {};
  // A flagged station whose data cannot be read counts as one more poll without an answer, and the
  // next tick tries again.
  if (flagged && x_library.Functions().readInputData(station, input, sizeof input) == pb::DpResult::kOk) {
    x_outstanding = false;
    StoreAnswer(input, sizeof input);
    return;
  }
  if (++x_polls < kProfibusPollLimit) return;
  // Giving up frees the way for the next parameter frame, which WriteParameterFrame would
  // otherwise go on refusing.
  x_outstanding = false;
  OnErrorReport(ProfibusDataError::kAnswerTimedOut);
}

bool CProfibusWnd::TakeReceived(platform::msg::WParam session, std::vector<std::uint8_t>& out) {
  // 0 is the closed state's number and must not match, or a stale call after Close would pass.
  if (session == 0 || session != x_session.load()) return false;
  const std::lock_guard lock(x_dataLock);
  out.insert(out.end(), x_units.begin(), x_units.end());
  x_units.clear();
  return true;
}

std::uint32_t CProfibusWnd::TakeStatus(platform::msg::WParam session) {
  if (session == 0 || session != x_session.load()) return 0;
  const std::lock_guard lock(x_dataLock);
  // Taking the class also clears it, so a second call returns 0 until another error is reported.
  return std::exchange(x_errorClass, 0u);
}

}  // namespace ctrllink
