/*
 * Holds the controllers of one line and passes bytes, hang-ups and the delivery mode to each in
 * turn.
 */
#include "tools/kvxsim/SimLine.h"

namespace tools::kvxsim {

SimLine::SimLine(std::vector<SimState> states) {
  for (SimState& state : states) {
    auto controller = std::make_unique<SimController>(std::move(state));
    controller->shareFails(fails_);
    // Must come before the push_back: the list is empty only for the first controller, which alone
    // answers station 0.
    controller->setAnswersStationZero(controllers_.empty());
    controllers_.push_back(std::move(controller));
  }
}

std::vector<std::string> SimLine::receive(std::string_view bytes) {
  std::vector<std::string> out;
  // The loop does not stop at an answer, so the later controllers also see every byte.
  for (auto& controller : controllers_) {
    std::vector<std::string> chunks = controller->receive(bytes);
    for (std::string& chunk : chunks) out.push_back(std::move(chunk));
  }
  return out;
}

void SimLine::hangUp() {
  for (auto& controller : controllers_) controller->hangUp();
}

SimController* SimLine::station(int number) {
  // If two controllers have the same station number, the first one is found.
  for (auto& controller : controllers_)
    if (controller->state().station == number) return controller.get();
  return nullptr;
}

void SimLine::setDelivery(SimDelivery delivery) {
  for (auto& controller : controllers_) controller->setDelivery(delivery);
}

SimPanel* SimLine::activePanel() {
  for (auto& controller : controllers_)
    if (controller->panel().active()) return &controller->panel();
  return nullptr;
}

}  // namespace tools::kvxsim
