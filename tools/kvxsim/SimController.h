#pragma once
// The controller side of the serial line: answers polls addressed to its
// station, takes one telegram per poll, answers it from SimCommands, and
// cuts the answer into chunks as a serial driver might deliver them.
// Bytes in, chunks out; no I/O of its own, so it runs inside tests and
// behind the pseudo-terminal program alike.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kvxsim/SimCommands.h"
#include "tools/kvxsim/SimFault.h"
#include "tools/kvxsim/SimMonitor.h"
#include "tools/kvxsim/SimPanel.h"
#include "tools/kvxsim/SimState.h"

namespace tools::kvxsim {

class SimController {
 public:
  explicit SimController(SimState state = {}) : state_(std::move(state)) {}

  SimState& state() { return state_; }
  const SimState& state() const { return state_; }

  void setDelivery(SimDelivery delivery) { delivery_ = delivery; }

  // Queues a fault; each applies to the next poll or telegram it concerns.
  void injectNext(SimFault fault) { faults_.push_back(std::move(fault)); }
  // The next request whose telegram begins with `command` gets a NAK with
  // `reason` (see SimRequestFails), taking nothing of the request.
  void failNext(std::string command, unsigned reason) { fails_->failNext(std::move(command), reason); }
  // Controllers of one line share their refusals: the first to take the
  // request refuses it.
  void shareFails(std::shared_ptr<SimRequestFails> fails) { fails_ = std::move(fails); }
  // Whether a poll of station 0 reaches this controller (only one of a line answers it).
  void setAnswersStationZero(bool answers) { answersStationZero_ = answers; }

  // Feeds bytes from the host; returns the chunks to send back, in order.
  std::vector<std::string> receive(std::string_view bytes);

  // The firmware monitor, active after the switch telegram.
  SimMonitor& monitor() { return monitor_; }
  // The panel output, on after the telegram "b3".
  SimPanel& panel() { return panel_; }
  // The host closed the line: the controller leaves its monitor.
  void hangUp() { monitor_.leave(); }

 private:
  enum class Phase { Idle, PollStation, AwaitStx, InTelegram, Checks };

  void onPoll(char stationChar, std::vector<std::string>& out);
  void onTelegram(std::vector<std::string>& out);
  std::string replyFrame(const SimAnswer& answer, const SimFault& fault) const;
  void deliver(const std::string& ack, const std::string& reply, std::vector<std::string>& out) const;
  SimFault takeFault(bool forPoll);

  SimState state_;
  SimDelivery delivery_ = SimDelivery::AckThenReply;
  std::deque<SimFault> faults_;
  std::shared_ptr<SimRequestFails> fails_ = std::make_shared<SimRequestFails>();
  bool answersStationZero_ = true;
  Phase phase_ = Phase::Idle;
  std::string frame_;
  int checksLeft_ = 0;
  SimMonitor monitor_;
  SimPanel panel_;
};

}  // namespace tools::kvxsim
