/*
 * Converts between codes, numbers or monitor replies and the texts of the terminal's menus,
 * dialogs and status bar. The functions are independent of each other and keep no state beyond
 * constant lookup tables built on first use.
 */
#include "kvxtty/core/TerminalMenuTexts.h"

#include <array>
#include <cstdio>
#include <map>

#include "kvxtty/core/KvxTtyConstants.h"
#include "kvxtty/core/TerminalTexts.h"

namespace kvxtty {

namespace {

constexpr int kCaretMax = 99998;
constexpr std::size_t kCaretPaneChars = 16;
constexpr std::size_t kAddressDigitsMax = 6;
constexpr std::uint32_t kLowestAddress = 0x10000;
constexpr const char* kFirmwareMark = "DG\r\n";

// Codes 0, -1, ..., -7 of each completion.
const std::map<std::uint32_t, std::array<int, 8>>& completionTable() {
  using namespace TextId;
  // The column is the negated code, so -2 selects the third entry. An entry of 0 means that no
  // text is shown.
  static const std::map<std::uint32_t, std::array<int, 8>> table = {
      {ViewMessage::kSRecordsSent,
       {kSent, kFileError, kTimeout, kWrongAnswer, kNoTimer, kLineError, kFlashNotErased, 0}},
      {ViewMessage::kFetched,
       {kFetched, kFileError, kTimeout, kWrongAnswer, kNoTimer, 0, 0, kMonitorInactive}},
      {ViewMessage::kBinarySent, {kSent, kFileError, kTimeout, kWrongAnswer, kNoTimer, 0, 0, 0}},
  };
  return table;
}

}  // namespace

int CompletionTextId(std::uint32_t message, int code) {
  const auto it = completionTable().find(message);
  // The range test keeps the index below within the eight columns. A message without a row, such
  // as kMonitorStarted, gives 0 as well.
  if (it == completionTable().end() || code > 0 || code < -7) return 0;
  return it->second[static_cast<std::size_t>(-code)];
}

std::string CaretPaneText(int line, int column) {
  char z[32] = "     ";
  char sp[32] = "     ";
  if (line >= 0 && line <= kCaretMax) std::snprintf(z, sizeof z, "Z: %d", line);
  if (column >= 0 && column <= kCaretMax) std::snprintf(sp, sizeof sp, ", Sp: %d", column);
  std::string text = std::string(z) + sp;
  // Only the left side is padded: "Z: 5, Sp: 10" has 12 characters and gets (16 - 12) / 2 = 2
  // blanks in front.
  const std::size_t pad = text.size() < kCaretPaneChars ? (kCaretPaneChars - text.size()) / 2 : 0;
  return std::string(pad, ' ') + text;
}

bool ParseDialogAddress(const std::string& text, std::uint32_t& address) {
  // Six digits at most keep the value within 0xFFFFFF, so the sum below cannot overflow.
  if (text.empty() || text.size() > kAddressDigitsMax) return false;
  unsigned long value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  // "ffff" is refused as too low, while "10000" is the first address accepted. On any refusal the
  // caller's address stays unchanged.
  if (value < kLowestAddress || value > kBinaryTopAddress) return false;
  address = static_cast<std::uint32_t>(value);
  return true;
}

std::string FirmwareReplyText(const std::string& reply) {
  std::size_t start = reply.find(kFirmwareMark);
  start = start == std::string::npos ? 0 : start + std::string_view(kFirmwareMark).size();
  // Searched from behind the mark, so an ETX before it does not cut the reply short.
  const std::size_t end = reply.find(kEtx, start);
  return reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ShowControlCharacters(const std::string& reply) {
  static const std::map<char, const char*> names = {
      {kStx, "<STX>"}, {kEtx, "<ETX>"}, {kEnq, "<ENQ>"}, {kAck, "<AKN>"}, {kNak, "<NAK>"}};
  std::string out;
  for (char c : reply) {
    const auto it = names.find(c);
    if (it == names.end())
      out += c;
    else
      out += it->second;
  }
  return out;
}

}  // namespace kvxtty
