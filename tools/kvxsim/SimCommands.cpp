/*
 * Answers the controller's text telegrams from a simulated state. answerTelegram records each
 * telegram, tries the commands handled here by their first two characters, and then offers the
 * text to the data, NC, RM and mask handlers in turn. Some handlers also change the state, such as
 * the line a program run has reached or the baud digits, so an answer can depend on earlier
 * telegrams. The recorded telegrams can be written out as a log.
 */
#include "tools/kvxsim/SimCommands.h"

#include "tools/kvxsim/SimDataCommands.h"
#include "tools/kvxsim/SimFraming.h"
#include "tools/kvxsim/SimMaskCommand.h"
#include "tools/kvxsim/SimPayload.h"

namespace tools::kvxsim {

namespace {

SimAnswer ack() { return {}; }

SimAnswer status(const SimState& s) {
  std::string bytes(s.statusBytes.begin(), s.statusBytes.end());
  return ackWithReply(std::string("SX") + s.statusMarker + nibbles(bytes));
}

// Sixteen consecutive ASCII characters, one per nibble value: after '9' come ':' to '?', not the
// letters A to F.
bool isNibbleChar(char c) { return c >= '0' && c <= '?'; }

// The slot of a one-byte program mask (its lowest bit); -1 for none.
int maskSlot(std::uint32_t mask) {
  // Mask 0x0C has bits 2 and 3 set and gives slot 2.
  for (int slot = 0; slot < 8; ++slot)
    if (mask & (1u << slot)) return slot;
  return -1;
}

SimAnswer ncLine(SimState& s, std::string_view request) {
  // Exactly one mask byte as two nibble characters.
  if (request.size() != 4 || !isNibbleChar(request[2]) || !isNibbleChar(request[3]))
    return nakBecause(kMalformedReason);
  // As soon as one run exists, the fixed lines below are no longer reported.
  if (!s.ncRuns.empty()) {
    const auto it = s.ncRuns.find(maskSlot(nibbleValue(request, 2, 1)));
    if (it == s.ncRuns.end()) return ackWithReply("BZ0");
    SimState::NcRun& run = it->second;
    const char be[2] = {static_cast<char>(run.line >> 8), static_cast<char>(run.line & 0xFF)};
    // Moves on after the reply bytes are taken, and stays at the last line: a run at 5 with end 6
    // reports 5, 6, 6.
    if (run.line < run.to) ++run.line;
    return ackWithReply("BZ1" + nibbles(std::string_view(be, 2)));
  }
  std::string text = "BZ";
  text += s.ncLineAvailable ? '1' : '0';
  for (std::uint16_t line : s.ncLines) {
    const char be[2] = {static_cast<char>(line >> 8), static_cast<char>(line & 0xFF)};
    text += nibbles(std::string_view(be, 2));
  }
  return ackWithReply(text);
}

// A command without a stored answer is echoed.
SimAnswer monitor(const SimState& s, std::string_view command) {
  const auto it = s.monitorAnswers.find(std::string(command));
  return ackWithReply("MK" + (it != s.monitorAnswers.end() ? it->second : std::string(command)));
}

// Rate digits '7' 9600, '8' 19200, '9' 38400, '0' 56000; mode '0' or '1'.
bool knownBaud(char digit, char mode) {
  return std::string_view("7890").find(digit) != std::string_view::npos && (mode == '0' || mode == '1');
}

SimAnswer baudChange(SimState& s, std::string_view text) {
  if (text.size() != 4) return nakBecause(kUnknownCommandReason);
  // Lenient mode takes any two characters, but the length must still fit. A refused telegram
  // changes neither the settings nor the counter.
  if (!s.lenient && !knownBaud(text[2], text[3])) return nakBecause(kMalformedReason);
  s.baudDigit = text[2];
  s.baudMode = text[3];
  ++s.baudChanges;
  return ack();
}

// The firmware's diagnosis: "DG" alone, "DG!" for the overview, or "DG"
// with a topic in upper case; the reply begins with "DG" and a line end.
SimAnswer diagnosis(const SimState& s, std::string_view topic) {
  std::string text = "DG\r\n";
  if (topic.empty()) return ackWithReply(text + "Firmware monitor active\r\n");
  if (topic == "!")
    return ackWithReply(text + "Station " + std::to_string(s.station) + "\r\nPolls " +
                        std::to_string(s.polls) + "\r\nTelegrams " + std::to_string(s.telegrams.size()) +
                        "\r\nFaults none\r\n");
  for (char c : topic)
    if (c >= 'a' && c <= 'z') return nakBecause(kMalformedReason);
  return ackWithReply(text + std::string(topic) + ": no entries\r\n");
}

}  // namespace

// The telegram is recorded before it is judged, so refused ones are in the list too. A text
// shorter than two characters matches no command here.
SimAnswer answerTelegram(SimState& state, std::string_view text) {
  state.telegrams.emplace_back(text);
  const std::string_view cmd = text.substr(0, 2);
  if (cmd == "SX") return status(state);
  if (cmd == "PK") return ackWithReply("PK" + ncStampItems(state) + state.identification);
  if (cmd == "BZ") return ncLine(state, text);
  if (cmd == "MK") return monitor(state, text.substr(2));
  if (cmd == "sb") return baudChange(state, text);
  if (cmd == "DG") return diagnosis(state, text.substr(2));
  if (cmd == "!!") {
    if (!state.lenient && text.size() != 2) return nakBecause(kMalformedReason);
    ++state.resets;
    // Only strict mode starts the quiet polls; lenient mode just counts the reset.
    if (!state.lenient) state.quietPolls = kQuietPollsAfterReset;
    return ack();
  }
  SimAnswer answer;
  // The first handler that returns true has filled `answer`, and the later ones are not asked.
  if (answerDataTelegram(state, text, answer) || answerNcTelegram(state, text, answer) ||
      answerRmTelegram(state, text, answer) || answerMaskTelegram(state, text, answer))
    return answer;
  // Comes last, so it only affects telegrams that no handler claimed.
  if (state.acceptAnyTelegram) return ack();
  return nakBecause(kUnknownCommandReason);
}

// Splits at the first equals sign: "A=B=C" stores "B=C" for "A". An empty answer is allowed, an
// empty command is not, and a repeated command replaces its answer.
bool setMonitorAnswer(SimState& state, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  state.monitorAnswers[std::string(assignment.substr(0, equals))] =
      std::string(assignment.substr(equals + 1));
  return true;
}

std::string telegramKey(std::string_view text) {
  // A named block: the head "DA3" or "da3", then the armoured zero byte and
  // the eight characters of its name.
  constexpr std::size_t kNameGroups = 16;
  const std::string_view head = text.substr(0, 3);
  if ((head != "DA3" && head != "da3") || text.size() < 3 + kNameGroups) return std::string(text);
  const std::string bytes = unarmour(text.substr(3, kNameGroups));
  // Drops the zero byte and the digit 3, so blocks with the same two letters and name share a key
  // whatever data follows.
  return std::string(text.substr(0, 2)) + bytes.substr(1, 8);
}

// One line per telegram: a line end inside one appears as \x0D\x0A. The backslash is escaped too,
// so it always introduces an escape.
std::string telegramLog(const SimState& state) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string log;
  for (const std::string& telegram : state.telegrams) {
    for (const char c : telegram) {
      // Without the unsigned cast, bytes from 0x80 up could be negative and index outside the
      // digit table.
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
        log += c;
        continue;
      }
      log += "\\x";
      log += kHex[byte >> 4];
      log += kHex[byte & 0xF];
    }
    log += '\n';
  }
  return log;
}

}  // namespace tools::kvxsim
