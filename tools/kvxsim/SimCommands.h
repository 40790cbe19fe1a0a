#pragma once
// The controller's answer to one telegram text: ACK with or without a
// reply text, or NAK with a reason.

#include <string>
#include <string_view>

#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

struct SimAnswer {
  bool ack = true;
  unsigned nakReason = 0;
  bool hasReply = false;
  std::string reply;
};

// An ACK that carries a reply text.
inline SimAnswer ackWithReply(std::string text) { return {true, 0, true, std::move(text)}; }
// A NAK with its reason.
inline SimAnswer nakBecause(unsigned reason) { return {false, reason, false, {}}; }

// Reason the simulator gives for telegrams it does not know.
inline constexpr unsigned kUnknownCommandReason = 0x0010;
// Reason it gives for a telegram whose block check is wrong.
inline constexpr unsigned kBadCheckReason = 0x0011;
// Reason it gives for a payload it cannot take.
inline constexpr unsigned kMalformedReason = 0x0012;
// Reason it gives for a machine-data fetch naming a parameter it does not hold.
inline constexpr unsigned kUnknownParameterReason = 0x0013;
// Reason it gives for a machine-data fetch of a set it has no values in.
inline constexpr unsigned kUnknownSetReason = 0x0014;
// Reason of a request refused on purpose unless another is named.
inline constexpr unsigned kRefusedOnPurposeReason = kMalformedReason;
// Polls a controller leaves unanswered while it restarts after "!!".
inline constexpr int kQuietPollsAfterReset = 2;

// Updates `state` as the controller would and returns its answer.
SimAnswer answerTelegram(SimState& state, std::string_view text);

// "COMMAND=REPLY": the reply "MK" gives to the monitor command from now on
// (a check script's expected replies). False without '=' or a command.
bool setMonitorAnswer(SimState& state, std::string_view assignment);
// What a refusal on purpose is matched against: the telegram text, for a
// named block its two command letters and the block's name.
std::string telegramKey(std::string_view text);
// Every telegram taken, in order, one per line; bytes outside printable
// ASCII as \xHH.
std::string telegramLog(const SimState& state);

}  // namespace tools::kvxsim
