// The commands of a terminal script: each reads its line and either posts
// the next step or starts a transfer whose completion does.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecordFile.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalScriptRunner.h"
#include "kvxtty/core/TerminalTexts.h"
#include "platform/msg/Messages.h"

namespace kvxtty {

namespace {

constexpr int kHighestSlotWithKept = 9;
constexpr const char* kPortPrefix = "COM";

// The blank-separated words of a line behind its command number, without
// quoted texts and slots.
std::vector<std::string> plainWords(std::string_view line) {
  // Words are split at blanks and also at quotes. `4 "boot.bin" 1000 #$2` gives "4" and "1000";
  // the quoted text and the slot drop out, and after the number is erased "1000" is left.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  const auto flush = [&] {
    if (!word.empty() && !word.starts_with("#$")) words.push_back(word);
    word.clear();
  };
  for (char c : line) {
    if (c == '"') {
      flush();
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == ' ' || c == '\t') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  if (!words.empty()) words.erase(words.begin());  // the command number
  return words;
}

// -1 stands both for a line without a slot and for a first slot whose digit is above `highest`.
// Callers that must tell these apart have to look at SlotNumbers itself, as sendBinary does.
int firstSlot(std::string_view line, int highest) {
  const std::vector<int> slots = SlotNumbers(line, highest);
  return slots.empty() ? -1 : slots.front();
}

// Compares whole words outside quotes, so a title or telegram text holding the same word does not
// count.
bool hasWord(std::string_view line, std::string_view word) {
  for (const std::string& w : plainWords(line))
    if (w == word) return true;
  return false;
}

// A number behind a marker such as "#t:", or `fallback`.
long valueBehind(std::string_view line, std::string_view marker, long fallback) {
  // The fallback applies when the marker is missing. A marker with no number behind it gives 0,
  // because strtol returns that when it finds no digits.
  const std::size_t at = line.find(marker);
  if (at == std::string_view::npos) return fallback;
  return std::strtol(std::string(line.substr(at + marker.size())).c_str(), nullptr, 10);
}

}  // namespace

// Maps the number to a handler and calls it with the whole line, number included, because the
// handlers parse it again themselves. A null entry is a command that does nothing. An unknown
// number is reported, but the script goes on with the next line. A handler that starts a transfer
// returns without calling goOn; the completion does that later, so calling it in both places would
// advance the script twice.
void TerminalScriptRunner::run(long number, const std::string& line) {
  static const std::map<long, Command> commands = {
      {0, nullptr},
      {1, &TerminalScriptRunner::openPort},
      {2, &TerminalScriptRunner::closePort},
      {3, &TerminalScriptRunner::startMonitor},
      {4, &TerminalScriptRunner::sendBinary},
      {5, &TerminalScriptRunner::sendRecordsToRam},
      {6, &TerminalScriptRunner::sendRecordsToFlash},
      {7, &TerminalScriptRunner::monitorCommand},
      {8, &TerminalScriptRunner::fetch},
      {9, &TerminalScriptRunner::sendText},
      {10, &TerminalScriptRunner::checksum},
      {11, &TerminalScriptRunner::convert},
      {12, &TerminalScriptRunner::compare},
      {13, &TerminalScriptRunner::setText},
      {14, &TerminalScriptRunner::telegram},
      {15, &TerminalScriptRunner::telegramNoReply},
      {16, &TerminalScriptRunner::presence},
      {17, &TerminalScriptRunner::baudSwitch},
      {98, &TerminalScriptRunner::endKeepOpen},
      {99, &TerminalScriptRunner::end},
  };
  const auto it = commands.find(number);
  if (it == commands.end()) {
    message(kWrongCommandText);
    goOn();
    return;
  }
  if (it->second == nullptr) {
    goOn();
    return;
  }
  (this->*it->second)(line);
}

// "COM" and every digit behind it, when "COM" follows the command number.
void TerminalScriptRunner::openPort(const std::string& line) {
  std::string name;
  if (const std::size_t at = line.find(kPortPrefix, 1); at != std::string::npos) {
    name = kPortPrefix;
    for (std::size_t i = at + 3; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) name += line[i];
  }
  // A "COM" without digits counts as no name: the port from the command line is used, or the
  // default when that is empty. `1 COM12 #$3` opens "COM12" and reports in slot 3.
  if (name.size() <= 3) name = commandLinePort_.empty() ? kDefaultPortName : commandLinePort_;
  const int slot = firstSlot(line, kHighestSlotWithKept);
  if (engine_.OpenPort(name) == 0) {
    setSlot(slot, "1");
    goOn();
    return;
  }
  // With a slot the failure is a result the script can test, so it goes on. Without one the user
  // gets a message and the script ends.
  if (slot >= 0) {
    setSlot(slot, "0");
    goOn();
    return;
  }
  const std::string words = engine_.PortFailureText([this](int id) { return text(id); });
  message(words.empty() ? text(TextId::kPortNotOpened) : words);
  endScript();
}

void TerminalScriptRunner::closePort(const std::string&) {
  engine_.ClosePort();
  goOn();
}

void TerminalScriptRunner::startMonitor(const std::string& line) {
  // Stored before the start because monitorStarted writes the version to this slot when the
  // completion comes in.
  destinationSlot_ = firstSlot(line, kHighestSlotWithKept);
  if (engine_.StartMonitor(hwnd(), ScriptMessage::kMonitorStart) != 0) fail();
}

void TerminalScriptRunner::sendBinary(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const std::vector<std::string> words = plainWords(line);
  const std::vector<int> slots = SlotNumbers(line, kHighestSlotWithKept);
  if (!complete || quoted.empty() || words.empty() || (!slots.empty() && slots.front() < 0)) {
    fail();
    return;
  }
  // Without a slot on the line the result code goes to slot 0. An invalid slot has already failed
  // above, so the selector is not negative from here on.
  selector_ = slots.empty() ? 0 : slots.front();
  // The address is read as hexadecimal, so "1000" means 4096. Text that is not hexadecimal leaves
  // it at 0, while the monitor command below still gets the word as written.
  unsigned long address = 0;
  std::sscanf(words.front().c_str(), "%lx", &address);
  const std::string file = path(quoted.front());
  std::error_code error;
  const std::uintmax_t size = file.empty() ? 0 : std::filesystem::file_size(file, error);
  // The size query alone does not show that the file can be read, so it is opened once as a test.
  // The error code overload keeps a missing file from throwing; it ends as result "1" instead.
  if (file.empty() || error || !std::ifstream(file, std::ios::binary)) {
    setResultSlot("1");
    goOn();
    return;
  }
  // The sum may reach the top address but not pass it. A file that is too large is reported and
  // not sent, and the script goes on without a result in the slot.
  if (size + address > kBinaryTopAddress) {
    messageId(TextId::kBinaryTooLarge);
    goOn();
    return;
  }
  const int code =
      engine_.SendBinaryFile(file, JoinText({"lb ", words.front()}), hwnd(), ScriptMessage::kBinarySend);
  // Code 0 means the transfer has started; binarySent stores its result and goes on. Other codes
  // are negated for the slot, so -3 would appear as "3".
  if (code == 0) return;
  setResultSlot(std::to_string(-code));
  goOn();
}

void TerminalScriptRunner::sendRecordsToRam(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  if (!complete || quoted.empty()) {
    fail();
    return;
  }
  sendRecords(quoted.front(), "lo", false);
}

void TerminalScriptRunner::sendRecordsToFlash(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const std::vector<std::string> words = plainWords(line);
  // Both words behind the number go into the monitor command: `6 "a.s19" 1000 2000 #$1` sends "lf
  // 1000 2000" and reports in slot 1.
  if (!complete || quoted.empty() || words.size() < 2) {
    fail();
    return;
  }
  selector_ = firstSlot(line, kHighestSlotWithKept);
  sendRecords(quoted.front(), JoinText({"lf ", words[0], " ", words[1]}), true);
}

// From a window: the request "0 " and the document's title, and the
// S-records arrive as a packet (OnCopyData). From a file: sent at once.
void TerminalScriptRunner::sendRecords(const std::string& source, const std::string& command, bool flash) {
  // Kept in members because records from a window arrive after this method has returned.
  command_ = command;
  recordsFlash_ = flash;
  if (source.starts_with('@')) {
    const pid_t supplier = packets_.ReceiverProcess(source);
    // Process 0 means that no receiver has this title. With a result slot that becomes "6" and the
    // script goes on; otherwise the command fails.
    if (supplier == 0) {
      if (selector_ < 0) {
        fail();
        return;
      }
      setResultSlot("6");
      goOn();
      return;
    }
    // The request state, the supplier's process and the timer are set up before the packet goes
    // out, so that they are in place when the answer arrives.
    recordsRequested_ = true;
    supplier_ = supplier;
    timerRunning_ = window_->setTimer(kScriptTimerId, kRecordRequestTimeoutMs);
    packets_.SendTo(source, TerminalPacket::kResult, JoinText({"0 ", kDocumentTitle}));
    return;
  }
  const std::string file = path(source);
  // An empty path, such as a "%" name that leaves the script's folder, is treated as a missing
  // source without asking the engine.
  const int code = file.empty() ? KomResult::kNoSource
                                : engine_.SendSRecordFile(file, command, hwnd(), ScriptMessage::kSRecordSend);
  if (code == 0) return;
  setResultSlot(std::to_string(-code));
  // A flash command with a slot leaves the decision to the script. A RAM command fails here
  // whatever the selector holds.
  if (!flash || selector_ < 0) {
    fail();
    return;
  }
  goOn();
}

void TerminalScriptRunner::monitorCommand(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  if (!complete || quoted.empty()) {
    fail();
    return;
  }
  // Kept for the completion: evaluate picks its test by the first word of this command.
  command_ = quoted.front();
  destination_ = Destination::None;
  destinationSlot_ = firstSlot(line, kHighestSlot);
  // A usable slot wins over a window title. Slot 9 is above the limit here and counts as no slot,
  // so a title in the second argument can still take the result.
  if (destinationSlot_ >= 0) {
    destination_ = Destination::Slot;
  } else if (quoted.size() > 1 && quoted[1].starts_with('@')) {
    destination_ = Destination::Window;
    destinationTitle_ = quoted[1].substr(1);
  }
  // The engine fills this member through the pointer, and evaluate reads it after this call has
  // returned. Clearing it keeps the text of an earlier command out of the new result.
  reply_.clear();
  // A command that could not be started runs its completion directly. It then delivers "0" and
  // goes on, just like one that failed later.
  if (engine_.RunMonitorCommand(command_, &reply_, hwnd(), ScriptMessage::kMonitorCommand) != 0)
    monitorCommandDone(KomResult::kNoSource);
}

// The first argument is a slot or a quoted destination; a slot behind the
// addresses gets the result code.
void TerminalScriptRunner::fetch(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const std::vector<std::string> words = plainWords(line);
  std::vector<int> slots = SlotNumbers(line, kHighestSlotWithKept);
  if (!complete || words.size() < 2) {
    fail();
    return;
  }
  fetchSlot_ = -1;
  fetchDestination_.clear();
  const std::size_t firstQuote = line.find('"');
  const std::size_t firstMark = line.find("#$");
  // Whichever comes first on the line is the destination. `8 #$2 1000 1FFF #$3` puts the records
  // in slot 2 and the code in slot 3; with `8 "a.s19" 1000 1FFF #$3` slot 3 is again the code,
  // since the quote comes before the mark.
  if (!slots.empty() && (quoted.empty() || firstMark < firstQuote)) {
    fetchSlot_ = slots.front();
    slots.erase(slots.begin());
    // The "#" marks an unusable slot. The fetch still runs, and deliverFetch turns the mark into a
    // bad destination code.
    if (fetchSlot_ < 0) fetchDestination_.assign(1, '#');
  } else if (!quoted.empty()) {
    fetchDestination_ = quoted.front();
  }
  // The destination slot has been erased from the list by now, so what is left in front is the
  // slot for the code.
  selector_ = slots.empty() ? -1 : slots.front();
  reply_.clear();
  const std::string command = JoinText({"du ", words[0], " ", words[1]});
  if (engine_.FetchSRecords(command, &reply_, hwnd(), ScriptMessage::kFetch) == 0) return;
  if (selector_ < 0) {
    fail();
    return;
  }
  setResultSlot("4");
  goOn();
}

void TerminalScriptRunner::sendText(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  // Slot 9 is read here too: it keeps a text across scripts for this.
  const int slot = firstSlot(line, kHighestSlotWithKept);
  if (!complete || quoted.empty()) {
    fail();
    return;
  }
  std::string text;
  // A second quoted text wins over a slot. An empty slot is sent as "<NIL>", while an empty second
  // argument fails below, as does a line with neither.
  if (quoted.size() > 1) {
    text = quoted[1];
  } else if (slot >= 0) {
    text = slots_[static_cast<std::size_t>(slot)];
    if (text.empty()) text = "<NIL>";
  }
  if (text.empty()) {
    fail();
    return;
  }
  packets_.SendTo(quoted.front(), TerminalPacket::kResult, text);
  goOn();
}

// "10 S ..." checksums the image of an S-record file, any other letter at
// that place the raw bytes.
void TerminalScriptRunner::checksum(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  if (!complete || quoted.empty() || line.size() < 4) {
    fail();
    return;
  }
  // The letter is taken by position: two digits and one blank stand before it. The size test above
  // keeps this index inside the line.
  const ChecksumKind kind = line[3] == 'S' ? ChecksumKind::SRecordImage : ChecksumKind::RawBytes;
  std::string text;
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
  const std::string file = path(quoted.front());
  const int code = file.empty() ? FileResult::kNotOpened : FileChecksum(file, kind, text, lowest, highest);
  if (code != 0) {
    post(code);
    return;
  }
  // The search starts behind the closing quote of the file name, so an "@" in that name is not
  // taken for a destination.
  const std::size_t afterFile = line.find('"', line.find('"') + 1) + 1;
  const std::size_t at = line.find('@', afterFile);
  if (at != std::string::npos) {
    std::string destination = line.substr(at);
    // The destination is cut from the raw line, so the closing quote and blanks behind it have to
    // come off. The leading "@" stays.
    while (!destination.empty() && (destination.back() == '"' || destination.back() == ' '))
      destination.pop_back();
    packets_.SendTo(destination, TerminalPacket::kChecksum, text);
  } else {
    const int slot = firstSlot(line, kHighestSlot);
    if (slot < 0) {
      fail();
      return;
    }
    setSlot(slot, text);
  }
  goOn();
}

// The image lies beside the S-record file, under the file's name up to its
// last dot and ".bin".
void TerminalScriptRunner::convert(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const int slot = firstSlot(line, kHighestSlot);
  if (!complete || quoted.empty() || slot < 0) {
    fail();
    return;
  }
  const std::string source = path(quoted.front());
  const std::size_t slash = source.rfind('/');
  const std::size_t dot = source.rfind('.');
  // A dot counts only behind the last slash: "x/fw.s19" becomes "x/fw.bin", but "v1.2/fw" becomes
  // "v1.2/fw.bin" and not "v1.bin".
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string image = (hasDot ? source.substr(0, dot) : source) + ".bin";
  std::string info;
  if (source.empty() || ConvertSRecordFile(source, image, info) != 0) {
    fail();
    return;
  }
  setSlot(slot, info);
  goOn();
}

void TerminalScriptRunner::compare(const std::string& line) {
  const std::vector<int> slots = SlotNumbers(line, kHighestSlotWithKept);
  // lines_ still has the comparison itself at its front, so fewer than two entries means there is
  // no line left to choose.
  if (lines_.size() < 2) {
    fail();
    return;
  }
  // Stays false when fewer than two valid slots are named or no operator is found, so such a line
  // skips the next one.
  bool result = false;
  if (slots.size() >= 2 && slots[0] >= 0 && slots[1] >= 0) {
    const std::string& a = slots_[static_cast<std::size_t>(slots[0])];
    const std::string& b = slots_[static_cast<std::size_t>(slots[1])];
    // The texts are compared character by character and not as numbers: "10" sorts before "9".
    const int order = a.compare(b);
    // The two-character operators are tried first, because ">=" and "<=" would also match the
    // searches for ">" and "<".
    if (line.find("==") != std::string::npos)
      result = order == 0;
    else if (line.find("!=") != std::string::npos)
      result = order != 0;
    else if (line.find(">=") != std::string::npos)
      result = order >= 0;
    else if (line.find("<=") != std::string::npos)
      result = order <= 0;
    else if (line.find('>') != std::string::npos)
      result = order > 0;
    else if (line.find('<') != std::string::npos)
      result = order < 0;
  }
  // True runs the next line and skips the one after it; false skips the next.
  const std::size_t skipped = result ? 2 : 1;
  // Near the end of the script there may be no second line behind the comparison; then nothing is
  // removed.
  if (skipped < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(skipped));
  goOn();
}

void TerminalScriptRunner::setText(const std::string& line) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  const int slot = firstSlot(line, kHighestSlotWithKept);
  // An empty text is refused, so this command cannot be used to clear a slot.
  if (!complete || quoted.empty() || quoted.front().empty() || slot < 0) {
    fail();
    return;
  }
  setSlot(slot, quoted.front());
  goOn();
}

void TerminalScriptRunner::telegram(const std::string& line) {
  startTelegram(line, TelegramKind::ReplyExpected);
}

void TerminalScriptRunner::telegramNoReply(const std::string& line) {
  startTelegram(line, TelegramKind::AcknowledgeOnly);
}

void TerminalScriptRunner::startTelegram(const std::string& line, TelegramKind kind) {
  bool complete = false;
  const std::vector<std::string> quoted = QuotedArguments(line, complete);
  destinationSlot_ = firstSlot(line, kHighestSlot);
  if (!complete || quoted.size() < 2 || destinationSlot_ < 0) {
    fail();
    return;
  }
  // The word decides what telegramDone does on failure: with "continue" the slot gets "0" and the
  // script goes on, without it the command fails.
  destination_ = hasWord(line, "continue") ? Destination::SlotContinue : Destination::Slot;
  reply_.clear();
  const int station = std::atoi(quoted[0].c_str());
  if (engine_.SendTelegram(quoted[1], &reply_, hwnd(), ScriptMessage::kTelegram, station, kind,
                           kTelegramAttempts) != 0)
    telegramDone(KomResult::kNoSource);
}

void TerminalScriptRunner::presence(const std::string& line) {
  destinationSlot_ = firstSlot(line, kHighestSlotWithKept);
  if (destinationSlot_ < 0) {
    fail();
    return;
  }
  // Makes telegramDone store "1" or "0" in place of the reply and go on in both cases, so an
  // absent station does not stop the script.
  destination_ = Destination::PresenceSlot;
  // `16 #$4 #t:200 #i:3` sets a timeout of 200 and makes 3 attempts. Without the markers the
  // standard telegram timeout and one attempt apply.
  engine_.SetTimeout(static_cast<std::uint32_t>(valueBehind(line, "#t:", kTelegramTimeoutMs)));
  const int attempts = static_cast<int>(valueBehind(line, "#i:", 1));
  reply_.clear();
  if (engine_.SendTelegram({}, &reply_, hwnd(), ScriptMessage::kTelegram, station_,
                           TelegramKind::PresencePoll, attempts) != 0)
    telegramDone(KomResult::kNoSource);
}

void TerminalScriptRunner::endKeepOpen(const std::string&) {
  // This flag is the one difference from command 99; it is cleared before the script ends.
  closeAtEnd_ = false;
  endScript();
}

void TerminalScriptRunner::end(const std::string&) { endScript(); }

}  // namespace kvxtty
