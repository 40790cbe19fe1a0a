// A whole commissioning day through the suite's programs, as built into the
// program folder, on simulated controllers: each step in turn, timed, and
// the day stops at the first step that fails.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <vector>

#include "scenario/DayContext.h"
#include "scenario/DaySteps.h"

namespace scenario {
namespace {

TEST(CommissioningDay, RunsEveryStepThroughTheRealPrograms) {
  static int argc = 1;
  static char name[] = "scenario_day";
  static char* argv[] = {name, nullptr};
  // tarvos32 runs in this process for the data fetch, with its windows.
  if (!QCoreApplication::instance()) new QApplication(argc, argv);

  using Clock = std::chrono::steady_clock;
  const auto dayStart = Clock::now();
  DayContext day;
  const std::vector<DayStep>& steps = DaySteps();
  std::vector<double> ms;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::printf("step %zu/%zu: %s\n", i + 1, steps.size(), steps[i].name);
    std::fflush(stdout);
    const auto start = Clock::now();
    DayContext::StepStarts();
    steps[i].run(day);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::printf("  %6.0f ms  done\n", ms.back());
    if (HasFatalFailure()) break;
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - dayStart).count();
  std::printf("the day: %.0f ms (goal under 60000 ms)\n", total);
  for (std::size_t i = 0; i < ms.size(); ++i)
    std::printf("  %6.0f ms  %zu %s\n", ms[i], i + 1, steps[i].name);
}

}  // namespace
}  // namespace scenario
