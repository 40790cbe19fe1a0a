// S-record sends into RAM or flash, and fetching memory as S-records.
#include <algorithm>

#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/SRecord.h"
#include "platform/text/Text.h"

namespace kvxtty {

namespace {

// The senders wait for the prompt after one of these, not for a '.', and so go to state 3.
bool isEndRecord(const std::string& record) {
  const char type = SRecordType(record);
  return type == '7' || type == '8' || type == '9';
}

// "lf <start> <end>": the erase confirmations the monitor sends, one per
// started 64 KB.
int expectedConfirmations(const std::string& command) {
  const std::size_t blank = command.find(' ');
  std::size_t pos = blank == std::string::npos ? command.size() : blank;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::string_view rest = std::string_view(command).substr(pos);
  if (!platform::text::scanHex32(rest, start)) return 0;
  rest = platform::text::trim(rest);
  const std::size_t second = rest.find(' ');
  if (second == std::string_view::npos || !platform::text::scanHex32(rest.substr(second), end)) return 0;
  if (end <= start) return 0;
  // Rounds up, so that a started piece counts in full: in hex, start 10000 and end 2FFFF give
  // (1FFFF + FFFF) / 10000 = 2. With a result of 0, as for an unreadable range, no "OK!" is waited
  // for.
  return static_cast<int>((end - start + kFlashPieceBytes - 1) / kFlashPieceBytes);
}

}  // namespace

int CKvxTtyKom::SendSRecordFile(const std::string& path, const std::string& command, Hwnd target,
                                UINT message) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  if (!records_.OpenFile(path)) return KomResult::kNoSource;
  return startSRecordSend(command, target, message, KomResult::kNoTimer);
}

// A missing timer gives kTimeout here but kNoTimer for a file. A text without records is noticed
// only in sendFirstRecord, after the command has gone out.
int CKvxTtyKom::SendSRecordText(const std::string& text, const std::string& command, Hwnd target,
                                UINT message) {
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  records_.SetText(text);
  return startSRecordSend(command, target, message, KomResult::kTimeout);
}

int CKvxTtyKom::startSRecordSend(const std::string& command, Hwnd target, UINT message, int noTimer) {
  // The caller has already filled records_, so the source is moved aside while begin() sets up the
  // transfer and is put back afterwards.
  RecordSource keep = std::move(records_);
  begin(target, message, &CKvxTtyKom::stepSRecords);
  records_ = std::move(keep);
  command2_ = command;
  if (!armTimer()) {
    endTransfer();
    return noTimer;
  }
  // The range is the source size / 2560, but at least 100: 512000 bytes give 200, while 51200
  // bytes would give 20 and so get 100.
  progress_->Begin(1, std::max(records_.Size() / kProgressBytesPerStep, kProgressMinimumRange), 1);
  startCommand(command);
  state_ = 1;
  return KomResult::kOk;
}

// Runs once per event and returns 1 while the transfer goes on. The path is state 1 (echo), for
// "lf" also 11 (erase question) and 12 (confirmations), then 2 (records) and at last 3 or -2
// (prompt).
int CKvxTtyKom::stepSRecords(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) return finish(KomResult::kTimeout);
  if (e.kind != KomEventKind::Reply) return 1;
  // Each reply releases one more character, so the state handlers run only when the whole command
  // or record is out.
  if (charsRemain()) {
    sendNextChar();
    return 1;
  }
  switch (state_) {
    case 1:
      return sRecordsEcho();
    case 11:
      return sRecordsErase();
    case 12:
      return sRecordsConfirmed();
    case 2:
      return sRecordsNext();
    default:
      return sRecordsEnd();
  }
}

int CKvxTtyKom::sRecordsEcho() {
  // The echo may arrive in parts. A reply no longer than the command plus CR LF may still be
  // incomplete, a longer one without a match is wrong: a 2-character command allows 4 characters,
  // and the 5th ends the transfer.
  if (!replyHas(command2_ + "\r\n")) {
    return reply_.size() <= command2_.size() + 2 ? 1 : finish(KomResult::kUnexpected);
  }
  if (command2_.find("lf") == std::string::npos) return sendFirstRecord();
  progress_->SetTextId(kTextWaitForErase + languageOffset_);
  state_ = 11;
  return sRecordsErase();  // the question may have come with the echo
}

int CKvxTtyKom::sRecordsErase() {
  if (!replyHas(kEraseQuestion)) {
    return reply_.size() <= command2_.size() + kLongReplyChars ? 1 : finish(KomResult::kUnexpected);
  }
  // Must be set before the answer goes out, because sRecordsConfirmed compares its count with
  // limit_.
  limit_ = expectedConfirmations(command2_);
  sendText("W");
  state_ = 12;
  return 1;
}

// The erase answers one "OK!" per piece, the pieces separated by "\n\r". A
// piece still arriving (no separator behind it yet) is judged once complete.
int CKvxTtyKom::sRecordsConfirmed() {
  // The whole reply is counted afresh on each call. With limit_ 2, "OK!\n\rOK!" gives 2 and starts
  // the records at once, without a last separator; "OK!\n\rO" gives 1 and waits.
  int ok = 0;
  bool failed = false;
  std::size_t pos = 0;
  // Equality is allowed so that a reply ending in a separator yields an empty last piece, which
  // neither counts nor fails.
  while (pos <= reply_.size()) {
    const std::size_t sep = reply_.find("\n\r", pos);
    const std::string_view piece =
        std::string_view(reply_).substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
    if (piece.find("OK!") != std::string_view::npos) {
      ++ok;
    } else if (sep != std::string::npos) {
      failed = true;
    }
    if (sep == std::string::npos) break;
    pos = sep + 2;
  }
  if (!failed && ok == limit_) return sendFirstRecord();
  if (!failed && ok < limit_) return 1;
  // Reached by a complete piece without "OK!" or by more confirmations than expected.
  return finish(KomResult::kFlashNotErased);
}

int CKvxTtyKom::sendFirstRecord() {
  state_ = 2;
  std::string record;
  if (!records_.Next(record)) return finish(KomResult::kNoSource);
  // A source may begin with its end record; state 3 then replaces the 2 set above, so that no
  // further record is asked for.
  if (isEndRecord(record)) state_ = 3;
  sendText(record);
  return 1;
}

int CKvxTtyKom::sRecordsNext() {
  // A '.' at the start of the reply asks for the next record. Anything else goes to sRecordsEnd
  // with the same reply, since the prompt may already be in it.
  if (reply_.empty() || reply_[0] != '.') {
    state_ = -2;
    return sRecordsEnd();
  }
  std::string record;
  // A source without an end record stops here: nothing more is sent, and the prompt or the
  // time-out ends the transfer.
  if (!records_.Next(record)) {
    state_ = 3;
    return 1;
  }
  progress_->StepIt();
  if (isEndRecord(record)) state_ = 3;
  sendText(record);
  return 1;
}

// State 3 waits for the prompt after the end; state -2 for the prompt after
// a record that was not taken.
int CKvxTtyKom::sRecordsEnd() {
  if (replyHas(kPrompt)) return finish(state_ == 3 ? KomResult::kOk : KomResult::kUnexpected);
  return reply_.size() <= kLongReplyChars ? 1 : finish(KomResult::kWrongAnswer);
}

// The result is written only when the dump is complete, so the string must live until then; null
// discards the dump.
int CKvxTtyKom::FetchSRecords(const std::string& command, std::string* result, Hwnd target, UINT message) {
  if (!line_.IsOpen()) return KomResult::kNoSource;
  begin(target, message, &CKvxTtyKom::stepFetch);
  result_ = result;
  command2_ = command;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kNoTimer;
  }
  progress_->Begin(1, kFetchProgressMax, 1);
  startCommand(command);
  state_ = 1;
  return KomResult::kOk;
}

int CKvxTtyKom::stepFetch(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) return finish(KomResult::kTimeout);
  if (e.kind == KomEventKind::ReceiveError) return finish(KomResult::kWrongAnswer, e.value);
  if (e.kind != KomEventKind::Reply) return 1;
  if (charsRemain()) {
    sendNextChar();
    return 1;
  }
  progress_->StepIt();
  // The echo and the start of the dump can share a reply, so state 1 falls through to the prompt
  // test once the echo is found.
  if (state_ == 1) {
    if (!replyHas(command2_ + "\r")) {
      return reply_.size() > command2_.size() + 10 ? finish(KomResult::kMonitorInactive) : 1;
    }
    state_ = 2;
  }
  if (!replyHas(kPrompt, command2_.size())) return 1;
  const std::size_t end = reply_.find(kEndRecord);
  if (end == std::string::npos) return finish(KomResult::kWrongAnswer);
  // The copy runs from the first 'S' to the end record, which is added again with a single CR, so
  // the prompt is cut off. A dump without data records yields the end record alone.
  const std::size_t first = std::min(reply_.find('S'), end);
  if (result_ != nullptr) *result_ = reply_.substr(first, end - first) + kEndRecord + "\r";
  return finish(KomResult::kOk);
}

}  // namespace kvxtty
