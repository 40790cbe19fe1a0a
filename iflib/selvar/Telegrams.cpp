/*
 * Turns payload bytes into telegram texts and back, and places framed telegrams in a request.
 * Outgoing data goes through armouredText and then placeTelegram; an incoming reply goes through
 * decodeArmouredReply and is then read with PayloadReader.
 */
#include "iflib/selvar/Telegrams.h"

#include <cstring>

#include "iflib/codec/Codec.h"
#include "iflib/selvar/StepMachine.h"

namespace iflib::selvar {

std::uint32_t PayloadReader::take(std::size_t n) {
  if (!has(n)) {
    // The failure sticks and the position stays put, so a caller can read several fields and test
    // ok() once at the end.
    ok_ = false;
    return 0;
  }
  const std::uint32_t v = codec::getBigEndian(data_.data() + pos_, n);
  pos_ += n;
  return v;
}

std::string armouredText(std::string_view head, std::vector<std::uint8_t> payload) {
  // Rounds up to whole groups: 10 bytes become 14, which armour to 16 characters.
  payload.resize((payload.size() + 6) / 7 * 7, 0);
  std::string text(head);
  text.reserve(head.size() + codec::armouredSize(payload.size()));
  codec::armourEncode(payload, text);
  return text;
}

bool decodeArmouredReply(std::string_view text, std::vector<std::uint8_t>& payload) {
  if (text.size() < 3 || text[2] != '3') return false;
  const std::string_view armour = text.substr(3);
  // Room for the whole groups only: 20 characters give 14 bytes. The next line cuts this to what
  // was really decoded.
  payload.assign(armour.size() / 8 * 7, 0);
  payload.resize(codec::armourDecode(armour, payload.data()));
  return true;
}

std::uint32_t framedSize(std::string_view text) {
  return static_cast<std::uint32_t>(text.size() + codec::kFrameOverhead);
}

std::uint32_t frameAt(std::uint8_t* buffer, std::uint32_t offset, std::string_view text) {
  return static_cast<std::uint32_t>(codec::buildTelegram(text, buffer + offset));
}

void placeTelegram(ProtoRequest* request, std::uint32_t offset, std::string_view text,
                   const RequestShape& shape) {
  // The buffer must hold offset plus framedSize(text) bytes; nothing here checks it.
  request->telegramLength = frameAt(request->buffer, offset, text);
  request->telegramOffset = offset;
  request->step = shape.step != nullptr ? shape.step : &Protokoll;
  request->replyParser = shape.parser;
  request->blockSupplier = shape.supplier;
  request->flags = shape.flags;
  request->timeoutMs = shape.timeoutMs;
}

std::uint32_t loadWord(const std::uint8_t* buffer, std::size_t offset) {
  std::uint32_t v = 0;
  // Copied bytewise because the offset need not be aligned; the byte order is the machine's own.
  std::memcpy(&v, buffer + offset, sizeof v);
  return v;
}

void storeWord(std::uint8_t* buffer, std::size_t offset, std::uint32_t value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

}  // namespace iflib::selvar
