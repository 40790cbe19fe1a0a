// The firmware monitor of the simulated controller, in process: the switch
// from protocol mode, echo, loads checked record by record and block by
// block, and the ways back to protocol mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kvxsim/SimController.h"

namespace tools::kvxsim {
namespace {

std::string feed(SimController& sim, const std::string& bytes) {
  std::string out;
  for (const std::string& chunk : sim.receive(bytes)) out += chunk;
  return out;
}

constexpr char kSwitch[] =
    "\x05@\x02qzr\x03"
    "78";

TEST(SimMonitorTest, SwitchTelegramEntersTheMonitorWhichEchoesAndAnswers) {
  SimController sim;
  EXPECT_EQ(feed(sim,
                 "\x05@\x02qzr\x03"
                 "79"),
            "\x06\x15"
            "0011");  // bad block check: refused
  EXPECT_FALSE(sim.monitor().active());
  EXPECT_EQ(feed(sim, kSwitch), "\x06\r\nKVX-Monitor\r\n->");
  ASSERT_TRUE(sim.monitor().active());
  EXPECT_EQ(feed(sim, "vk\r"), "vk\r\nKVX-Monitor, Version 5.12\r\n->");
  EXPECT_EQ(feed(sim, "xy\r"), "xy\r\nUnknown command\r\n->");
  EXPECT_EQ(feed(sim, "\r"), "\r\n->");
  EXPECT_EQ(feed(sim, "rs\r"), "rs\r\n");
  EXPECT_FALSE(sim.monitor().active());
  feed(sim, kSwitch);
  sim.hangUp();
  EXPECT_FALSE(sim.monitor().active());
}

TEST(SimMonitorTest, RecordsAreCheckedAndKeptAndDumpedBack) {
  SimController sim;
  feed(sim, kSwitch);
  EXPECT_EQ(feed(sim, "lo\r"), "lo\r\n");
  EXPECT_EQ(feed(sim, "S2080100000102030AE6\r"), ".");
  EXPECT_EQ(feed(sim, "S804000000FB\r"), ".\r\n->");
  EXPECT_EQ(sim.monitor().ram().read(0x10000, 4), "\x01\x02\x03\x0A");
  feed(sim, "lo\r");
  EXPECT_EQ(feed(sim, "S2080100000102030AE7\r"), "\r\nChecksum error\r\n->");
  EXPECT_EQ(feed(sim, "lf 10000 3ffff\r"), "lf 10000 3ffff\r\nErase flash 10000-3ffff ('W'/ESC) ? ");
  EXPECT_EQ(feed(sim, "W"), "Sektor 0 OK!\n\rSektor 1 OK!\n\rSektor 2 OK!");
  feed(sim, "S2080100000102030AE6S804000000FB");  // text without line ends
  EXPECT_EQ(feed(sim, "du 10000 10003\r"), "du 10000 10003\r\nS2080100000102030AE6\r\nS804000000FB\r\n->");
}

TEST(SimMonitorTest, TheMonitorDumpsTheBusTableTheControllerHolds) {
  SimController sim;
  sim.state().busTable = std::string("\x00\x00\x02\xF4", 4);
  feed(sim, kSwitch);
  EXPECT_EQ(feed(sim, "du a0000 a0003\r"), "du a0000 a0003\r\nS2080A0000000002F4F7\r\nS804000000FB\r\n->");
}

TEST(SimMonitorTest, BinaryBlocksNeedTheirChecksums) {
  SimController sim;
  feed(sim, kSwitch);
  EXPECT_EQ(feed(sim, "lb 200000\r"), "lb 200000\r\n00");
  // Marker, address 0x200000, 3 bytes, checksum of "abc", header checksum.
  std::string header("\x00\x01\x00\x20\x00\x00\x00\x00\x00\x03\x97\x38\x06\x5F", 14);
  const std::uint32_t sum = simChecksum32(header);
  for (int i = 3; i >= 0; --i) header.push_back(static_cast<char>(sum >> (8 * i)));
  EXPECT_EQ(feed(sim, header), "00");
  EXPECT_EQ(feed(sim, "ab"), "");  // silent until the block is complete
  EXPECT_EQ(feed(sim, "c"), "00");
  EXPECT_EQ(sim.monitor().ram().read(0x200000, 3), "abc");
  EXPECT_EQ(feed(sim, std::string("\x00\x01", 2) + std::string(12, '\0') + "\x81\x02\x16\x48"), "00\r\n->");
  feed(sim, "lb 200000\r");
  header[17] ^= 1;
  EXPECT_EQ(feed(sim, header), "EE\r\n->");
  sim.monitor().setVersion(4, 17);
  EXPECT_EQ(feed(sim, "lb 200000\r"), "lb 200000\r\nUnknown command\r\n->");
}

}  // namespace
}  // namespace tools::kvxsim

namespace tools::kvxsim {
namespace {

// A telegram to station 0 as the host sends it: poll, STX, text, ETX, check.
std::string toStation0(const std::string& text) {
  std::uint8_t check = 0x02 ^ 0x03;
  for (char c : text) check ^= static_cast<std::uint8_t>(c);
  return std::string("\x05@\x02") + text + "\x03" + static_cast<char>(0x30 + (check >> 4)) +
         static_cast<char>(0x30 + (check & 0x0F));
}

std::string replyText(const std::string& out) {
  const std::size_t stx = out.find('\x02');
  const std::size_t etx = out.find('\x03', stx);
  return stx == std::string::npos || etx == std::string::npos ? "" : out.substr(stx + 1, etx - stx - 1);
}

TEST(SimMonitorTest, DiagnosisTelegramsAnswerBehindDgAndALineEnd) {
  SimController sim;
  EXPECT_EQ(toStation0("DG!").substr(7), "23");  // the check the host computes
  struct Case {
    const char* telegram;
    const char* replyBegins;
  } cases[] = {{"DG", "DG\r\nFirmware monitor active"},
               {"DG!", "DG\r\nStation 1\r\n"},
               {"DGAXIS", "DG\r\nAXIS: no entries"}};
  for (const Case& c : cases) {
    const std::string out = feed(sim, toStation0(c.telegram));
    EXPECT_EQ(out.substr(0, 1), "\x06") << c.telegram;
    EXPECT_EQ(replyText(out).rfind(c.replyBegins, 0), 0u) << c.telegram << ": " << replyText(out);
  }
  EXPECT_EQ(feed(sim, toStation0("DGaxis")),
            "\x06\x15"
            "0012");  // the dialog sends upper case only
}

TEST(SimMonitorTest, PanelOutputRepeatsTheDisplayTakesKeysAndEndsOnABareEnq) {
  SimController sim;
  const std::string first = feed(sim, toStation0("b3"));
  ASSERT_TRUE(sim.panel().active());
  ASSERT_EQ(first.substr(0, 2), "\x06\x06");  // the poll's ACK and the telegram's
  const std::string frame = first.substr(2);
  ASSERT_EQ(frame.size(), 68u);
  for (std::size_t line = 0; line < 4; ++line)
    EXPECT_EQ(static_cast<unsigned char>(frame[line * 17]), 0x80 + 0x10 * line) << line;
  EXPECT_EQ(sim.panel().frame(), frame);
  // Keys are taken and shown; a byte no key sends is refused.
  const std::string shown = feed(sim, std::string("1f\x0C\x7F\x1B", 5));
  EXPECT_EQ(sim.panel().keys(), "1f\x0C");
  EXPECT_NE(shown.find("Key:1f#"), std::string::npos);
  EXPECT_EQ(feed(sim, "\x05"), "");
  EXPECT_FALSE(sim.panel().active());
  EXPECT_EQ(feed(sim, "@"), "\x06");  // the ENQ began a poll
}

}  // namespace
}  // namespace tools::kvxsim
