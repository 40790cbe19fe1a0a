// The terminal window's texts: completion texts per code, the caret pane,
// addresses of the address dialogs, firmware replies, the panel display.

#include <gtest/gtest.h>

#include "kvxtty/core/PanelDisplay.h"
#include "kvxtty/core/TerminalMenuTexts.h"
#include "kvxtty/core/TerminalTexts.h"

namespace kvxtty {
namespace {

// The same code can carry a text for one message and none for another: -7 gives 7015 after a fetch
// but 0, meaning no text, after sending S-records.
TEST(TerminalMenuTexts, CompletionTextPerCode) {
  const struct {
    std::uint32_t message;
    int code, id;
  } cases[] = {
      {ViewMessage::kSRecordsSent, 0, 8000},  {ViewMessage::kSRecordsSent, -5, 7005},
      {ViewMessage::kSRecordsSent, -6, 7013}, {ViewMessage::kSRecordsSent, -7, 0},
      {ViewMessage::kFetched, 0, 8001},       {ViewMessage::kFetched, -4, 7003},
      {ViewMessage::kFetched, -5, 0},         {ViewMessage::kFetched, -7, 7015},
      {ViewMessage::kBinarySent, -3, 7002},   {ViewMessage::kBinarySent, -6, 0},
      {ViewMessage::kBinarySent, -8, 0},      {ViewMessage::kMonitorStarted, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompletionTextId(c.message, c.code), c.id) << c.message << " " << c.code;
}

// Padding shrinks as the line number grows. 99998 is the last value shown, and 99999 blanks the
// line part while the column part stays.
TEST(TerminalMenuTexts, CaretPaneIsCentredAndBlankOutsideItsRange) {
  EXPECT_EQ(CaretPaneText(1, 1), "  Z: 1, Sp: 1");
  EXPECT_EQ(CaretPaneText(12, 345), " Z: 12, Sp: 345");
  EXPECT_EQ(CaretPaneText(99999, 7), "       , Sp: 7");
  EXPECT_EQ(CaretPaneText(99998, 99998), "Z: 99998, Sp: 99998");
}

// Addresses are hexadecimal without a prefix, from 10000 to 2cffff inclusive. The rejected ffff
// and 2d0000 lie directly outside these bounds.
TEST(TerminalMenuTexts, DialogAddresses) {
  std::uint32_t a = 0;
  EXPECT_TRUE(ParseDialogAddress("10000", a));
  EXPECT_EQ(a, 0x10000u);
  EXPECT_TRUE(ParseDialogAddress("2cffff", a));
  for (const char* bad : {"ffff", "2d0000", "1000000", "", "1x000"})
    EXPECT_FALSE(ParseDialogAddress(bad, a)) << bad;
}

TEST(TerminalMenuTexts, FirmwareReplies) {
  // The literals are split because a hex escape takes in every hex digit behind it: "\x02DG" would
  // swallow the D. Of the framed reply only the text remains, without the "DG" line and without
  // the ETX and the two characters behind it.
  EXPECT_EQ(FirmwareReplyText("\x02"
                              "DG\r\nTemp 42\r\n\x03"
                              "7F"),
            "Temp 42\r\n");
  EXPECT_EQ(FirmwareReplyText("plain\x03"), "plain");
  EXPECT_EQ(ShowControlCharacters("\x02"
                                  "a\x03\x05\x06\x15"),
            "<STX>a<ETX><ENQ><AKN><NAK>");
}

TEST(PanelDisplayTest, MarkersPlaceTheText) {
  PanelDisplay panel;
  panel.Receive(
      "xy\x90"
      "ABC");
  EXPECT_EQ(panel.Line(0), std::string(16, ' '));
  EXPECT_EQ(panel.Line(1), "ABC" + std::string(13, ' '));
  panel.Receive(
      "\x80"
      "12\x05"
      "3\xB0" +
      std::string(20, 'z'));
  EXPECT_EQ(panel.Line(0), "123" + std::string(13, ' '));
  EXPECT_EQ(panel.Line(3), std::string(16, 'z'));
  EXPECT_EQ(panel.Text().size(), kPanelBytes);
  EXPECT_EQ(panel.Text().substr(kPanelBytes - 2), "zz")
      << "bytes past the display overwrite up to its end only";
  panel.Receive("\xA0");
  EXPECT_EQ(panel.Text().substr(2 * kPanelLineBytes - 2, 2), "\r\n");
}

// Being printable does not decide it: control code 14 goes to the panel, while space and tilde do
// not.
TEST(PanelDisplayTest, KeysThatGoToThePanel) {
  EXPECT_TRUE(IsPanelCharacter('a'));
  EXPECT_TRUE(IsPanelCharacter(14));
  for (unsigned char c : {' ', '\r', '\x1b', '~', '\x7f'}) EXPECT_FALSE(IsPanelCharacter(c)) << int(c);
}

}  // namespace
}  // namespace kvxtty
