/*
 * Decides whether condition lists hold and walks the steps of a control's matching events.
 * RunEvents picks a step's then or otherwise part through EvaluateConditions, which combines the
 * results of EvaluateTerm. Values are asked of the lookup again for every term, so a later step
 * can react to what an earlier handler changed.
 */
#include "masks/core/MaskEvents.h"

namespace masks {

namespace {
bool closesGroup(char link) { return link == '|' || link == ';'; }
}  // namespace

// A parameter the lookup cannot supply makes the term false for every operator, '!' included. The
// current value stands on the left: '<' with 5 holds for a current 3.
bool EvaluateTerm(const BedingungsEintrag& term, const ValueLookup& values) {
  CVariant current;
  if (!values || !values(term.param, term.panel, current)) return false;
  const CVariant& v = term.value;
  switch (term.op) {
    case '=':
      return v == current;
    case '!':
      return v != current;
    case '>':
      return current > v;
    case '<':
      return current < v;
    case '&': {
      if (current.GetType() != CVariant::kNumber || v.GetType() != CVariant::kNumber) return false;
      if (current.GetDouble() < 0 || v.GetDouble() < 0) return false;
      // Integer parts, truncated to 32 bits; values beyond them keep their low bits.
      const auto a = static_cast<std::uint32_t>(static_cast<std::uint64_t>(current.GetDouble()));
      const auto b = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.GetDouble()));
      return (a & b) != 0;
    }
    default:
      return false;
  }
}

// r carries the open group's result; after '&' the next term joins it, after '|' it starts afresh.
// For false & true | true ; r runs false, false, true. A last group left open by '&' counts as
// false.
bool EvaluateConditions(const std::vector<BedingungsEintrag>& terms, const ValueLookup& values) {
  if (terms.empty()) return true;
  bool r = EvaluateTerm(terms[0], values);
  if (closesGroup(terms[0].link) && r) return true;
  for (std::size_t i = 1; i < terms.size() && terms[i - 1].link != ';'; ++i) {
    const bool t = EvaluateTerm(terms[i], values);
    r = terms[i - 1].link == '&' ? (r && t) : t;
    if (closesGroup(terms[i].link) && r) return true;
  }
  return false;
}

EventRun RunEvents(CMDvw* view, ControlEintrag& control, std::uint32_t code, const ValueLookup& values,
                   bool valueCheck) {
  EventRun run;
  for (EreignisEintrag& event : control.events) {
    if (event.code != code || event.actions.empty()) continue;
    run.handled = true;
    const int steps = static_cast<int>(event.actions.size());
    int i = 1;
    for (int done = 0; i <= steps && done < kMaxStepsPerEvent; ++done) {
      AktionsEintrag& step = event.actions[static_cast<std::size_t>(i - 1)];
      const bool holds = step.conditions.empty() || EvaluateConditions(step.conditions, values);
      const AktionsTeil& part = holds ? step.then : step.otherwise;
      const int result = part.handler ? part.handler(view, control, part.param, part.panel, part.value) : 0;
      if (valueCheck && result != 0) {
        run.rejected = true;
        return run;
      }
      // next is a step number counted from 1. -1 ends this event only, other values up to 0 go to
      // the following step, and one past the last step ends the loop.
      if (part.next == -1) break;
      i = part.next <= 0 ? i + 1 : part.next;
    }
  }
  return run;
}

}  // namespace masks
