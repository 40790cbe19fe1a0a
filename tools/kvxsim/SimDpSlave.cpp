/*
 * Plays the slave's side of each exchange: Parametrise checks the master's settings, Data keeps a
 * unit and Read hands it back once, while Parameter answers from its own frame. Fault arms a
 * single pending fault, which Start, Read or Parameter takes when it is of a kind that concerns
 * them. The parametrised flag is only reported; no answer here depends on it.
 */
#include "tools/kvxsim/SimDpSlave.h"

#include <cstdio>
#include <utility>

namespace tools::kvxsim {

using platform::profibus::DpAnswer;

namespace {
constexpr std::uint8_t kStatusLocked = 0x80;
constexpr std::uint8_t kStatusWatchdogOn = 0x08;
constexpr std::uint8_t kStatusReserved = 0x07;
constexpr std::size_t kParameterAnswerBytes = 8;
constexpr std::size_t kLongAnswerBytes = 250;  // more than a unit carries

DpAnswer Taken(std::vector<std::uint8_t> data = {}) { return {DpAnswer::Kind::Data, 0, std::move(data)}; }

// The %c must find nothing, so "1F" is accepted and "1Fg" is not. Zero is refused too, and the
// value is written only on success.
bool ParseByte(const std::string& text, std::uint8_t& value) {
  unsigned v = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%x%c", &v, &tail) != 1 || v == 0 || v > 0xFF) return false;
  value = static_cast<std::uint8_t>(v);
  return true;
}
}  // namespace

SimDpSlave::SimDpSlave(std::uint8_t station, std::uint16_t identNumber,
                       std::vector<std::uint8_t> configuration)
    : x_station(station), x_identNumber(identNumber), x_configuration(std::move(configuration)) {}

SimDpSlave SimDpSlave::Sample() { return SimDpSlave(2, 0x4B32, {0xF1}); }

// The telegram's header: station status, watchdog factors 1 and 2, minimum
// station delay, ident number (high byte first), group ident.
std::uint8_t SimDpSlave::Parametrise(const std::vector<std::uint8_t>& telegram,
                                     const std::vector<std::uint8_t>& configuration) {
  // Cleared first, so a refused telegram also ends an earlier parametrisation.
  x_parametrised = false;
  // Also guards the indexing below, which reads up to byte 5.
  if (telegram.size() < 7) return SimDpError::kStationStatus;
  const std::uint8_t status = telegram[0];
  // 0x88 passes as locked with the watchdog on, 0x80 passes and skips the factor check, and 0x81
  // is refused for a reserved bit.
  if ((status & kStatusReserved) != 0 || (status & kStatusLocked) == 0) return SimDpError::kStationStatus;
  if ((status & kStatusWatchdogOn) != 0 &&
      (telegram[1] == 0 || telegram[2] == 0 || telegram[1] != telegram[2]))
    return SimDpError::kWatchdog;
  if (((telegram[4] << 8) | telegram[5]) != x_identNumber) return SimDpError::kIdentNumber;
  if (configuration != x_configuration) return SimDpError::kConfiguration;
  x_parametrised = true;
  return 0;
}

DpAnswer SimDpSlave::Start() {
  // Other faults stay armed through a start and wait for the answer they concern.
  if (x_pending == Pending::NoStart || x_pending == Pending::RefuseStart) {
    const Pending pending = std::exchange(x_pending, Pending::None);
    if (pending == Pending::NoStart) return {};
    return {DpAnswer::Kind::Refused, x_faultByte, {}};
  }
  return Taken();
}

DpAnswer SimDpSlave::Data(const std::vector<std::uint8_t>& data) {
  // A new unit replaces one not yet read. Faults are not looked at here; they show at the next
  // Read.
  x_answer = data;
  x_hasAnswer = true;
  return Taken();
}

DpAnswer SimDpSlave::Read() {
  // Taken before the held unit is touched, so after a refused or silent read the next Read still
  // delivers that unit.
  const DpAnswer fault = TakeFault();
  if (fault.kind != DpAnswer::Kind::Data) return fault;
  if (!x_hasAnswer) return {DpAnswer::Kind::Refused, SimDpError::kNothingToAnswer, {}};
  x_hasAnswer = false;
  // TakeFault leaves this fault alone, so it waits until a unit is really there. An 8-byte unit
  // keeps its bytes and gains 242 'L' behind them.
  if (x_pending == Pending::LongAnswer) {
    x_pending = Pending::None;
    x_answer.resize(kLongAnswerBytes, 'L');
  }
  return Taken(std::move(x_answer));
}

DpAnswer SimDpSlave::Parameter(const std::vector<std::uint8_t>& frame) {
  const DpAnswer fault = TakeFault();
  if (fault.kind != DpAnswer::Kind::Data) return fault;
  // A shorter frame is filled with zeros and a longer one cut.
  std::vector<std::uint8_t> answer = frame;
  answer.resize(kParameterAnswerBytes, 0);
  return Taken(std::move(answer));
}

DpAnswer SimDpSlave::TakeFault() {
  if (x_pending == Pending::Negative) {
    x_pending = Pending::None;
    return {DpAnswer::Kind::Refused, x_faultByte, {}};
  }
  if (x_pending == Pending::Silence) {
    x_pending = Pending::None;
    return {};
  }
  return Taken();
}

void SimDpSlave::Reset() {
  x_parametrised = false;
  x_hasAnswer = false;
  x_answer.clear();  // a pending fault stays armed
}

bool SimDpSlave::Fault(const std::string& line) {
  const std::size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  // One fault is armed at a time, the newest replacing the last. A line with an unknown word or a
  // bad argument falls through to false and leaves the armed fault and its byte alone.
  if (word == "negative" && ParseByte(arg, x_faultByte)) {
    x_pending = Pending::Negative;
  } else if (word == "refusestart" && ParseByte(arg, x_faultByte)) {
    x_pending = Pending::RefuseStart;
  } else if (word == "silence" && arg.empty()) {
    x_pending = Pending::Silence;
  } else if (word == "nostart" && arg.empty()) {
    x_pending = Pending::NoStart;
  } else if (word == "longanswer" && arg.empty()) {
    x_pending = Pending::LongAnswer;
  } else if (word == "clear" && arg.empty()) {
    x_pending = Pending::None;
  } else {
    return false;
  }
  return true;
}

}  // namespace tools::kvxsim
