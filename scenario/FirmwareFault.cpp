#include "scenario/FirmwareFault.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "scenario/DayContext.h"
#include "scenario/ProgramRun.h"

namespace scenario {

namespace {
// The monitor the check script expects, and another one.
constexpr const char* kExpectedMonitor = "5.12";
constexpr const char* kOtherMonitor = "5.07";
// What the check script reports for another firmware.
constexpr std::uint32_t kOtherFirmwareCode = 0x102;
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
  // In the words of the library's text file.
  const std::string words = day.LibraryWords(kOtherFirmwareCode, 0);
  ASSERT_FALSE(words.empty());
  EXPECT_NE(refused.errors.find(words), std::string::npos) << refused.errors;
}

}  // namespace scenario
