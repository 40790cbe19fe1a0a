#pragma once
// Several controllers on one serial line. Each takes every byte; only the
// one whose station a poll names answers, so a poll of a station nobody
// has goes unanswered. They share their refusals on purpose (failNext),
// and only the first answers a poll of station 0. Bytes in, chunks out.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kvxsim/SimController.h"

namespace tools::kvxsim {

class SimLine {
 public:
  // One controller per state, in this order.
  explicit SimLine(std::vector<SimState> states);

  // Feeds bytes from the host to every controller; the answers, in order.
  std::vector<std::string> receive(std::string_view bytes);
  // The host closed the line.
  void hangUp();

  std::size_t size() const { return controllers_.size(); }
  SimController& at(std::size_t i) { return *controllers_.at(i); }
  // The controller of that station; null when none has it.
  SimController* station(int number);

  // The next request of any station whose telegram begins with `command`
  // gets a NAK with `reason`.
  void failNext(std::string command, unsigned reason) { fails_->failNext(std::move(command), reason); }
  void setDelivery(SimDelivery delivery);
  // The panel output that is on, if any.
  SimPanel* activePanel();

 private:
  std::vector<std::unique_ptr<SimController>> controllers_;
  std::shared_ptr<SimRequestFails> fails_ = std::make_shared<SimRequestFails>();
};

}  // namespace tools::kvxsim
