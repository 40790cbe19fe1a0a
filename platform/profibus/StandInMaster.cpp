/*
 * Plays a Profibus DP master in software: it checks 256-byte command blocks against the state
 * reached so far, consults the one slave behind it and queues reports of the same size.
 * WriteCommand runs Execute under x_lock; Queue then puts the report in the mailbox, or aside
 * while a test holds reports. MailboxLoop calls the watcher on its own thread, and GetReport hands
 * the reports out in order. InitDll has to come first, then bus parameters, mode 0x40, slave
 * parameters, 0x80 and 0xC0. The class-1 calls bypass the mailbox, and Fault arms disturbances for
 * tests.
 */
#include "platform/profibus/StandInMaster.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform::profibus {

namespace {

// The code of the report that answers a command.
std::uint8_t ReportCode(std::uint8_t command) { return static_cast<std::uint8_t>(command | 0xC0); }

// Maps a service sub-code to its refused form, such as 0x57 to 0xD7; a sub-code without a case of
// its own gets the data refusal.
std::uint8_t Negative(std::uint8_t subCode) {
  switch (subCode) {
    case DpService::kStart:
      return DpService::kStartRefused;
    case DpService::kRead:
      return DpService::kReadRefused;
    default:
      return DpService::kDataRefused;
  }
}

// A mode report names the mode it answers, taken or refused.
StandInMaster::Block Answer(const StandInMaster::Block& command, std::uint8_t error = 0) {
  // Reports are built at the full kBlockBytes, because GetReport copies that many bytes without
  // looking at the size.
  StandInMaster::Block report(kBlockBytes, 0);
  report[DpOffset::kCode] = ReportCode(command[DpOffset::kCode]);
  report[DpOffset::kReportError] = error;
  if (command[DpOffset::kCode] == DpCommand::kMode) report[DpOffset::kMode] = command[DpOffset::kMode];
  return report;
}

// The report of a service block: its sub-code and address bytes; a refusal
// carries the negative sub-code and the error byte.
StandInMaster::Block ServiceAnswer(const StandInMaster::Block& command, std::uint8_t subCode,
                                   std::uint8_t error = 0) {
  StandInMaster::Block report(kBlockBytes, 0);
  report[DpOffset::kCode] = DpReport::kService;
  report[DpOffset::kSubCode] = error == 0 ? subCode : Negative(subCode);
  report[DpOffset::kAddress] = command[DpOffset::kAddress];
  report[DpOffset::kAddress + 1] = command[DpOffset::kAddress + 1];
  report[DpOffset::kServiceError] = error;
  return report;
}

// Takes one hex number up to FF and nothing after it: "1F" gives 31, while "1Fz" fills the tail as
// well and fails, as do "100" and an empty text. value is written only on success.
bool ParseHex(const std::string& text, std::uint8_t& value) {
  unsigned v = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%x%c", &v, &tail) != 1 || v > 0xFF) return false;
  value = static_cast<std::uint8_t>(v);
  return true;
}

// One "length + 2, high byte first" list of the slave-parameter block at
// `at`; false when it does not fit the block.
bool TakeList(const StandInMaster::Block& block, std::size_t& at, std::vector<std::uint8_t>& out) {
  if (at + 2 > block.size()) return false;
  // The count includes its own two bytes: 00 05 means three bytes of content and moves `at` on by
  // five, and 00 02 is an empty list. On failure `at` stays where it was.
  const std::size_t counted = (static_cast<std::size_t>(block[at]) << 8) | block[at + 1];
  if (counted < 2 || at + counted > block.size()) return false;
  out.assign(block.begin() + static_cast<std::ptrdiff_t>(at + 2),
             block.begin() + static_cast<std::ptrdiff_t>(at + counted));
  at += counted;
  return true;
}

// Matches none of the DpReport codes, so a caller has to cope with a report it can't place.
constexpr std::uint8_t kUnknownReportCode = 0x99;
constexpr int kMaxDelayMs = 60000;

// The standard header of a parameter telegram: station status, two
// watchdog factors, minimum station delay, ident number (2), group ident.
constexpr std::size_t kTelegramHeadBytes = 7;

}  // namespace

StandInMaster::StandInMaster(DpSlave& slave) : x_slave(slave) {}

StandInMaster::~StandInMaster() {
  // The thread works on this object's members, so it has to end before they go; destroying a
  // joinable std::thread would also end the program.
  StopWatchThread();
  JoinThread();
}

// The caller holds x_lock. The slave isn't touched here, so InitDll and ResetDevice reset it
// themselves. x_queued and x_announced have to go back together, or MailboxLoop would miss new
// reports or announce old ones.
void StandInMaster::ResetState() {
  x_busParameters = false;
  x_slaveParameters = false;
  x_started = false;
  x_mode = DpMode::kOffline;
  x_reports.clear();
  x_held.clear();
  x_queued = 0;
  x_announced = 0;
  x_input.clear();
  std::fill(std::begin(x_transferList), std::end(x_transferList), 0);
  // Faults stay armed: a test arms them before the master is started.
}

std::uint8_t StandInMaster::InitDll() {
  // Done before x_lock is taken: the loop needs that lock again after each notification, so
  // joining while holding it would never finish.
  StopWatchThread();
  JoinThread();
  const std::lock_guard lock(x_lock);
  ResetState();
  x_slave.Reset();
  x_initialised = true;
  return DpResult::kOk;
}

std::uint8_t StandInMaster::ResetDevice() {
  StopWatchThread();
  JoinThread();
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  ResetState();
  x_slave.Reset();
  x_initialised = false;
  return DpResult::kOk;
}

std::uint8_t StandInMaster::WatchMailbox(DpNotifyFn notify, void* context) {
  if (!notify) return DpResult::kBadArgument;
  // A thread that was stopped from its own routine is still joinable, and assigning a new
  // std::thread over it would end the program. It is joined ahead of x_lock, which it needs in
  // order to finish.
  JoinThread();
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  if (x_watching) return DpResult::kWatching;
  x_notify = notify;
  x_context = context;
  x_watching = true;
  x_announced = 0;  // reports that waited before are announced now
  x_thread = std::thread([this] { MailboxLoop(); });
  return DpResult::kOk;
}

std::uint8_t StandInMaster::StopWatchThread() {
  {
    // Changed under the lock, so that MailboxLoop can't check the flag, miss the change and then
    // sleep through the wake-up.
    const std::lock_guard lock(x_lock);
    x_watching = false;
  }
  x_changed.notify_all();
  // From the routine itself the thread ends once the routine returned.
  if (x_thread.joinable() && x_thread.get_id() != std::this_thread::get_id()) x_thread.join();
  return DpResult::kOk;
}

void StandInMaster::JoinThread() {
  if (x_thread.joinable() && x_thread.get_id() != std::this_thread::get_id()) x_thread.join();
}

void StandInMaster::MailboxLoop() {
  std::unique_lock lock(x_lock);
  while (x_watching) {
    // Counting queued against announced keeps reports that the routine left lying from calling it
    // again and again; the second test skips the call when somebody has already fetched them all.
    x_changed.wait(lock, [this] { return !x_watching || (x_queued > x_announced && !x_reports.empty()); });
    if (!x_watching) break;
    // One call covers everything queued so far: three reports that arrive while the routine runs
    // lead to one further call, so the routine should fetch until kNoReport.
    x_announced = x_queued;
    const DpNotifyFn notify = x_notify;
    void* const context = x_context;
    const int delayMs = x_delayMs;
    // Released for the sleep and the call, because the routine fetches its reports through
    // GetReport, which takes x_lock, and other threads go on writing commands meanwhile.
    lock.unlock();
    // A slow board: the routine hears of its reports later.
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    notify(context);
    lock.lock();
  }
}

// Called with x_lock held, like Announce. Held reports don't count as queued, so the watcher hears
// nothing of them before "release".
void StandInMaster::Queue(Block report) {
  if (x_holding) {
    x_held.push_back(std::move(report));
    return;
  }
  Announce(std::move(report));
}

void StandInMaster::Announce(Block report) {
  x_reports.push_back(std::move(report));
  ++x_queued;
  x_changed.notify_all();
}

std::uint8_t StandInMaster::GetReport(std::uint8_t* block) {
  if (!block) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  if (x_reports.empty()) return DpResult::kNoReport;
  std::memcpy(block, x_reports.front().data(), kBlockBytes);
  x_reports.pop_front();
  return DpResult::kOk;
}

// The result byte covers only the hand-over: a command that the master or the slave refuses still
// returns kOk, and the refusal comes in the report.
std::uint8_t StandInMaster::WriteCommand(const std::uint8_t* block) {
  if (!block) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  const Block command(block, block + kBlockBytes);
  const NextReport next = x_next;
  // An armed fault serves one command, except Drop, which lasts for x_drops of them: "noreport 3"
  // counts 3, 2, 1, 0 and then returns to Normal.
  if (x_next != NextReport::Drop || --x_drops == 0) x_next = NextReport::Normal;
  // A forced refusal skips Execute, so neither the master's state nor the slave changes. The other
  // faults run the command and alter or drop only its report.
  if (next == NextReport::Refuse) {
    const std::uint8_t code = command[DpOffset::kCode];
    Queue(code == DpCommand::kService ? ServiceAnswer(command, command[DpOffset::kSubCode], x_refusal)
                                      : Answer(command, x_refusal));
    return DpResult::kOk;
  }
  Block report = Execute(command);
  if (report.empty() || next == NextReport::Drop) return DpResult::kOk;
  if (next == NextReport::Unknown) report[DpOffset::kCode] = kUnknownReportCode;
  // The indication takes the place of the real report; x_refusal holds its code here, not an error
  // byte.
  if (next == NextReport::Indicate) {
    report.assign(kBlockBytes, 0);
    report[DpOffset::kCode] = x_refusal;
  }
  Queue(std::move(report));
  return DpResult::kOk;
}

// The report the command earns; empty when none comes (a silent slave).
StandInMaster::Block StandInMaster::Execute(const Block& command) {
  switch (command[DpOffset::kCode]) {
    case DpCommand::kBusParameters:
      return BusParameters(command);
    case DpCommand::kMode:
      return SetMode(command);
    case DpCommand::kSlaveParameters:
      return SlaveParameters(command);
    case DpCommand::kService:
      return Service(command);
    default:
      return Answer(command, DpRefusal::kOutOfOrder);
  }
}

// Taken before the master leaves offline or stop, with the record's mark
// and a baud code of DP.
StandInMaster::Block StandInMaster::BusParameters(const Block& command) {
  if (x_mode != DpMode::kOffline && x_mode != DpMode::kStop) return Answer(command, DpRefusal::kOutOfOrder);
  const std::uint8_t* record = command.data() + DpOffset::kBusRecord;
  // Bytes 9 and 11 of the block. The record is only checked, not kept.
  if (record[1] != kBusRecordMark || record[3] > kHighestBaudCode)
    return Answer(command, DpRefusal::kBadRecord);
  x_busParameters = true;
  return Answer(command);
}

// 0x40 after the bus parameters; 0x80 after the slave's parameters in 0x40;
// 0xC0 from 0x80.
StandInMaster::Block StandInMaster::SetMode(const Block& command) {
  const std::uint8_t mode = command[DpOffset::kMode];
  bool sound = false;
  if (mode == DpMode::kStop) {
    // Allowed from whatever mode the master is in, so this is also the way back from 0x80 or 0xC0.
    // x_slaveParameters survives it, and 0x80 can follow without new slave parameters.
    sound = x_busParameters;
  } else if (mode == DpMode::kClear) {
    sound = x_mode == DpMode::kStop && x_slaveParameters;
  } else if (mode == DpMode::kOperate) {
    sound = x_mode == DpMode::kClear;
  } else {
    // Offline (0x00) ends up here too: only a reset leads back to it.
    return Answer(command, DpRefusal::kBadMode);
  }
  if (!sound) return Answer(command, DpRefusal::kOutOfOrder);
  x_mode = mode;
  return Answer(command);
}

StandInMaster::Block StandInMaster::SlaveParameters(const Block& command) {
  if (x_mode != DpMode::kStop) return Answer(command, DpRefusal::kOutOfOrder);
  if (command[DpOffset::kStation] != x_slave.Station()) return Answer(command, DpRefusal::kUnknownSlave);
  std::size_t at = DpOffset::kSlaveLists;
  std::vector<std::uint8_t> telegram, configuration, addresses, userData;
  // Four lists follow one another from byte 24, each starting where the one before ended, so their
  // order matters. The addresses and user data are checked for length only; the slave gets the
  // first two.
  if (!TakeList(command, at, telegram) || !TakeList(command, at, configuration) ||
      !TakeList(command, at, addresses) || !TakeList(command, at, userData) ||
      telegram.size() < kTelegramHeadBytes || configuration.empty())
    return Answer(command, DpRefusal::kBadLength);
  if (const std::uint8_t error = x_slave.Parametrise(telegram, configuration); error != 0)
    return Answer(command, error);
  x_slaveParameters = true;
  return Answer(command);
}

StandInMaster::Block StandInMaster::Service(const Block& command) {
  switch (command[DpOffset::kSubCode]) {
    case DpService::kStart:
      return StartSlave(command);
    case DpService::kStop:
      return StopSlave();
    case DpService::kData:
      return DataUnit(command);
    case DpService::kRead:
      return ReadRequest(command);
    default:
      // Built by Answer, not ServiceAnswer: the code is 0x3D | 0xC0 = 0xFD as well, but the error
      // sits in byte 2 and the sub-code stays 0.
      return Answer(command, DpRefusal::kOutOfOrder);
  }
}

StandInMaster::Block StandInMaster::StartSlave(const Block& command) {
  if (x_mode != DpMode::kStop) return ServiceAnswer(command, DpService::kStart, DpRefusal::kOutOfOrder);
  if (command[DpOffset::kStation] != x_slave.Station())
    return ServiceAnswer(command, DpService::kStart, DpRefusal::kUnknownSlave);
  const DpAnswer answer = x_slave.Start();
  // An empty block tells WriteCommand to queue nothing, so the caller sees a slave that never
  // answers.
  if (answer.kind == DpAnswer::Kind::None) return {};
  if (answer.kind == DpAnswer::Kind::Refused) return ServiceAnswer(command, DpService::kStart, answer.error);
  x_started = true;
  return ServiceAnswer(command, DpService::kStart);
}

// Works in each mode and without telling the slave. An error armed by "stoperror" goes into one
// stop report and is then used up.
StandInMaster::Block StandInMaster::StopSlave() {
  x_started = false;
  Block report(kBlockBytes, 0);
  report[DpOffset::kCode] = DpReport::kStop;
  report[DpOffset::kSubCode] = DpService::kStop;
  report[DpOffset::kServiceError] = x_stopError.value_or(0);
  x_stopError.reset();
  return report;
}

// Two ways into data exchange: a started slave, which needs no further mode change, or mode 0xC0
// without a start command.
bool StandInMaster::DataAllowed() const { return x_started || x_mode == DpMode::kOperate; }

StandInMaster::Block StandInMaster::DataUnit(const Block& command) {
  if (!DataAllowed()) return ServiceAnswer(command, DpService::kData, DpRefusal::kOutOfOrder);
  // Units carry the station in the second address byte (14 - 1 = 13 is the first plus one is 14
  // only for the error), so the check reads kAddress + 1 rather than kStation, which the start
  // command uses.
  if (command[DpOffset::kAddress + 1] != x_slave.Station())
    return ServiceAnswer(command, DpService::kData, DpRefusal::kUnknownSlave);
  const std::size_t length = command[DpOffset::kLength];
  // 240 is what remains of 256 bytes after the 16 of the header, so the range taken below stays
  // inside the block.
  if (length > kUnitDataBytes) return ServiceAnswer(command, DpService::kData, DpRefusal::kBadLength);
  const auto data = command.begin() + DpOffset::kData;
  const DpAnswer answer = x_slave.Data({data, data + static_cast<std::ptrdiff_t>(length)});
  if (answer.kind == DpAnswer::Kind::None) return {};
  // Says only that the data was taken or refused; the slave's reply has to be asked for with a
  // separate read request.
  return ServiceAnswer(command, DpService::kData, answer.kind == DpAnswer::Kind::Refused ? answer.error : 0);
}

// The slave's answer; its length byte says how much of it the report holds.
StandInMaster::Block StandInMaster::ReadRequest(const Block& command) {
  if (!DataAllowed()) return ServiceAnswer(command, DpService::kRead, DpRefusal::kOutOfOrder);
  if (command[DpOffset::kAddress + 1] != x_slave.Station())
    return ServiceAnswer(command, DpService::kRead, DpRefusal::kUnknownSlave);
  if (command[DpOffset::kLength] != kReadRequestLength)
    return ServiceAnswer(command, DpService::kRead, DpRefusal::kBadLength);
  const DpAnswer answer = x_slave.Read();
  if (answer.kind == DpAnswer::Kind::None) return {};
  if (answer.kind == DpAnswer::Kind::Refused) return ServiceAnswer(command, DpService::kRead, answer.error);
  Block report = ServiceAnswer(command, DpService::kRead);
  const std::size_t room = kBlockBytes - DpOffset::kData;
  // The report has room for 256 - 16 = 240 bytes; a longer answer is cut there.
  const std::size_t length = std::min(answer.data.size(), room);
  report[DpOffset::kLength] = static_cast<std::uint8_t>(std::min<std::size_t>(answer.data.size(), 0xFF));
  std::copy_n(answer.data.begin(), length, report.begin() + DpOffset::kData);
  return report;
}

// --- class 1: the slave's parameter channel through its I/O data --------------

std::uint8_t StandInMaster::WriteOutputData(std::uint8_t station, const std::uint8_t* data,
                                            std::uint16_t length) {
  // Only the two frame sizes that DpSlave::Parameter knows. No report is queued for this call: a
  // refusal comes back directly as the result byte.
  if (!data || (length != 4 && length != 8)) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  if (x_mode != DpMode::kOperate) return DpResult::kNotOperating;
  if (station != x_slave.Station()) return DpResult::kBadArgument;
  const DpAnswer answer = x_slave.Parameter({data, data + length});
  if (answer.kind == DpAnswer::Kind::Refused) return answer.error;
  // When the slave stays silent the call still returns kOk, but no transfer bit is set and the
  // previous input data remains.
  if (answer.kind == DpAnswer::Kind::Data) {
    x_input = answer.data;
    // Brought to exactly 8 bytes, so that ReadInputData can copy any length it accepts, and an
    // empty x_input means that no answer has come yet.
    x_input.resize(kParameterAnswerBytes, 0);
    // Station 19, for example, sets bit 3 (0x08) of byte 2.
    x_transferList[station / 8] |= static_cast<std::uint8_t>(1u << (station % 8));
  }
  return DpResult::kOk;
}

std::uint8_t StandInMaster::ReadDataTransferList(std::uint8_t* list) {
  if (!list) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  std::memcpy(list, x_transferList, kTransferListBytes);
  // Cleared under the same lock as the copy, so no bit set in between is lost; a bit thus means an
  // answer since the last reading.
  std::fill(std::begin(x_transferList), std::end(x_transferList), 0);
  return DpResult::kOk;
}

std::uint8_t StandInMaster::ReadInputData(std::uint8_t station, std::uint8_t* data, std::uint16_t length) {
  if (!data || length > kParameterAnswerBytes) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  if (station != x_slave.Station()) return DpResult::kBadArgument;
  if (x_input.empty()) return DpResult::kNoInputData;
  // The data isn't used up: later calls return the same bytes until another answer or a reset
  // replaces them.
  std::memcpy(data, x_input.data(), length);
  return DpResult::kOk;
}

std::uint8_t StandInMaster::ReadSystemDiagnostic(std::uint8_t* diagnostic) {
  if (!diagnostic) return DpResult::kBadArgument;
  const std::lock_guard lock(x_lock);
  if (!x_initialised) return DpResult::kNotInitialised;
  std::memset(diagnostic, 0, kDiagnosticBytes);
  diagnostic[0] = x_mode;
  diagnostic[1] = x_started || x_mode == DpMode::kOperate ? 1 : 0;  // the slave in data exchange
  return DpResult::kOk;
}

std::uint8_t StandInMaster::Mode() const {
  const std::lock_guard lock(x_lock);
  return x_mode;
}

// Splits the line at its first blank into a word and an argument, as in "noreport 3". It works
// before InitDll as well. x_next holds a single fault, so arming another one replaces it.
bool StandInMaster::Fault(const std::string& line) {
  const std::size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  std::uint8_t value = 0;
  const std::lock_guard lock(x_lock);
  // "indication A8" queues a report at once, without a command; "indicatenext A8" waits and
  // replaces the report of the next command.
  if ((word == "indication" || word == "indicatenext") && ParseHex(arg, value) &&
      (value == DpReport::kIndication1 || value == DpReport::kIndication2)) {
    if (word == "indicatenext") {
      x_next = NextReport::Indicate;
      x_refusal = value;
      return true;
    }
    Block report(kBlockBytes, 0);
    report[DpOffset::kCode] = value;
    Queue(std::move(report));
    return true;
  }
  // 0 is turned down because it means "taken" in a report.
  if (word == "refuse" && ParseHex(arg, value) && value != 0) {
    x_next = NextReport::Refuse;
    x_refusal = value;
    return true;
  }
  if (word == "noreport") {
    int count = 1;
    if (!arg.empty() && (std::sscanf(arg.c_str(), "%d", &count) != 1 || count < 1)) return false;
    x_next = NextReport::Drop;
    x_drops = count;
    return true;
  }
  if (word == "unknown" && arg.empty()) {
    x_next = NextReport::Unknown;
    return true;
  }
  if (word == "clear" && arg.empty()) {
    // Ends each fault of the master and drops the held reports; those already in the mailbox stay.
    // The slave gets the line too, and its result doesn't matter here.
    x_next = NextReport::Normal;
    x_delayMs = 0;
    x_holding = false;
    x_held.clear();
    x_stopError.reset();
    x_slave.Fault(line);
    return true;
  }
  if (word == "delay") {
    int ms = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str(), "%d%c", &ms, &tail) != 1 || ms < 0 || ms > kMaxDelayMs) return false;
    x_delayMs = ms;
    return true;
  }
  if (word == "hold" && arg.empty()) {
    x_holding = true;
    return true;
  }
  if (word == "release") {
    int count = 1;
    if (!arg.empty() && (std::sscanf(arg.c_str(), "%d", &count) != 1 || count < 1)) return false;
    // Moves the oldest held reports first and stops early when none is left: "release 2" with five
    // held leaves three. Holding itself goes on until "clear".
    for (; count > 0 && !x_held.empty(); --count) {
      Announce(std::move(x_held.front()));
      x_held.pop_front();
    }
    return true;
  }
  if (word == "stoperror" && ParseHex(arg, value)) {
    x_stopError = value;
    return true;
  }
  // Whatever the master didn't take goes to the slave, including a word such as "refuse" whose
  // argument didn't fit.
  return x_slave.Fault(line);
}

}  // namespace platform::profibus
