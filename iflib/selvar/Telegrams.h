#pragma once
// Helpers the request builders and parsers share: big-endian payloads,
// armoured telegram texts, and placing a framed telegram into the request.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "iflib/contract/ProtoRequest.h"

namespace iflib::selvar {

// Appends big-endian numbers and raw bytes to a payload.
class PayloadWriter {
 public:
  explicit PayloadWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void u32(std::uint32_t v) {
    u16(v >> 16);
    u16(v);
  }
  void bytes(std::string_view b) { out_.insert(out_.end(), b.begin(), b.end()); }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads a decoded payload; every read beyond its end fails instead of
// reaching past it, and leaves ok() false from then on.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const std::uint8_t> data, std::size_t pos = 0) : data_(data), pos_(pos) {}
  bool has(std::size_t n) const { return ok_ && pos_ <= data_.size() && data_.size() - pos_ >= n; }
  std::uint32_t u8() { return take(1); }
  std::uint32_t u16() { return take(2); }
  std::uint32_t u32() { return take(4); }
  void skip(std::size_t n) {
    if (has(n))
      pos_ += n;
    else
      ok_ = false;
  }
  std::size_t pos() const { return pos_; }
  bool ok() const { return ok_; }

 private:
  std::uint32_t take(std::size_t n);
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
  bool ok_ = true;
};

// head + the armour of payload padded with zeros to a multiple of 7.
std::string armouredText(std::string_view head, std::vector<std::uint8_t> payload);

// The decoded payload of an armoured reply: the third character must be '3';
// the armour starts behind it. False for any other reply.
bool decodeArmouredReply(std::string_view text, std::vector<std::uint8_t>& payload);

// What build 1 names in the request besides the telegram.
struct RequestShape {
  std::uint8_t flags = 0;
  std::uint32_t timeoutMs = 0;
  ProtoReplyParser parser = nullptr;
  ProtoBlockSupplier supplier = nullptr;
  ProtoStepFunction step = nullptr;  // nullptr: the ordinary step function
};

// Framed size of a telegram text.
std::uint32_t framedSize(std::string_view text);

// Frames `text` at `offset` of the request buffer and fills the request.
void placeTelegram(ProtoRequest* request, std::uint32_t offset, std::string_view text,
                   const RequestShape& shape);

// Frames `text` at `offset` of `buffer`; returns the framed length.
std::uint32_t frameAt(std::uint8_t* buffer, std::uint32_t offset, std::string_view text);

// A 32-bit state field at a byte offset of the request buffer.
std::uint32_t loadWord(const std::uint8_t* buffer, std::size_t offset);
void storeWord(std::uint8_t* buffer, std::size_t offset, std::uint32_t value);

}  // namespace iflib::selvar
