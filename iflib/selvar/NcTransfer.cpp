/*
 * Sends NC programs, with or without an archive, and fetches them back, as a header followed by
 * data blocks numbered downwards to 0. Each request keeps its state as 32-bit words at the front
 * of its telegram buffer, then the paths as NUL-ended text, then the telegram, which each new
 * block overwrites. The builders check the input and fill that state; the step functions reset it
 * at every start event before calling Protokoll. In between, the block suppliers advance a send,
 * and parseFetch stores each reply and frames the next request. Fetched data collects in part
 * files that replace the targets only at the end.
 */
#include "iflib/selvar/NcTransfer.h"

#include <cstring>
#include <string>
#include <vector>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/NcFiles.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/StepMachine.h"
#include "iflib/selvar/Telegrams.h"

namespace iflib::selvar {

namespace {

// Block number of the header. Data blocks count down from the total less one, so the total has to
// stay below this value.
constexpr std::uint32_t kHeaderBlock = 0xFF;
constexpr std::uint64_t kMinProgram = 8;
// The header carries the program's size in 7-byte groups as a two-byte number: 74903 / 8 * 7 =
// 65534 still fits, while 74904 would give 65541.
constexpr std::uint64_t kMaxProgram = 74903;
constexpr std::uint64_t kMinArchive = 1;
constexpr std::uint64_t kMaxArchive = 65534;
constexpr std::size_t kProgramBlockChars = 1024;
// Armouring turns 7 bytes into 8 characters, so 896 archive bytes fill the same 1024 characters as
// a program block.
constexpr std::size_t kArchiveBlockBytes = 896;
constexpr std::size_t kOldBlockChars = 512;
// Lies above what a one-byte block number can reach, so it cannot be mistaken for a block still to
// come.
constexpr std::uint32_t kFetchDone = 0x100;  // `next` after a complete fetch

// Rounds up: 1025 bytes in units of 1024 are 2 blocks. Size 0 gives 0 blocks, which is how a
// missing archive adds nothing to the total.
std::uint32_t blocksOf(std::uint64_t size, std::uint64_t unit) {
  return static_cast<std::uint32_t>((size + unit - 1) / unit);
}

// The 0 for an unknown kind is what the builders test to refuse the request before anything is
// written.
char typeChar(int kind) {
  if (kind == 1) return '0';
  if (kind == 2) return '1';
  if (kind == 0) return 'X';
  return 0;
}

std::string dateDigits(const NcDate& d) {
  char text[32];
  // The modulos hold the fields to their widths, as the date has a fixed place of 14 digits: 5
  // March 2024, 07:08:09 becomes "20240305070809".
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", d.year % 10000, d.month % 100, d.day % 100,
                d.hour % 100, d.minute % 100, d.second % 100);
  return text;
}

// The '3' marks a data block, where headers have '0'. The block number stands both before and
// after the length, and the length counts the payload's characters as sent, so for an archive
// after armouring.
std::string blockText(char command, char type, std::uint32_t block, std::string_view payload) {
  std::string text{command, type, '3'};
  codec::appendNibbleNumber(block, 1, text);
  codec::appendNibbleNumber(static_cast<std::uint32_t>(payload.size()), 2, text);
  codec::appendNibbleNumber(block, 1, text);
  text.append(payload);
  return text;
}

const char* textAt(const std::uint8_t* buffer, std::uint32_t offset) {
  return reinterpret_cast<const char*>(buffer + offset);
}

// The state begins at the buffer's start, so the telegram's own offset is not needed here.
std::uint8_t* telegramBuffer(void* host, const ProtoHostServices* s) {
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  return buffer;
}

// ---- Send (current build) -----------------------------------------------

// NcTransferState of the send: ten 32-bit fields, then the paths, then the
// telegram. The kind field also keeps the source digit (bits 8 and up), so
// that a retry can write the header again.
enum SendField {
  // Number of the block to send next; it drops below 0 once block 0 has been framed.
  kNext,
  kProgBlocks,
  // Program blocks already read, which also gives the read position in the file; kArcSent does the
  // same for the archive.
  kProgSent,
  kArcBlocks,
  kArcSent,
  kKindSource,
  kProgLen,
  kArcLen,
  kProgPath,
  // Offset of the archive path in the buffer; 0 means no archive, as offset 0 is taken by the
  // first field.
  kArcPath,
  kSendFields
};
// Despite the name, the paths start here, at 4 * 10 = 40; sendTelegramAt gives the telegram's own
// place behind them.
constexpr std::uint32_t kSendTelegramBase = 4 * kSendFields;

std::uint32_t sendField(const std::uint8_t* b, SendField f) { return loadWord(b, 4 * f); }
void setSendField(std::uint8_t* b, SendField f, std::uint32_t v) { storeWord(b, 4 * f, v); }

// Worked out from the paths each time and not stored. With a program path of 10 characters and an
// archive path of 5 it is 40 + 11 + 6 = 57.
std::uint32_t sendTelegramAt(const std::uint8_t* b) {
  std::uint32_t at = sendField(b, kProgPath) +
                     static_cast<std::uint32_t>(std::strlen(textAt(b, sendField(b, kProgPath)))) + 1;
  if (sendField(b, kArcPath) != 0)
    at += static_cast<std::uint32_t>(std::strlen(textAt(b, sendField(b, kArcPath)))) + 1;
  return at;
}

// Frames the header from the state; false when the program's date is gone.
bool frameSendHeader(std::uint8_t* b, std::uint32_t& length) {
  NcDate date;
  if (!ncFileDate(textAt(b, sendField(b, kProgPath)), date)) return false;
  const std::uint32_t kindSource = sendField(b, kKindSource);
  std::string text{'n', typeChar(static_cast<int>(kindSource & 0xFF)), '0'};
  codec::appendNibbleNumber(kHeaderBlock, 1, text);
  // Eight program characters stand for 7 bytes, so 1600 characters are announced as 1400. The
  // division comes first and drops an incomplete group: 1601 also gives 1400.
  codec::appendNibbleNumber(sendField(b, kProgLen) / 8 * 7, 2, text);
  codec::appendNibbleNumber(sendField(b, kProgBlocks) + sendField(b, kArcBlocks), 1, text);
  text += dateDigits(date);
  codec::appendNibbleNumber(sendField(b, kArcLen), 2, text);
  text += static_cast<char>('0' + (sendField(b, kArcPath) != 0 ? 1 : 0));
  text += static_cast<char>('0' + (kindSource >> 8));
  length = frameAt(b, sendTelegramAt(b), text);
  return true;
}

// Needs both block counts to be set. With 2 program blocks and 1 archive block the numbers sent
// are 2, 1 and 0.
void resetSend(std::uint8_t* b) {
  setSendField(b, kNext, sendField(b, kProgBlocks) + sendField(b, kArcBlocks) - 1);
  setSendField(b, kProgSent, 0);
  setSendField(b, kArcSent, 0);
}

// The next data block's payload: program characters first, then archive bytes armoured.
int nextSendPayload(std::uint8_t* b, std::string& payload) {
  const std::uint32_t progSent = sendField(b, kProgSent);
  if (progSent < sendField(b, kProgBlocks)) {
    // The third program block is read from 2 * 1024 = 2048. An empty read is an error too: the
    // file has become shorter than the block count taken from it.
    if (!ncReadAt(textAt(b, sendField(b, kProgPath)), std::uint64_t{progSent} * kProgramBlockChars,
                  kProgramBlockChars, payload) ||
        payload.empty())
      return ProtoResult::kNcFileError;
    // Counted only after a successful read, so a failed one does not skip a block.
    setSendField(b, kProgSent, progSent + 1);
    return ProtoResult::kOk;
  }
  // Reached once the program blocks are used up; the archive's position counts raw bytes, not
  // armoured characters.
  const std::uint32_t arcSent = sendField(b, kArcSent);
  std::string bytes;
  if (!ncReadAt(textAt(b, sendField(b, kArcPath)), std::uint64_t{arcSent} * kArchiveBlockBytes,
                kArchiveBlockBytes, bytes) ||
      bytes.empty())
    return ProtoResult::kNcArchiveError;
  payload = armouredText({}, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  setSendField(b, kArcSent, arcSent + 1);
  return ProtoResult::kOk;
}

int supplySendBlock(void* host, const ProtoHostServices* s, int* code) {
  std::uint8_t* b = telegramBuffer(host, s);
  // After block 0 the field holds 0xFFFFFFFF, which reads as -1 here and ends the transfer with
  // kOk.
  const auto next = static_cast<std::int32_t>(sendField(b, kNext));
  *code = ProtoResult::kOk;
  if (next < 0) return 1;
  std::string payload;
  *code = nextSendPayload(b, payload);
  if (*code != ProtoResult::kOk) return 1;
  const char type = typeChar(static_cast<int>(sendField(b, kKindSource) & 0xFF));
  // The same place as the header and the blocks before it; the state and the paths in front are
  // not touched.
  const std::uint32_t at = sendTelegramAt(b);
  const std::uint32_t length =
      frameAt(b, at, blockText('n', type, static_cast<std::uint32_t>(next), payload));
  s->SetTelegram(host, length, at);
  setSendField(b, kNext, static_cast<std::uint32_t>(next - 1));
  return 0;
}

// A retry sends the header and every block again.
int sendStep(void* host, const ProtoHostServices* s, int event) {
  if (event == ProtoEvent::kStart) {
    std::uint8_t* b = telegramBuffer(host, s);
    // The supplier has counted the fields down and overwritten the header, so both are restored
    // before Protokoll sees the start event.
    resetSend(b);
    std::uint32_t length = 0;
    if (frameSendHeader(b, length)) s->SetTelegram(host, length, sendTelegramAt(b));
    s->SetTimeout(host, kDefaultTimeoutMs);
  }
  return Protokoll(host, s, event);
}

// ---- Fetch ---------------------------------------------------------------

enum FetchField {
  // Holds 0xFF until the header has been read, which is how parseFetch tells a header reply from a
  // data reply.
  kTotal,
  // One above the block to ask for: the total after the header, then the number of the block just
  // stored. 0 means that all have arrived.
  kFetchNext,
  kProgSize,
  kArcSize,
  kFProgBlocks,
  kProgRecv,
  kFArcBlocks,
  kArcRecv,
  kKind,
  kYear,
  kMonth,
  kDay,
  kHour,
  kMinute,
  kSecond,
  kFProgPath,
  // 0 when the caller wants no archive; its blocks are still requested and counted, but not
  // stored.
  kFArcPath,
  kArcDigit,
  kSrcDigit,
  // 19 fields, so the paths start at 4 * 19 = 76.
  kFetchFields
};

std::uint32_t fetchField(const std::uint8_t* b, FetchField f) { return loadWord(b, 4 * f); }
void setFetchField(std::uint8_t* b, FetchField f, std::uint32_t v) { storeWord(b, 4 * f, v); }

std::string fetchProgramPath(const std::uint8_t* b) { return textAt(b, fetchField(b, kFProgPath)); }
std::string fetchArchivePath(const std::uint8_t* b) {
  return fetchField(b, kFArcPath) != 0 ? textAt(b, fetchField(b, kFArcPath)) : std::string();
}

// A program path of 10 characters without an archive puts the telegram at 76 + 11 = 87; an archive
// path adds its length and its NUL.
std::uint32_t fetchTelegramAt(const std::uint8_t* b) {
  const std::string arc = fetchArchivePath(b);
  return fetchField(b, kFProgPath) + static_cast<std::uint32_t>(fetchProgramPath(b).size()) + 1 +
         (fetchField(b, kFArcPath) != 0 ? static_cast<std::uint32_t>(arc.size()) + 1 : 0);
}

// Returns the framed length. The request replaces the one before it in the buffer and names the
// single block wanted, or 0xFF for the header.
std::uint32_t frameFetchRequest(std::uint8_t* b, std::uint32_t block) {
  std::string text{'N', typeChar(static_cast<int>(fetchField(b, kKind))), '0'};
  codec::appendNibbleNumber(block, 1, text);
  return frameAt(b, fetchTelegramAt(b), text);
}

// Removes the part files only; the targets are not touched.
void discardFetch(const std::uint8_t* b) {
  ncDiscard(ncPartPath(fetchProgramPath(b)));
  if (fetchField(b, kFArcPath) != 0) ncDiscard(ncPartPath(fetchArchivePath(b)));
}

NcDate fetchDate(const std::uint8_t* b) {
  return {static_cast<int>(fetchField(b, kYear)),   static_cast<int>(fetchField(b, kMonth)),
          static_cast<int>(fetchField(b, kDay)),    static_cast<int>(fetchField(b, kHour)),
          static_cast<int>(fetchField(b, kMinute)), static_cast<int>(fetchField(b, kSecond))};
}

int readHeader(std::string_view rest, std::uint8_t* b) {
  // block (2), program size (4), T (2), date (14), archive size (4), two digits
  if (rest.size() < 28) return ProtoResult::kNcReplyMalformed;
  // The positions count from the block number, since parseFetch has already cut off the three
  // leading characters. A nibble number takes two characters per byte.
  const std::uint32_t progSize = codec::nibbleNumber(rest, 2, 2);
  const std::uint32_t total = codec::nibbleNumber(rest, 6, 1);
  const std::uint32_t arcSize = codec::nibbleNumber(rest, 22, 2);
  // The program's size is in 7-byte groups here, so it is divided by 896 and not by 1024: 1400
  // gives 2 blocks. The sum has to match the announced total, because the blocks are assigned to
  // the two files by these counts.
  const std::uint32_t progBlocks = blocksOf(progSize, kArchiveBlockBytes);
  const std::uint32_t arcBlocks = blocksOf(arcSize, kArchiveBlockBytes);
  if (total != progBlocks + arcBlocks) return ProtoResult::kNcReplyMalformed;
  const FetchField dateFields[] = {kYear, kMonth, kDay, kHour, kMinute, kSecond};
  std::size_t at = 8;
  for (FetchField f : dateFields) {
    // The year takes four digits from position 8, the other five fields two each, which ends at
    // position 22 where the archive size begins.
    const std::size_t width = f == kYear ? 4 : 2;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = v * 10 + static_cast<std::uint32_t>(rest[at + i] - '0');
    setFetchField(b, f, v);
    at += width;
  }
  setFetchField(b, kTotal, total);
  setFetchField(b, kProgSize, progSize);
  setFetchField(b, kArcSize, arcSize);
  setFetchField(b, kFProgBlocks, progBlocks);
  setFetchField(b, kFArcBlocks, arcBlocks);
  setFetchField(b, kArcDigit, static_cast<std::uint32_t>(rest[26] - '0'));
  setFetchField(b, kSrcDigit, static_cast<std::uint32_t>(rest[27] - '0'));
  // The first data request then asks for total - 1.
  setFetchField(b, kFetchNext, total);
  discardFetch(b);  // nothing collected yet
  return ProtoResult::kOk;
}

int finishProgram(const std::uint8_t* b) {
  std::uint64_t size = 0;
  const std::string part = ncPartPath(fetchProgramPath(b));
  if (!ncFileSize(part, size)) return ProtoResult::kNcProgramStatus;
  // The program is kept in its character form, 8 for every 7 bytes announced: 1400 in the header
  // must have become a part file of 1600.
  if (size != std::uint64_t{fetchField(b, kProgSize)} / 7 * 8) return ProtoResult::kNcProgramWrongLength;
  // The date goes on the part file before the rename, so the program has it as soon as it takes
  // its name.
  return ncSetDate(part, fetchDate(b)) ? ProtoResult::kOk : ProtoResult::kNcProgramStatus;
}

int finishArchive(const std::uint8_t* b) {
  std::uint64_t size = 0;
  const std::string part = ncPartPath(fetchArchivePath(b));
  const std::uint64_t arcSize = fetchField(b, kArcSize);
  if (!ncFileSize(part, size)) return ProtoResult::kNcArchiveStatus;
  // Decoding yields whole groups of 7, so 100 announced bytes arrive as 106 / 7 * 7 = 105 and are
  // then cut to 100. Other sizes mean that data is missing or surplus.
  if (size != (arcSize + 6) / 7 * 7 || !ncTruncate(part, arcSize)) return ProtoResult::kNcArchiveWrongLength;
  return ncSetDate(part, fetchDate(b)) ? ProtoResult::kOk : ProtoResult::kNcArchiveStatus;
}

int readDataBlock(std::string_view payload, std::uint8_t* b) {
  const std::uint32_t progRecv = fetchField(b, kProgRecv);
  // The reply does not say which file it belongs to; the order does, program blocks first and
  // archive blocks after them.
  if (progRecv < fetchField(b, kFProgBlocks)) {
    if (!ncAppend(ncPartPath(fetchProgramPath(b)), std::string(payload))) return ProtoResult::kNcFileError;
    setFetchField(b, kProgRecv, progRecv + 1);
    // The last program block also checks the length, so a wrong one ends the fetch before the
    // archive is requested.
    return progRecv + 1 == fetchField(b, kFProgBlocks) ? finishProgram(b) : ProtoResult::kOk;
  }
  const std::uint32_t arcRecv = fetchField(b, kArcRecv);
  if (arcRecv >= fetchField(b, kFArcBlocks)) return ProtoResult::kNcReplyMalformed;
  // Counted before the path is looked at, so that dropped blocks also use up the announced number.
  setFetchField(b, kArcRecv, arcRecv + 1);
  if (fetchField(b, kFArcPath) == 0) return ProtoResult::kOk;  // counted and dropped
  // Room for the largest result, 1024 characters giving 896 bytes; the next line cuts it to what
  // the decoder reports.
  std::vector<std::uint8_t> bytes(payload.size() / 8 * 7);
  bytes.resize(codec::armourDecode(payload, bytes.data()));
  if (!ncAppend(ncPartPath(fetchArchivePath(b)), std::string(bytes.begin(), bytes.end())))
    return ProtoResult::kNcArchiveError;
  return arcRecv + 1 == fetchField(b, kFArcBlocks) ? finishArchive(b) : ProtoResult::kOk;
}

// All blocks arrived: results out, the collected files in place of the targets.
int completeFetch(const HostLink& h, std::uint8_t* b) {
  std::uint32_t words = 0;
  auto* out = static_cast<std::uint32_t*>(h.resultBuffer(words));
  // Checked before the first commit, so a result buffer that is too small leaves the targets as
  // they were.
  if (out == nullptr || words < 2) return ProtoResult::kNcFetchTooSmall;
  if (!ncCommit(fetchProgramPath(b))) return ProtoResult::kNcFileError;
  // An archive of size 0 has no blocks and so no part file to rename.
  if (fetchField(b, kFArcPath) != 0 && fetchField(b, kFArcBlocks) > 0 && !ncCommit(fetchArchivePath(b)))
    return ProtoResult::kNcArchiveError;
  // The size in characters, as the file now has it; the archive's size is in plain bytes.
  out[0] = fetchField(b, kProgSize) / 7 * 8;
  out[1] = fetchField(b, kArcSize);
  // Tells fetchStep that this fetch completed; other endings make it remove the part files.
  setFetchField(b, kFetchNext, kFetchDone);
  return ProtoResult::kOk;
}

int parseFetch(std::string_view text, void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::uint8_t* b = telegramBuffer(host, s);
  *code = ProtoResult::kNcReplyMalformed;
  // Three leading characters and the two of the block number; shorter text could not be read
  // below.
  if (text.size() < 5) return 1;
  const char kept = text[2];
  const std::string_view rest = text.substr(3);
  const std::uint32_t block = codec::nibbleNumber(rest, 0, 1);
  // Before the header the total is still the 0xFF marker (a real total stays below it).
  const bool headerRead = fetchField(b, kTotal) != kHeaderBlock;
  // A reply must carry exactly the number asked for, so a repeated or skipped block is refused
  // before it is appended to a file.
  const std::uint32_t requested = headerRead ? fetchField(b, kFetchNext) - 1 : kHeaderBlock;
  if (block != requested) {
    *code = ProtoResult::kNcBlockMismatch;
    return 1;
  }
  // A header is taken once only. Replies that match neither branch keep the kNcReplyMalformed set
  // at the top. Data starts 8 characters on: block number, length, block number again.
  if (kept == '0' && !headerRead)
    *code = readHeader(rest, b);
  else if (kept == '3' && rest.size() >= 8)
    *code = readDataBlock(rest.substr(8), b);
  if (*code != ProtoResult::kOk) return 1;
  // headerRead is the state before this reply: after a header readHeader has already set the field
  // to the total, which must not be overwritten with 0xFF.
  if (headerRead) setFetchField(b, kFetchNext, block);
  const std::uint32_t next = fetchField(b, kFetchNext);
  // Both outcomes return 1, as nothing more is to be requested; the code tells success from
  // failure.
  if (next == 0) {
    *code = completeFetch(h, b);
    return 1;
  }
  // Returning 0 goes on with the request framed here. A total of 3 leads to requests for 0xFF, 2,
  // 1 and 0.
  s->SetTelegram(host, frameFetchRequest(b, next - 1), fetchTelegramAt(b));
  return 0;
}

// A retry fetches from the header again; a fetch that ends without
// completing leaves the target files as they were.
int fetchStep(void* host, const ProtoHostServices* s, int event) {
  std::uint8_t* b = telegramBuffer(host, s);
  if (event == ProtoEvent::kStart) {
    // Blocks are appended, so remains of an earlier attempt would end up in front of the new data.
    discardFetch(b);
    for (FetchField f : {kTotal, kProgRecv, kArcRecv, kFProgBlocks, kFArcBlocks}) setFetchField(b, f, 0);
    setFetchField(b, kTotal, kHeaderBlock);
    setFetchField(b, kFetchNext, kHeaderBlock);
    s->SetTelegram(host, frameFetchRequest(b, kHeaderBlock), fetchTelegramAt(b));
    s->SetReplyParser(host, &parseFetch);
    s->SetTimeout(host, kDefaultTimeoutMs);
  }
  const int state = Protokoll(host, s, event);
  // Looked at after Protokoll, because the event just handled may be the one that finished the
  // fetch.
  if (state == kProtoFinished && fetchField(b, kFetchNext) != kFetchDone) discardFetch(b);
  return state;
}

// ---- Send (older build) ----------------------------------------------------

enum OldField { kOldCount, kOldNext, kOldKind, kOldLen, kOldPath, kOldFields };

// Same scheme as the newer send with five fields, so the path starts at 20. There is no archive,
// and the kind stands alone in its field.
std::uint32_t oldField(const std::uint8_t* b, OldField f) { return loadWord(b, 4 * f); }
void setOldField(std::uint8_t* b, OldField f, std::uint32_t v) { storeWord(b, 4 * f, v); }
std::uint32_t oldTelegramAt(const std::uint8_t* b) {
  return oldField(b, kOldPath) + static_cast<std::uint32_t>(std::strlen(textAt(b, oldField(b, kOldPath)))) +
         1;
}

// The same header as frameSendHeader up to the date; archive size and the two digits are left out.
bool frameOldHeader(std::uint8_t* b, std::uint32_t& length) {
  NcDate date;
  if (!ncFileDate(textAt(b, oldField(b, kOldPath)), date)) return false;
  std::string text{'n', typeChar(static_cast<int>(oldField(b, kOldKind))), '0'};
  codec::appendNibbleNumber(kHeaderBlock, 1, text);
  codec::appendNibbleNumber(oldField(b, kOldLen) / 8 * 7, 2, text);
  codec::appendNibbleNumber(oldField(b, kOldCount), 1, text);
  text += dateDigits(date);
  length = frameAt(b, oldTelegramAt(b), text);
  return true;
}

int supplyOldBlock(void* host, const ProtoHostServices* s, int* code) {
  std::uint8_t* b = telegramBuffer(host, s);
  const auto next = static_cast<std::int32_t>(oldField(b, kOldNext));
  *code = ProtoResult::kOk;
  if (next < 0) return 1;
  // The read position follows from the block number, so no count of sent blocks is kept: of 5
  // blocks, number 3 is the second and starts at (5 - 3 - 1) * 512 = 512.
  const std::uint64_t from =
      std::uint64_t{oldField(b, kOldCount) - static_cast<std::uint32_t>(next) - 1} * kOldBlockChars;
  std::string payload;
  if (!ncReadAt(textAt(b, oldField(b, kOldPath)), from, kOldBlockChars, payload) || payload.empty()) {
    *code = ProtoResult::kNcFileError;
    return 1;
  }
  const char type = typeChar(static_cast<int>(oldField(b, kOldKind)));
  const std::uint32_t at = oldTelegramAt(b);
  s->SetTelegram(host, frameAt(b, at, blockText('n', type, static_cast<std::uint32_t>(next), payload)), at);
  setOldField(b, kOldNext, static_cast<std::uint32_t>(next - 1));
  return 0;
}

int oldSendStep(void* host, const ProtoHostServices* s, int event) {
  if (event == ProtoEvent::kStart) {
    std::uint8_t* b = telegramBuffer(host, s);
    // The one field to restore, since the read position depends on it.
    setOldField(b, kOldNext, oldField(b, kOldCount) - 1);
    std::uint32_t length = 0;
    if (frameOldHeader(b, length)) s->SetTelegram(host, length, oldTelegramAt(b));
    s->SetTimeout(host, kDefaultTimeoutMs);
  }
  return Protokoll(host, s, event);
}

// Copies the closing NUL too, which the offset functions rely on, and returns the first free
// offset behind it. The buffer must have the size the build 0 pass returned.
std::uint32_t copyPath(std::uint8_t* b, std::uint32_t at, const std::string& path) {
  std::memcpy(b + at, path.c_str(), path.size() + 1);
  return at + static_cast<std::uint32_t>(path.size()) + 1;
}

void nameRequest(ProtoRequest* r, std::uint32_t length, std::uint32_t at, ProtoStepFunction step,
                 ProtoBlockSupplier supplier, ProtoReplyParser parser, std::uint8_t flags) {
  r->telegramLength = length;
  r->telegramOffset = at;
  r->step = step;
  r->blockSupplier = supplier;
  r->replyParser = parser;
  r->flags = flags;
  r->timeoutMs = kDefaultTimeoutMs;
}

}  // namespace

int SendeNCProgrammZipS(const std::string& programPath, int archiveFlag, int sourceDigit,
                        const std::string& archivePath, int kind, ProtoRequest* request, int build) {
  // The 1080 are 40 for the fields, 1 for the path's NUL, 11 for a data block's leading
  // characters, 1024 for its payload and 4 for the frame. The shorter header fits into the same
  // room.
  if (build == 0)
    return static_cast<int>(programPath.size() + 1080 + (archiveFlag == 1 ? archivePath.size() + 1 : 0));
  if (typeChar(kind) == 0) return ProtoResult::kBadNcKind;
  std::uint64_t progLen = 0, arcLen = 0;
  if (!ncFileSize(programPath, progLen)) return ProtoResult::kNcFileError;
  // Sizes are checked before the buffer is written; the minimum of 8 also guarantees at least one
  // block and an announced size above 0.
  if (progLen < kMinProgram || progLen > kMaxProgram) return ProtoResult::kNcLengthOutside;
  if (archiveFlag == 1) {
    if (!ncFileSize(archivePath, arcLen)) return ProtoResult::kNcArchiveError;
    if (arcLen < kMinArchive || arcLen > kMaxArchive) return ProtoResult::kNcArchiveLengthOutside;
  }
  std::uint8_t* b = request->buffer;
  // Zero fields are what mark a send without an archive: no path, no length, no blocks.
  std::memset(b, 0, kSendTelegramBase);
  setSendField(b, kProgBlocks, blocksOf(progLen, kProgramBlockChars));
  setSendField(b, kArcBlocks, blocksOf(arcLen, kArchiveBlockBytes));
  // Kind 1 with source digit 2 is stored as 0x201; frameSendHeader takes the two apart again.
  setSendField(b, kKindSource,
               static_cast<std::uint32_t>(kind) | (static_cast<std::uint32_t>(sourceDigit & 0xFF) << 8));
  setSendField(b, kProgLen, static_cast<std::uint32_t>(progLen));
  setSendField(b, kArcLen, static_cast<std::uint32_t>(arcLen));
  setSendField(b, kProgPath, kSendTelegramBase);
  const std::uint32_t next = copyPath(b, kSendTelegramBase, programPath);
  if (archiveFlag == 1) {
    setSendField(b, kArcPath, next);
    copyPath(b, next, archivePath);
  }
  // Comes after the block counts, from which it takes the first block number. The header below
  // needs the paths in place, as it is framed behind them.
  resetSend(b);
  std::uint32_t length = 0;
  if (!frameSendHeader(b, length)) return ProtoResult::kNcFileError;
  nameRequest(request, length, sendTelegramAt(b), &sendStep, &supplySendBlock, nullptr,
              ProtoFlag::kBlockSend | ProtoFlag::kWaitAfterNakReason);
  // A finished request returns this code and not kOk, so a caller must not take it for a failed
  // build.
  return ProtoResult::kWarnNcSend;
}

int HoleNCProgrammZipS(const std::string& programPath, const std::string& archivePath, int kind,
                       ProtoRequest* request, int build) {
  // The 86 are 76 for the fields, 1 for the path's NUL, 5 for the request's text and 4 for its
  // frame. Replies are not kept in this buffer.
  if (build == 0)
    return static_cast<int>(programPath.size() + 86 + (archivePath.empty() ? 0 : archivePath.size() + 1));
  if (typeChar(kind) == 0) return ProtoResult::kBadNcKind;
  std::uint8_t* b = request->buffer;
  // Clears the receive counts and leaves the archive path at 0 unless one is given below.
  std::memset(b, 0, 4 * kFetchFields);
  setFetchField(b, kKind, static_cast<std::uint32_t>(kind));
  setFetchField(b, kTotal, kHeaderBlock);
  setFetchField(b, kFetchNext, kHeaderBlock);
  setFetchField(b, kFProgPath, 4 * kFetchFields);
  const std::uint32_t next = copyPath(b, 4 * kFetchFields, programPath);
  if (!archivePath.empty()) {
    setFetchField(b, kFArcPath, next);
    copyPath(b, next, archivePath);
  }
  // The first telegram asks for the header; parseFetch frames the later ones, so no block supplier
  // is set.
  nameRequest(request, frameFetchRequest(b, kHeaderBlock), fetchTelegramAt(b), &fetchStep, nullptr,
              &parseFetch, ProtoFlag::kReplyExpected);
  return ProtoResult::kOk;
}

int SendeNCProgrammS(const std::string& programPath, int kind, ProtoRequest* request, int build) {
  // The 548 are 20 for the fields, 1 for the NUL, 11 leading characters, 512 of payload and 4 for
  // the frame.
  if (build == 0) return static_cast<int>(programPath.size() + 548);
  if (typeChar(kind) == 0) return ProtoResult::kBadNcKind;
  std::uint64_t len = 0;
  if (!ncFileSize(programPath, len)) return ProtoResult::kNcFileError;
  if (len < kMinProgram || len > kMaxProgram) return ProtoResult::kNcLengthOutside;
  std::uint8_t* b = request->buffer;
  // The count is stored first because the next line reads it back. All five fields are set here,
  // so the buffer needs no clearing.
  setOldField(b, kOldCount, blocksOf(len, kOldBlockChars));
  setOldField(b, kOldNext, oldField(b, kOldCount) - 1);
  setOldField(b, kOldKind, static_cast<std::uint32_t>(kind));
  setOldField(b, kOldLen, static_cast<std::uint32_t>(len));
  setOldField(b, kOldPath, 4 * kOldFields);
  copyPath(b, 4 * kOldFields, programPath);
  std::uint32_t length = 0;
  if (!frameOldHeader(b, length)) return ProtoResult::kNcFileError;
  nameRequest(request, length, oldTelegramAt(b), &oldSendStep, &supplyOldBlock, nullptr,
              ProtoFlag::kBlockSend | ProtoFlag::kWaitAfterNakReason);
  return ProtoResult::kWarnNcSend;
}

}  // namespace iflib::selvar
