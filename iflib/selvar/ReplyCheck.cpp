/*
 * Takes a received frame apart by searching for its control characters, so stray characters ahead
 * of a marker are passed over. The three functions do not depend on one another: each searches the
 * raw reply from its start and keeps no state, and only checkStation reports anything to the host.
 */
#include "iflib/selvar/ReplyCheck.h"

#include "iflib/codec/Codec.h"
#include "iflib/contract/ProtoResult.h"
#include "iflib/selvar/SelvarConstants.h"

namespace iflib::selvar {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int checkStation(const HostLink& link, std::string_view received) {
  const std::size_t enq = received.find(static_cast<char>(codec::kEnq));
  // Garbage without a station character is no reply at all.
  if (enq == std::string_view::npos || enq + 1 >= received.size()) return ProtoResult::kUnexpectedAnswer;
  const auto seen =
      static_cast<std::uint8_t>(static_cast<std::uint8_t>(received[enq + 1]) - codec::kStationBase);
  // Reported before the comparison, so the host learns which station answered even when the result
  // is kOtherStation. A wanted station of 0 accepts any sender.
  link.setReplyStation(seen);
  const std::uint8_t wanted = link.station();
  if (wanted != 0 && wanted != seen) return ProtoResult::kOtherStation;
  return ProtoResult::kOk;
}

std::string_view replyText(std::string_view received) {
  const std::size_t stx = received.find(static_cast<char>(codec::kStx));
  if (stx == std::string_view::npos) return {};
  const std::size_t etx = received.find(static_cast<char>(codec::kEtx), stx + 1);
  if (etx == std::string_view::npos) return {};
  return received.substr(stx + 1, etx - stx - 1);
}

unsigned nakReason(std::string_view received) {
  const std::size_t nak = received.find(static_cast<char>(codec::kNak));
  if (nak == std::string_view::npos) return 0;
  std::string_view chars = received.substr(nak + 1, kNakReasonChars);
  while (!chars.empty() && chars.front() == ' ') chars.remove_prefix(1);
  unsigned reason = 0;
  for (char c : chars) {
    const int d = hexDigit(c);
    if (d < 0) break;
    // Blanks count towards the four characters: " 1A3" leaves 1, A, 3, which gives 0x1A3 = 419.
    reason = reason * 16 + static_cast<unsigned>(d);
  }
  return reason;
}

}  // namespace iflib::selvar
