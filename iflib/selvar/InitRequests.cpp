/*
 * Builds the telegrams of the start-up requests and, for the process mask, supplies the blocks
 * that follow the first. The builders work in two passes: with build 0 they return a buffer size
 * and leave the request alone, otherwise they put the telegram into it. The short texts and the
 * fault dialog are one telegram each. The process mask goes out block by block: its builder keeps
 * a file position and the path at the front of the request's buffer, and maskStep and
 * supplyMaskBlock carry on from there, so the telegram has to stay behind that state.
 */
#include "iflib/selvar/InitRequests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/HostLink.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/StepMachine.h"
#include "iflib/selvar/Telegrams.h"
#include "iflib/selvar/StdioFile.h"

namespace iflib::selvar {

namespace {

constexpr std::uint32_t kInitStartTimeoutMs = 20000;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;
constexpr int kEot = 0x04;
constexpr int kEtxByte = 0x03;
constexpr std::size_t kFaultLineMax = 271;
constexpr std::size_t kFaultLineFixed = 6;  // characters before the n text characters

File openRead(const std::string& path) { return File(std::fopen(path.c_str(), "rb")); }

// Any other character counts as 0, so a count field written "G5" reads as 5 and does not stop the
// request.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The telegram text of a fault-dialog file: "t0 0" and every CR-ended line
// padded (or cut) to 6 + n characters, n from its characters 5 and 6.
bool faultDialogText(const std::string& path, std::string& text) {
  // A file that cannot be opened returns false before text is touched; an empty one still gives
  // "t0 0".
  File f = openRead(path);
  if (!f) return false;
  text = "t0 0";
  std::string line;
  for (int c = std::fgetc(f.get()); c != EOF && c != kEot; c = std::fgetc(f.get())) {
    if (c != kCr) {
      // From 271 characters on, each further one overwrites the last, which bounds the line and
      // keeps the count field at its front.
      if (line.size() < kFaultLineMax)
        line += static_cast<char>(c);
      else
        line.back() = static_cast<char>(c);
      continue;
    }
    std::fgetc(f.get());  // the LF
    // A line "abcd0Axy" has n = 0x0A = 10 and is padded to 16 characters; one shorter than 6 has n
    // = 0 and is padded to 6.
    const std::size_t n =
        line.size() >= 6 ? static_cast<std::size_t>(hexValue(line[4]) * 16 + hexValue(line[5])) : 0;
    line.resize(kFaultLineFixed + n, ' ');
    text += line;
    line.clear();
  }
  return true;
}

// Process-mask blocks: text up to ETX, NUL sent as a blank, CR and LF skipped.
enum class BlockEnd { Etx, Eot, EndOfFile };

// On return the file stands just behind the ending character, so its position is where the next
// block begins.
BlockEnd readMaskBlock(std::FILE* f, std::string& block) {
  block.clear();
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
    if (c == kEtxByte) return BlockEnd::Etx;
    if (c == kEot) return BlockEnd::Eot;
    if (c == kCr || c == kLf) continue;
    block += c == 0 ? ' ' : static_cast<char>(c);
  }
  return BlockEnd::EndOfFile;
}

std::size_t longestMaskBlock(const std::string& path) {
  File f = openRead(path);
  std::size_t longest = 0;
  std::string block;
  while (f && readMaskBlock(f.get(), block) == BlockEnd::Etx) longest = std::max(longest, block.size());
  // The loop does not measure the block that ended without ETX; it is still in block and is
  // counted here. A file that cannot be opened gives 0.
  return std::max(longest, block.size());
}

// Buffer of the process mask: the next file position, the path's offset,
// the path, then the telegram.
constexpr std::size_t kMaskPosAt = 0;
constexpr std::size_t kMaskPathRefAt = 4;
constexpr std::size_t kMaskPathAt = 8;

// The telegram starts behind the path's NUL: a path of 20 characters puts it at 8 + 20 + 1 = 29.
std::uint32_t maskTelegramAt(const std::uint8_t* buffer) {
  const char* path = reinterpret_cast<const char*>(buffer + kMaskPathAt);
  return static_cast<std::uint32_t>(kMaskPathAt + std::strlen(path) + 1);
}

// Reads the block at the stored position into the telegram: 0 framed,
// 1 with *code when the transfer ends (EOT: 0; otherwise an error).
int nextMaskBlock(std::uint8_t* buffer, std::uint32_t& length, int* code) {
  // The file is opened anew for each block; between two calls the stored position alone tells how
  // far the transfer is.
  File f = openRead(reinterpret_cast<const char*>(buffer + loadWord(buffer, kMaskPathRefAt)));
  if (!f || std::fseek(f.get(), static_cast<long>(loadWord(buffer, kMaskPosAt)), SEEK_SET) != 0) {
    *code = ProtoResult::kProcessMaskMissing;
    return 1;
  }
  std::string block;
  const BlockEnd end = readMaskBlock(f.get(), block);
  if (end != BlockEnd::Etx) {
    *code = end == BlockEnd::Eot ? ProtoResult::kOk : ProtoResult::kProcessMaskNoEtx;
    return 1;
  }
  // Stored only after an ETX, so a failed read leaves the position where it was.
  storeWord(buffer, kMaskPosAt, static_cast<std::uint32_t>(std::ftell(f.get())));
  length = frameAt(buffer, maskTelegramAt(buffer), block);
  return 0;
}

int supplyMaskBlock(void* host, const ProtoHostServices* s, int* code) {
  const HostLink h(host, s);
  std::uint8_t* buffer = nullptr;
  std::uint32_t offset = 0;
  s->GetTelegram(host, &buffer, &offset);
  std::uint32_t length = 0;
  if (nextMaskBlock(buffer, length, code) != 0) return 1;
  s->SetTelegram(host, length, maskTelegramAt(buffer));
  return 0;
}

// A retry sends the mask from its first block again.
int maskStep(void* host, const ProtoHostServices* s, int event) {
  if (event == ProtoEvent::kStart) {
    std::uint8_t* buffer = nullptr;
    std::uint32_t offset = 0;
    s->GetTelegram(host, &buffer, &offset);
    // Back to the file's start, because supplyMaskBlock has moved the position on and its blocks
    // have overwritten the first telegram.
    storeWord(buffer, kMaskPosAt, 0);
    std::uint32_t length = 0;
    int code = 0;
    if (nextMaskBlock(buffer, length, &code) == 0) s->SetTelegram(host, length, maskTelegramAt(buffer));
    s->SetTimeout(host, kDefaultTimeoutMs);
  }
  return Protokoll(host, s, event);
}

int buildSimple(ProtoRequest* request, int build, const std::string& text, std::uint8_t flags,
                std::uint32_t timeout) {
  // The size query returns before the request is used.
  if (build == 0) return static_cast<int>(framedSize(text));
  placeTelegram(request, 0, text, {flags, timeout});
  return ProtoResult::kOk;
}

std::string initText(int startFlag, int digit) {
  // Only the low byte decides, so 0x100 counts as an end. Start with digit 3 gives "ia@A3", end
  // gives "ie@A3".
  const bool start = (startFlag & 0xFF) != 0;
  return std::string(start ? "ia" : "ie") + "@A" + static_cast<char>('0' + digit);
}

}  // namespace

int StartEndeInitS(int startFlag, int digit, ProtoRequest* request, int build) {
  const bool start = (startFlag & 0xFF) != 0;
  return buildSimple(request, build, initText(startFlag, digit), start ? ProtoFlag::kWaitAfterFinalAck : 0,
                     kInitStartTimeoutMs);
}

int StartEndeInitOld(int startFlag, int digit, ProtoRequest* request, int build) {
  const bool start = (startFlag & 0xFF) != 0;
  return buildSimple(request, build, initText(startFlag, digit), start ? ProtoFlag::kWaitAfterFinalAck : 0,
                     kDefaultTimeoutMs);
}

int SendeStoermDialogmS(const std::string& path, ProtoRequest* request, int build) {
  std::string text;
  const bool read = faultDialogText(path, text);
  // An unreadable file makes the size 0 here and an error code in the building pass, which reads
  // the file again.
  if (build == 0) return read ? static_cast<int>(framedSize(text)) : 0;
  if (request->buffer == nullptr || !read) return ProtoResult::kFaultDialogMissing;
  placeTelegram(request, 0, text, {0, kDefaultTimeoutMs});
  return ProtoResult::kOk;
}

int ProjektKennungSendenS(const std::string& p, const std::string& t, const std::string& n,
                          ProtoRequest* request, int build) {
  return buildSimple(request, build, "pk@p" + p + "@t" + t + "@N" + n, 0, kDefaultTimeoutMs);
}

int ProjektKennungSendenOld(const std::string& text, ProtoRequest* request, int build) {
  return buildSimple(request, build, "pk" + text, 0, kDefaultTimeoutMs);
}

int SendeProzessMaskeS(const std::string& path, ProtoRequest* request, int build) {
  // Sized for the longest block, since the blocks share one telegram area. Of the 13, 8 are the
  // two state words and 1 is the path's NUL, which leaves 4 for the frame.
  if (build == 0) return static_cast<int>(longestMaskBlock(path) + path.size() + 13);
  std::uint8_t* buffer = request->buffer;
  if (buffer == nullptr || !openRead(path)) return ProtoResult::kProcessMaskMissing;
  // Both words and the path must be in place before nextMaskBlock, which finds the file through
  // them.
  storeWord(buffer, kMaskPosAt, 0);
  storeWord(buffer, kMaskPathRefAt, kMaskPathAt);
  std::memcpy(buffer + kMaskPathAt, path.c_str(), path.size() + 1);
  std::uint32_t length = 0;
  int code = 0;
  // A file with EOT before its first ETX ends with kOk but has framed nothing, so that case is
  // turned into an error here.
  if (nextMaskBlock(buffer, length, &code) != 0)
    return code == ProtoResult::kOk ? ProtoResult::kProcessMaskNoEtx : code;
  request->telegramLength = length;
  request->telegramOffset = maskTelegramAt(buffer);
  request->step = &maskStep;
  request->replyParser = nullptr;
  request->blockSupplier = &supplyMaskBlock;
  request->flags = ProtoFlag::kBlockSend;
  request->timeoutMs = kDefaultTimeoutMs;
  return ProtoResult::kOk;
}

}  // namespace iflib::selvar
