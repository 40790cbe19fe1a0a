/*
 * Builds requests that need at most one telegram. Each builder assembles its text and hands it to
 * buildSingle, which in phase 0 only reports the framed size and in phase 1 frames the text into
 * request->buffer, so the caller must have attached a buffer of that size in between. The finished
 * request names Protokoll, which then sends the telegram and calls the parser on the reply. The
 * presence check goes its own way: it has no telegram and no buffer and runs on PruefenProtokoll.
 */
#include "iflib/selvar/StatusRequests.h"

#include <string_view>

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/SelvarConstants.h"
#include "iflib/selvar/StatusParsers.h"
#include "iflib/selvar/StepMachine.h"

namespace iflib::selvar {

namespace {

struct SingleTelegram {
  // A view into the builder's own storage; it need only live until buildSingle returns, as the
  // text is framed into the buffer there.
  std::string_view text;
  std::uint8_t flags;
  std::uint32_t timeoutMs;
  ProtoReplyParser parser;
};

// Frames the one telegram at offset 0 of the buffer.
int buildSingle(ProtoRequest* request, int build, const SingleTelegram& t) {
  // "SX" gives 2 + 4 = 6 bytes: STX, the text, ETX and two check characters.
  const auto size = static_cast<std::uint32_t>(t.text.size() + codec::kFrameOverhead);
  if (build == 0) return static_cast<int>(size);
  codec::buildTelegram(t.text, request->buffer);
  request->step = &Protokoll;
  request->replyParser = t.parser;
  request->blockSupplier = nullptr;
  request->telegramLength = size;
  request->telegramOffset = 0;
  request->flags = t.flags;
  request->timeoutMs = t.timeoutMs;
  return ProtoResult::kOk;
}

// Rate digits the controller knows; anything else is refused.
char baudRateDigit(std::string_view rate) {
  if (rate == "9600") return '7';
  if (rate == "19200") return '8';
  if (rate == "38400") return '9';
  if (rate == "56000") return '0';
  // The number 0 marks refusal and is distinct from the character '0' that stands for 56000.
  return 0;
}

}  // namespace

int StatusHolenS(ProtoRequest* request, int build) {
  return buildSingle(request, build, {"SX", ProtoFlag::kReplyExpected, kDefaultTimeoutMs, &parseStatus});
}

int ProjektKennungHolenS(ProtoRequest* request, int build) {
  return buildSingle(request, build,
                     {"PK", ProtoFlag::kReplyExpected, kDefaultTimeoutMs, &parseIdentification});
}

int SetzeBaudrateS(const std::string& baudRate, char mode, ProtoRequest* request, int build) {
  // Checked in both phases, so the size query can already return an error code instead of a size.
  const char digit = baudRateDigit(baudRate);
  if (digit == 0) return ProtoResult::kBaudRateUnsupported;
  if (mode != '0' && mode != '1') return ProtoResult::kBadBaudMode;
  // Not NUL-terminated, hence the explicit length below. "19200" with mode '1' gives "sb81".
  const char text[4] = {'s', 'b', digit, mode};
  return buildSingle(request, build, {std::string_view(text, sizeof text), 0, kBaudChangeTimeoutMs, nullptr});
}

int SoftwareResetS(ProtoRequest* request, int build) {
  return buildSingle(request, build, {"!!", ProtoFlag::kWaitAfterFinalAck, kDefaultTimeoutMs, nullptr});
}

int MonitorKommandoAusfuehrenS(const std::string& command, ProtoRequest* request, int build) {
  const std::string text = "MK" + command;
  return buildSingle(request, build,
                     {text, ProtoFlag::kReplyExpected, kMonitorTimeoutMs, &parseMonitorAnswer});
}

int HoleAktuelleNCZeileS(int axis, ProtoRequest* request, int build) {
  std::string text = "BZ";
  // One byte becomes two nibble characters: axis 10 gives "BZ0:".
  codec::appendNibbleNumber(static_cast<std::uint32_t>(axis), 1, text);
  return buildSingle(request, build, {text, ProtoFlag::kReplyExpected, kDefaultTimeoutMs, &parseNcLine});
}

int PruefenObSteuerungVorhanden(ProtoRequest* request, int build) {
  if (build == 0) return 0;  // runs without a buffer
  request->step = &PruefenProtokoll;
  request->replyParser = nullptr;
  request->blockSupplier = nullptr;
  request->telegramLength = 0;
  request->telegramOffset = 0;
  request->flags = 0;
  request->timeoutMs = kPresenceTimeoutMs;
  return ProtoResult::kOk;
}

}  // namespace iflib::selvar
