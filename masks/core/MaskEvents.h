#pragma once
// How the mask view evaluates condition lists and runs the steps of a
// control's events. The view supplies the current values; the handlers come
// bound in the steps.

#include <cstdint>
#include <functional>
#include <vector>

#include "masks/core/MaskRecords.h"

namespace masks {

// The current value of a parameter of the mask document; false when unknown.
using ValueLookup = std::function<bool(int param, int panel, CVariant& value)>;

bool EvaluateTerm(const BedingungsEintrag& term, const ValueLookup& values);
// An OR of AND-groups: '&' joins a term to the group before it, '|' closes a
// group, ';' closes the last one; stops at the first true group. An empty
// list holds.
bool EvaluateConditions(const std::vector<BedingungsEintrag>& terms, const ValueLookup& values);

struct EventRun {
  bool handled = false;   // an event with steps matched the code
  bool rejected = false;  // a value check's handler returned non-zero
};

// Runs every event of the control with that code in list order. With
// valueCheck, the first non-zero handler result stops everything and rejects.
// An event stops after kMaxStepsPerEvent steps; an unbound handler does nothing.
EventRun RunEvents(CMDvw* view, ControlEintrag& control, std::uint32_t code, const ValueLookup& values,
                   bool valueCheck = false);

}  // namespace masks
