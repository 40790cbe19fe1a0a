// Binary images in checksummed blocks of up to 64 KB.
#include <algorithm>

#include "kvxtty/core/CKvxTtyKom.h"
#include "kvxtty/core/Checksum.h"
#include "kvxtty/core/KvxTtyConstants.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace kvxtty {

namespace {

constexpr const char* kLoaderStart = "go 210000 ";
constexpr const char* kFlashErase = "fc a 10000 ";

// The address is whatever follows the first blank; a command without one gives 0.
std::uint32_t addressOf(const std::string& command) {
  const std::size_t blank = command.find(' ');
  std::uint32_t address = 0;
  if (blank != std::string::npos) platform::text::scanHex32(std::string_view(command).substr(blank), address);
  return address;
}

}  // namespace

int CKvxTtyKom::SendBinaryFile(const std::string& path, const std::string& command, Hwnd target,
                               UINT message) {
  // Port, file and monitor version are checked before begin, so a refusal here leaves the transfer
  // state as it was. An empty file passes and ends later with kNoSource, once the load command is
  // acknowledged.
  if (!line_.IsOpen()) return KomResult::kPortClosed;
  std::string data;
  if (platform::fs::readFile(path, data) != 0) return KomResult::kNoSource;
  if (version_ == -1) return KomResult::kMonitorInactive;
  begin(target, message, &CKvxTtyKom::stepBinary);
  // The length constructor is needed for the NUL pair; a literal of NULs would give an empty
  // string.
  ackPair_ = version_ > kNulPairLastVersion ? std::string("00") : std::string(2, '\0');
  binary_ = std::move(data);
  command2_ = command;
  // For the loader version the command sent is the loader's start, while command2_ keeps the
  // caller's command, from which the load address is taken.
  load_ = version_ == kLoaderVersion ? kLoaderStart : command;
  if (!armTimer()) {
    endTransfer();
    return KomResult::kTimeout;
  }
  progress_->Begin(1, kBinaryBlockBytes, kBinaryPieceBytes);
  if (version_ == kLoaderVersion) {
    startCommand("lo");
    state_ = 1;
    return KomResult::kOk;
  }
  binaryChooseCommand();
  return KomResult::kOk;
}

// An image that touches the flash start erases the flash first.
int CKvxTtyKom::binaryChooseCommand() {
  startAddress_ = addressOf(command2_);
  // True only if the image covers the byte at kFlashStart: one that starts above it, or whose last
  // byte lies just below it, is loaded without the erase.
  flash_ = !(startAddress_ > kFlashStart || startAddress_ + binary_.size() < kFlashStart + 1);
  state_ = flash_ ? 4 : 5;
  startCommand(flash_ ? kFlashErase : load_);
  return 1;
}

int CKvxTtyKom::stepBinary(const KomEvent& e) {
  if (e.kind == KomEventKind::Timeout) return finish(KomResult::kTimeout);
  // Handled ahead of the reply filter because this state advances on TransmitDone events.
  if (state_ == 61) return binaryPieceDone(e);
  if (e.kind != KomEventKind::Reply) return 1;
  // No state looks at a reply until the whole command is out; until then each reply just releases
  // the next character.
  if (charsRemain()) {
    sendNextChar();
    return 1;
  }
  switch (state_) {
    case 1:
    case 2:
    case 21:
    case 22:
    case 3:
      return binaryLoader(e);
    case 4:
      if (!replyHas(kPrompt)) return 1;
      state_ = 5;
      startCommand(load_);
      return 1;
    case 5:
      return binaryCommandEcho();
    case 6:
      return binaryHeaderAck();
    case 7:
      return binaryBlockAck();
    case 8:
      return binaryLastAck();
    default:
      // State 9, after the end header: only the prompt is still awaited.
      return replyHas(kPrompt, 2) ? finish(KomResult::kOk) : 1;
  }
}

// Version 417: loads the base loader of the settings file's "[sendbin]"
// section into RAM and starts it behind "nb".
int CKvxTtyKom::binaryLoader(const KomEvent&) {
  // States 1 and 2 leave the switch with a record to send, one per "." from the monitor. State 21
  // awaits the prompt after the last record, 22 the echo of "nb", and 3 the prompt of the started
  // loader, after which the normal load begins.
  std::string record;
  switch (state_) {
    case 1:
      if (!replyHas("lo\r\n")) return 1;
      if (!records_.OpenSection(settingsPath_, kLoaderSection) || !records_.Next(record))
        return finish(KomResult::kNoSource);
      state_ = 2;
      break;
    case 2:
      if (reply_.empty() || reply_[0] != '.') return finish(KomResult::kWrongAnswer);
      // The section ended without an S8 record, so there is nothing more to send.
      if (!records_.Next(record)) {
        records_.Close();
        state_ = 21;
        return 1;
      }
      break;
    case 21:
      if (reply_.empty() || reply_[0] != '.' || !replyHas(kPrompt)) return 1;
      startCommand("nb");
      state_ = 22;
      return 1;
    case 22:
      if (!replyHas("nb")) return 1;
      state_ = 3;
      // Echo and prompt may arrive in one reply, so the prompt is checked at once.
      [[fallthrough]];
    default:
      return replyHas(kPrompt) ? binaryChooseCommand() : 1;
  }
  // An S8 record terminates the load; it is still sent below, but state 21 replaces 2 so that no
  // further record is read.
  if (record.size() > 1 && record[1] == '8') {
    records_.Close();
    state_ = 21;
  }
  sendText(record);
  return 1;
}

// The echo of the load command, its line feed, then the acknowledge pair.
int CKvxTtyKom::binaryCommandEcho() {
  // command_ includes the CR. For "lb 8000" the length is 8: the echo fills 0 to 7, the line feed
  // is at 8 and the pair at 9 and 10, hence at least 11 bytes.
  const std::size_t length = command_.size();
  if (reply_.size() < length + 3) return 1;
  if (!replyHas(load_) || !ackPairAt(length + 1)) return finish(KomResult::kWrongAnswer);
  address_ = startAddress_;
  filePos_ = 0;
  remaining_ = binary_.size();
  // A flash image of 0x18000 bytes first sends 0x8000 bytes to start + 0x10000, then the skipped
  // 0x10000 bytes to start. An image of exactly 64 KB is sent as a single block.
  firstPartPending_ = flash_ && remaining_ > kBinaryBlockBytes;
  if (firstPartPending_) {
    filePos_ = kBinaryBlockBytes;
    address_ += kBinaryBlockBytes;
    remaining_ -= kBinaryBlockBytes;
  }
  return sendNextBlock(KomResult::kNoSource);
}

bool CKvxTtyKom::ackPairAt(std::size_t pos) const {
  return reply_.size() >= pos + 2 && reply_.compare(pos, 2, ackPair_) == 0;
}

int CKvxTtyKom::sendNextBlock(int noData) {
  const std::size_t n = std::min(remaining_, kBinaryBlockBytes);
  // noData is the code for having nothing left to send: kNoSource right after the load command,
  // kWrongAnswer after a block.
  if (n == 0) return finish(noData);
  block_ = binary_.substr(filePos_, n);
  const BlockHeader h = MakeBlockHeader(address_, static_cast<std::uint32_t>(n), Checksum32(block_));
  // Only the header goes out here; block_ is kept until the monitor has acknowledged the header.
  sendText(std::string(h.begin(), h.end()));
  state_ = 6;
  return 1;
}

int CKvxTtyKom::binaryHeaderAck() {
  if (reply_.size() < 2) return 1;
  if (!ackPairAt(0)) return finish(KomResult::kWrongAnswer);
  pieceOffset_ = 0;
  progress_->SetText(platform::text::format("Address : %lx", static_cast<unsigned long>(address_)));
  if (block_.size() <= kBinaryPieceBytes) {
    sendText(block_);
    progress_->StepIt();
    blockSent();
    return 1;
  }
  // The notify window and the transmit thread are set up before the first piece, since its
  // TransmitDone event is what triggers the second.
  line_.SetNotifyWindow(window_.hwnd(), NotifySlot::Transmit);
  line_.SetTransmitThreadRunning(true);
  state_ = 61;
  sendPiece();
  return 1;
}

// Pieces of 1024 bytes through the transmit thread, each after the previous
// one is out. The monitor answers only once the block is complete.
void CKvxTtyKom::sendPiece() {
  // A block of 2500 bytes goes out as 1024, 1024 and 452. After the last piece the next event that
  // matters is the monitor's acknowledge, so the transmit mode is switched off and blockSent
  // leaves state 61.
  const std::size_t n = std::min(kBinaryPieceBytes, block_.size() - pieceOffset_);
  freshReply();
  line_.Send(reinterpret_cast<const std::uint8_t*>(block_.data()) + pieceOffset_, n);
  pieceOffset_ += n;
  progress_->StepIt();
  if (pieceOffset_ < block_.size()) return;
  line_.SetTransmitThreadRunning(false);
  line_.SetNotifyWindow(Hwnd::Null, NotifySlot::Transmit);
  blockSent();
}

int CKvxTtyKom::binaryPieceDone(const KomEvent& e) {
  // An answer before the block is complete means the two sides no longer agree, so the transfer
  // ends.
  if (e.kind == KomEventKind::Reply) {
    trace(kTraceBlockOverrun, "lb0: msg overrun");
    return finish(KomResult::kTimeout);
  }
  if (e.kind != KomEventKind::TransmitDone) return 1;
  if (e.value != 1) return finish(KomResult::kTimeout);  // the line did not take the piece
  sendPiece();
  return 1;
}

void CKvxTtyKom::blockSent() {
  address_ += static_cast<std::uint32_t>(block_.size());
  filePos_ += block_.size();
  remaining_ -= block_.size();
  // State 7 has another block to follow, be it the next one or the skipped first part; state 8 is
  // followed by the end header.
  state_ = remaining_ > 0 || firstPartPending_ ? 7 : 8;
}

// The skipped first part goes last, to the start address, once.
int CKvxTtyKom::binaryBlockAck() {
  if (reply_.size() < 2) return 1;
  if (!ackPairAt(0)) return finish(KomResult::kWrongAnswer);
  if (remaining_ == 0 && firstPartPending_) {
    // Cleared before the block is sent, so that blockSent then chooses state 8. The length can be
    // a full 64 KB because the part is skipped only in larger images.
    firstPartPending_ = false;
    filePos_ = 0;
    address_ = startAddress_;
    remaining_ = kBinaryBlockBytes;
  }
  return sendNextBlock(KomResult::kWrongAnswer);
}

int CKvxTtyKom::binaryLastAck() {
  if (reply_.size() < 2) return 1;
  if (!ackPairAt(0)) return finish(KomResult::kWrongAnswer);
  const BlockHeader end = MakeEndHeader();
  sendText(std::string(end.begin(), end.end()));
  state_ = 9;
  return 1;
}

}  // namespace kvxtty
