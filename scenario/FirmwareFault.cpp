#include "scenario/FirmwareFault.h"

#include <gtest/gtest.h>

#include "scenario/DayContext.h"
#include "scenario/ProgramRun.h"

namespace scenario {

namespace {
// The monitor the check script expects, and another one.
constexpr const char* kExpectedMonitor = "5.12";
constexpr const char* kOtherMonitor = "5.07";
// The script reports another firmware as 258 (0x102); the link's text file
// has no words for it, so the code shows in hexadecimal.
constexpr const char* kOtherFirmwareCode = "102";
}  // namespace

void FirmwareCheckRefused(DayContext& day, const std::vector<std::string>& args) {
  bool confirmed = false;
  day.serialSim.Command(std::string("monitor-version ") + kOtherMonitor, &confirmed);
  ASSERT_TRUE(confirmed);
  const ProgramResult refused = RunProgram(day.Prog("tarvini"), args);
  day.serialSim.Command(std::string("monitor-version ") + kExpectedMonitor, &confirmed);
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(refused.ended) << refused.errors;
  DayContext::Say("another firmware: " + refused.errors);
  EXPECT_NE(refused.errors.find(kOtherFirmwareCode), std::string::npos) << refused.errors;
}

}  // namespace scenario
