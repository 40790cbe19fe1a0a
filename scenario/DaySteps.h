#pragma once
// The steps of the commissioning day, in the order an engineer takes them.
// A step is a function over the day's context that checks what it did with
// the test framework's assertions; a new step is one function and one line
// of the table in DaySteps.cpp.

#include <vector>

namespace scenario {

class DayContext;

struct DayStep {
  const char* name;
  void (*run)(DayContext& day);
};

const std::vector<DayStep>& DaySteps();

}  // namespace scenario
