#pragma once
// What the steps of the commissioning day share: a user of its own (home,
// configuration and runtime folders, set for this process and every program
// it starts), a copy of the program folder, the project the day builds and
// the simulators that stand in for its controllers.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/testing/TempFolder.h"
#include "scenario/DayLink.h"
#include "scenario/SimProcess.h"

namespace scenario {

class DayContext {
 public:
  DayContext();
  ~DayContext();
  DayContext(const DayContext&) = delete;
  DayContext& operator=(const DayContext&) = delete;

  // A file of the program folder's copy.
  std::string Prog(const std::string& name) const { return x_prog + "/" + name; }
  const std::string& ProgDir() const { return x_prog; }
  std::string Work(const std::string& rel) const { return x_root / ("work/" + rel); }
  std::string Config(const std::string& rel) const { return x_root / ("config/" + rel); }
  // The user's copy of a program INI (made from the program folder's at its first use).
  std::string UserIni(const std::string& name) const;
  // The words the serial library's text file of the program folder gives a
  // code and value in the day's language; empty when it has none.
  std::string LibraryWords(std::uint32_t code, std::uint32_t value) const;
  // A line of the day's output, under its step, with the time since the
  // step started.
  static void Say(const std::string& line);
  static void StepStarts();

  std::string projectFile;       // the day's project
  std::string serialController;  // the serial controller's folder
  int sentMdNumber = 0;          // the machine-data value the day sent
  std::string sentMdValue;
  std::string canBus;             // "virtualcan:tcp://127.0.0.1:PORT/can0"
  SimProcess serialSim;           // the serial controller, on a pseudo-terminal
  SimProcess canSim;              // the CAN controller's CANopen node
  std::unique_ptr<DayLink> link;  // tarvos32's link to the serial controller, once connected

 private:
  suite::testing::TempFolder x_root{"commissioning-day"};
  std::string x_prog;
};

}  // namespace scenario
