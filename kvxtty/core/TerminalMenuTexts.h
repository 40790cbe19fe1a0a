#pragma once
// Texts the terminal window shows for the outcome of its menu transfers and
// in its status bar.

#include <cstdint>
#include <string>

namespace kvxtty {

// Completion messages of the terminal window's transfers.
namespace ViewMessage {
inline constexpr std::uint32_t kSRecordsSent = 0x4C8;
inline constexpr std::uint32_t kFetched = 0x4C9;
inline constexpr std::uint32_t kMonitorStarted = 0x4CA;
inline constexpr std::uint32_t kPanelEnd = 0x4CB;
inline constexpr std::uint32_t kBinarySent = 0x4CC;
inline constexpr std::uint32_t kFirmwareReply = 0x530;
}  // namespace ViewMessage

// The text id (without language offset) a completion shows for its code;
// 0 for an empty text.
int CompletionTextId(std::uint32_t message, int code);

// The caret pane: "Z: %d" and ", Sp: %d" (five blanks outside 0 to 99998),
// centred in 16 characters.
std::string CaretPaneText(int line, int column);

// Addresses of the address dialogs: hexadecimal text of at most six digits
// within 0x10000 to 0x2CFFFF.
bool ParseDialogAddress(const std::string& text, std::uint32_t& address);

// The firmware monitor's reply as the terminal window shows it: behind
// "DG\r\n" when present, up to the first ETX.
std::string FirmwareReplyText(const std::string& reply);
// Control characters written as "<STX>", "<ETX>", "<ENQ>", "<AKN>", "<NAK>".
std::string ShowControlCharacters(const std::string& reply);

}  // namespace kvxtty
