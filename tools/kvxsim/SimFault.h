#pragma once
// Faults the simulated controller injects into its next exchange, and how
// its answers are cut into chunks on their way to the host.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tools::kvxsim {

enum class SimFaultKind {
  None,
  NakPoll,              // NAK instead of ACK to the poll
  SilentPoll,           // no answer to the poll
  Nak,                  // NAK + reason ("%04X") instead of ACK to the telegram
  SilentTelegram,       // no answer to the telegram
  BadCheck,             // reply with a wrong block check
  OtherStation,         // reply from the next station number
  GarbageBeforeEnq,     // `garbage` between the ACK and the reply
  GarbageAfterPollAck,  // `garbage` behind the ACK to the poll
  Truncated,            // reply cut after its ETX (no check characters)
  Flood,                // `count` bytes of noise after the ACK
  Oversized,            // reply text of `count` characters behind the echo
};

struct SimFault {
  SimFaultKind kind = SimFaultKind::None;
  unsigned nakReason = 0;
  std::string garbage;
  std::size_t count = 0;
};

// Requests refused on purpose, shared by the controllers of one line: the
// next telegram whose key begins with a listed command gets a NAK with its
// reason, once. A telegram's key is its text; a named block's is its two
// command letters and the block's name ("DABUS_TAB_", "DAGLF_EIN_").
class SimRequestFails {
 public:
  void failNext(std::string command, unsigned reason) { pending_[std::move(command)] = reason; }
  // The reason for the telegram of this key, taken; false when none is due.
  bool take(std::string_view key, unsigned& reason) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (key.substr(0, it->first.size()) != it->first) continue;
      reason = it->second;
      pending_.erase(it);
      return true;
    }
    return false;
  }

 private:
  std::map<std::string, unsigned> pending_;
};

enum class SimDelivery {
  AckThenReply,  // ACK in one chunk, the reply in the next
  AckWithReply,  // ACK and reply in one chunk
  ChecksLater,   // ACK, reply up to ETX, then the two check characters
  Trickle,       // every byte a chunk of its own
};

}  // namespace tools::kvxsim
