// The completions of the transfers a script starts: each stores or shows
// the outcome and posts the next step.
#include <map>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"
#include "kvxtty/core/TerminalCopyData.h"
#include "kvxtty/core/TerminalScriptRunner.h"

#include "kvxtty/core/SRecordFile.h"
#include "kvxtty/core/TerminalTexts.h"

namespace kvxtty {

namespace {

constexpr const char* kMemoryError = "Speicherfehler";
constexpr const char* kNoDifferences = "Keine Unterschiede";
constexpr const char* kCopyOk = "Kopieren OK!";
constexpr const char* kCrc1 = "CRC 1 = ";
constexpr const char* kCrc2 = "CRC 2 = ";
constexpr std::size_t kCrcChars = 4;
// The first letter is left out so that both "Fehler" and "fehler" match.
constexpr const char* kErrorWord = "ehler";
constexpr const char* kVersionOnFailure = "000";

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string firstWord(const std::string& command) {
  // Leading blanks are skipped, so "  bf 1000" gives "bf". For a command of one word the search
  // finds no blank, and the huge count that results makes substr take the rest.
  const std::size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return command.substr(start, command.find(' ', start) - start);
}

// The four characters behind a marker that does not stand at the start.
std::string crcBehind(const std::string& reply, const char* marker) {
  const std::size_t at = reply.find(marker);
  if (at == std::string::npos || at == 0) return {};
  // A reply that ends early gives fewer than four characters; one that ends right behind the
  // marker gives none, which evaluate treats as missing.
  return reply.substr(at + std::string_view(marker).size(), kCrcChars);
}

// The text of a transfer code when no slot takes it.
int completionText(int code, int success) {
  static const std::map<int, int> texts = {{KomResult::kNoSource, TextId::kFileError},
                                           {KomResult::kTimeout, TextId::kTimeout},
                                           {KomResult::kWrongAnswer, TextId::kWrongAnswer},
                                           {KomResult::kNoTimer, TextId::kNoTimer}};
  if (code == 0) return success;
  // 0 means that no text is listed for this code; recordsSent then shows no message.
  const auto it = texts.find(code);
  return it == texts.end() ? 0 : it->second;
}

bool isRecordText(const std::string& text) {
  // Text without an "S" is turned down before the scan, so an empty reply does not count as
  // records.
  if (text.find('S') == std::string::npos) return false;
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
  return ScanSRecords(text, lowest, highest) == 0;
}

}  // namespace

void TerminalScriptRunner::monitorStarted(int code) {
  // A failed start does not stop the script: it finds "000" in the slot and can compare against
  // that.
  const std::string version = code == 0 ? std::to_string(engine_.MonitorVersion()) : kVersionOnFailure;
  setSlot(destinationSlot_, version);
  packets_.Trace(TerminalPacket::kTraceScript, JoinText({"Monitor Ver: ", version}));
  goOn();
}

void TerminalScriptRunner::binarySent(int code) {
  if (selector_ >= 0) {
    setResultSlot(std::to_string(-code));
    goOn();
    return;
  }
  messageId(completionText(code, TextId::kSent));
  fail();
}

// Without a slot a failure is shown and ends the script; a send that
// succeeded goes on.
void TerminalScriptRunner::recordsSent(int code) {
  if (selector_ >= 0) {
    setResultSlot(std::to_string(-code));
    goOn();
    return;
  }
  if (code == 0) {
    goOn();
    return;
  }
  if (const int id = completionText(code, TextId::kFetched); id != 0) messageId(id);
  fail();
}

std::string TerminalScriptRunner::evaluate(const std::string& command) const {
  const std::string word = firstWord(command);
  // The tests differ in direction. Filling commands succeed unless the error text appears, so an
  // empty reply gives "1"; comparing and copying need their success text, so an empty reply gives
  // "0".
  if (word == "bc" || word == "bf") return contains(reply_, kMemoryError) ? "0" : "1";
  if (word == "bv") return contains(reply_, kNoDifferences) ? "1" : "0";
  if (word == "ce" || word == "ec") return contains(reply_, kCopyOk) ? "1" : "0";
  if (word == "nb" || word == "go") return "1";
  if (word == "fc") return contains(reply_, kErrorWord) ? "0" : "1";
  // The result is both checksums joined: "12AB" and "34CD" give "12AB34CD". If either is missing,
  // the result is "0".
  if (word == "pr") {
    const std::string first = crcBehind(reply_, kCrc1);
    const std::string second = crcBehind(reply_, kCrc2);
    return first.empty() || second.empty() ? "0" : first + second;
  }
  // A command not listed above reports "0" even when the monitor carried it out.
  return "0";
}

void TerminalScriptRunner::monitorCommandDone(int code) {
  // The script goes on after a failure too, so the result is the one place where it can notice it.
  // The reply is judged only when the transfer itself succeeded.
  sendResult(code == 0 ? evaluate(command_) : "0");
  goOn();
}

// The result of commands 7 and 17: into the slot, or as a packet to the
// window named by its title.
void TerminalScriptRunner::sendResult(const std::string& result) {
  // With Destination::None neither test holds and the result is dropped.
  if (destination_ == Destination::Slot) setSlot(destinationSlot_, result);
  if (destination_ == Destination::Window)
    packets_.SendToTitle(destinationTitle_, TerminalPacket::kResult, result);
}

void TerminalScriptRunner::fetched(int code) {
  // Transfer codes and delivery codes share this variable. Delivery is tried only after a transfer
  // without error, so a partial reply is not passed on.
  long result = code;
  if (code == 0) result = deliverFetch();
  if (result == 0) {
    setResultSlot("0");
    goOn();
    return;
  }
  if (selector_ < 0) {
    fail();
    return;
  }
  // The slot gets the code without its sign, except for a missing window, whose code is written
  // with a minus in front so that it stands apart.
  if (result == KomResult::kWrongAnswer)
    setResultSlot("3");
  else if (result == FetchCode::kNoWindow)
    setResultSlot(JoinText({"-", std::to_string(FetchCode::kNoWindow)}));
  else
    setResultSlot(std::to_string(result < 0 ? -result : result));
  goOn();
}

// 0, or the code of what went wrong with the fetched text.
long TerminalScriptRunner::deliverFetch() {
  // Checked before the destination is looked at, so a reply that is not S-records is neither
  // stored, sent nor written.
  if (!isRecordText(reply_)) return FetchCode::kNotSRecords;
  if (fetchSlot_ >= 0) {
    // Line breaks are taken out so that the slot holds one unbroken text. Windows and files get
    // the reply as it came.
    std::string text;
    for (char c : reply_)
      if (c != '\r' && c != '\n') text += c;
    setSlot(fetchSlot_, text);
    return 0;
  }
  if (fetchDestination_.empty() || fetchDestination_.starts_with('#')) return FetchCode::kBadDestination;
  if (fetchDestination_.starts_with('@')) {
    // A receiver that is missing and a packet that could not be delivered give the same code.
    if (packets_.ReceiverProcess(fetchDestination_) == 0) return FetchCode::kNoWindow;
    return packets_.SendTo(fetchDestination_, TerminalPacket::kRecords, reply_) ? 0 : FetchCode::kNoWindow;
  }
  return WriteFetchedRecords(path(fetchDestination_), reply_) ? 0 : FetchCode::kNotCreated;
}

void TerminalScriptRunner::telegramDone(int code) {
  // Tested first, because a presence poll has an answer for success and failure alike and its
  // reply text is not used.
  if (destination_ == Destination::PresenceSlot) {
    setSlot(destinationSlot_, code == 0 ? "1" : "0");
    goOn();
    return;
  }
  if (code == 0) {
    setSlot(destinationSlot_, reply_);
    goOn();
    return;
  }
  // Only "continue" turns a failed telegram into a "0" the script can test; otherwise the command
  // fails and the slot is left as it was.
  if (destination_ == Destination::SlotContinue) {
    setSlot(destinationSlot_, "0");
    goOn();
    return;
  }
  fail();
}

}  // namespace kvxtty
