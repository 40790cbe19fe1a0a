/*
 * Frames replies and checks incoming frames with the same block check. Bytes travel as two
 * characters, each '0' plus half a byte, so 0x5A becomes "5:" and not hexadecimal "5A".
 */
#include "tools/kvxsim/SimFraming.h"

namespace tools::kvxsim {

std::uint8_t blockCheckOf(std::string_view text) {
  // STX and ETX together give 1, which is the check of an empty text.
  unsigned x = static_cast<unsigned char>(kStx) ^ static_cast<unsigned char>(kEtx);
  for (unsigned char c : text) x ^= c;
  return static_cast<std::uint8_t>(x);
}

std::string frameReply(std::uint8_t station, std::string_view text) {
  const std::uint8_t bcc = blockCheckOf(text);
  std::string out;
  out.reserve(text.size() + 7);
  out += kEnq;
  out += static_cast<char>(0x40 + station);
  out += kStx;
  out.append(text);
  out += kEtx;
  out += static_cast<char>('0' + (bcc >> 4));
  out += static_cast<char>('0' + (bcc & 0x0F));
  return out;
}

bool frameCheckMatches(std::string_view frame) {
  // Four bytes are the smallest frame, with an empty text; a shorter one would make the size below
  // wrap round.
  if (frame.size() < 4 || frame.front() != kStx) return false;
  const std::string_view text = frame.substr(1, frame.size() - 4);
  const std::uint8_t bcc = blockCheckOf(text);
  return frame[frame.size() - 3] == kEtx &&
         static_cast<std::uint8_t>(frame[frame.size() - 2]) == '0' + (bcc >> 4) &&
         static_cast<std::uint8_t>(frame[frame.size() - 1]) == '0' + (bcc & 0x0F);
}

std::string nibbles(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += static_cast<char>('0' + (b >> 4));
    out += static_cast<char>('0' + (b & 0x0F));
  }
  return out;
}

std::uint32_t nibbleValue(std::string_view text, std::size_t pos, std::size_t count) {
  std::uint32_t v = 0;
  // Stops at the end of the text, so "12" read as two bytes gives 0x12.
  for (std::size_t i = 0; i < 2 * count && pos + i < text.size(); ++i)
    v = (v << 4) | ((static_cast<unsigned char>(text[pos + i]) - 0x30u) & 0x0Fu);
  return v;
}

}  // namespace tools::kvxsim
