// The simulated CANopen node as an SDO client sees it: what it answers to
// each request, what it ignores, and its silence while it restarts.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "tools/kvxsim/SimCanNode.h"

namespace tools::kvxsim {
namespace {

// The frame is as long as the list, so a case makes a request too short or too long just by the
// bytes it lists.
SimCanFrame request(std::uint32_t id, std::initializer_list<std::uint8_t> data) {
  SimCanFrame f;
  f.id = id;
  f.length = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), f.data);
  return f;
}

// An abort carries its code low byte first in data bytes 4 to 7: 00 00 02 06 reads as 0x06020000.
// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
std::uint32_t abortCode(const SimCanFrame& f) {
  return f.data[4] | (f.data[5] << 8) | (f.data[6] << 16) | (static_cast<std::uint32_t>(f.data[7]) << 24);
}

TEST(SimCanNode, AnswersRequestsAsAnSdoServer) {
  struct Case {
    const char* name;
    SimCanFrame sent;
    std::uint8_t command;  // of the answer
    std::uint32_t abort;   // its code when it is an abort
  };
  // Byte 0 is the command, bytes 1 and 2 the index with its low byte first, byte 3 the subindex:
  // 40 01 20 00 reads 0x2001:00. Command 0x22 states no size, so the frame length decides: one
  // data byte is accepted, a second gives 0x06070010.
  const Case cases[] = {
      {"expedited upload", request(0x602, {0x40, 0x01, 0x20, 0x00}), 0x4F, 0},
      {"segmented upload", request(0x602, {0x40, 0x0A, 0x10, 0x00}), 0x41, 0},
      {"unknown object", request(0x602, {0x40, 0x99, 0x20, 0x00}), 0x80, 0x06020000},
      {"unknown subindex", request(0x602, {0x40, 0x18, 0x10, 0x09}), 0x80, 0x06090011},
      {"segment without an upload", request(0x602, {0x60, 0x0A, 0x10, 0x00}), 0x80, 0x05040001},
      {"download", request(0x602, {0x22, 0x01, 0x20, 0x00, 7}), 0x60, 0},
      {"download of the wrong length", request(0x602, {0x22, 0x01, 0x20, 0x00, 7, 0}), 0x80, 0x06070010},
      {"download out of range", request(0x602, {0x22, 0x01, 0x20, 0x00, 201}), 0x80, 0x06090030},
      {"download to a read-only object", request(0x602, {0x22, 0x41, 0x60, 0x00, 1, 0}), 0x80, 0x06010002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh node per case, since an upload left open by an earlier row would give the lone
    // segment request something to continue.
    SimCanNode node = SimCanNode::Sample(2);
    const auto answers = node.Receive(c.sent, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, 0x582u);
    EXPECT_EQ(answers[0].data[0], c.command);
    if (c.command == 0x80) {
      EXPECT_EQ(abortCode(answers[0]), c.abort);
    }
  }
}

TEST(SimCanNode, SegmentsAlternateTheirToggleAndAWrongToggleIsAborted) {
  SimCanNode node = SimCanNode::Sample(2);
  // This request also opens the transfer: ten bytes, which the segments below deliver as 7 and 3.
  ASSERT_EQ(node.Receive(request(0x602, {0x40, 0x0A, 0x10, 0x00}), 0)[0].data[4], 10);  // size indicated
  const auto first = node.Receive(request(0x602, {0x60, 0x0A, 0x10, 0x00}), 0);
  EXPECT_EQ(first[0].data[0], 0x00);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first[0].data + 1), 7), "5_22-CO");
  const auto last = node.Receive(request(0x602, {0x70, 0x0A, 0x10, 0x00}), 0);
  // Three bytes remain after the first seven, so 7 - 3 = 4 are unused and the command byte is
  // 0x19.
  EXPECT_EQ(last[0].data[0], 0x10 | (4 << 1) | 1);  // toggle, 4 bytes unused, last
  // A new upload starts again at toggle 0, so 0x70 as its first segment is wrong.
  node.Receive(request(0x602, {0x40, 0x0A, 0x10, 0x00}), 0);
  const auto wrong = node.Receive(request(0x602, {0x70, 0x0A, 0x10, 0x00}), 0);
  EXPECT_EQ(abortCode(wrong[0]), 0x05030000u);
}

// A silent node takes nothing; a dropped answer leaves the request served.
TEST(SimCanNode, ASilentRequestChangesNothingADroppedAnswerWasServed) {
  struct Case {
    const char* fault;
    std::uint8_t held;  // the object's value after the download of 7
  };
  const Case cases[] = {{"silence", 12}, {"drop", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SimCanNode node = SimCanNode::Sample(2);
    ASSERT_TRUE(node.SetFault(c.fault));
    EXPECT_TRUE(node.Receive(request(0x602, {0x22, 0x01, 0x20, 0x00, 7}), 0).empty());
    // Both faults leave the download unanswered, so this read is what tells them apart. That it is
    // answered shows the fault was used up by one request.
    const auto read = node.Receive(request(0x602, {0x40, 0x01, 0x20, 0x00}), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].data[4], c.held);
  }
}

TEST(SimCanNode, IgnoresOtherNodesAndShortRequestsAndIsSilentWhileItRestarts) {
  SimCanNode node = SimCanNode::Sample(2);
  EXPECT_TRUE(node.Receive(request(0x603, {0x40, 0x01, 0x20, 0x00}), 0).empty());
  EXPECT_TRUE(node.Receive(request(0x602, {0x40, 0x01, 0x20}), 0).empty());
  // Network management frame: 0x81 resets the node named in the second byte. The restart counts
  // from the time passed here, 100.
  EXPECT_TRUE(node.Receive(request(0x000, {0x81, 0x02}), 100).empty());
  EXPECT_TRUE(node.Receive(request(0x602, {0x40, 0x01, 0x20, 0x00}), 200).empty());
  EXPECT_FALSE(node.Tick(100 + SimCanNode::kRestartMs - 1));
  // The boot-up message, 0x700 plus the node number, is due exactly kRestartMs after the reset and
  // not a millisecond earlier.
  const auto bootUp = node.Tick(100 + SimCanNode::kRestartMs);
  ASSERT_TRUE(bootUp);
  EXPECT_EQ(bootUp->id, 0x702u);
  EXPECT_EQ(node.Receive(request(0x602, {0x40, 0x01, 0x20, 0x00}), 700).size(), 1u);
}

}  // namespace
}  // namespace tools::kvxsim
