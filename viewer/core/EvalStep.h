#pragma once
// One operation of a compiled formula: reads its operand cells and writes its
// result cell. The compiled list runs these in order without any lookup.

#include <cstdint>
#include <functional>

namespace viewer {

struct EvalStep;
using StepRoutine = void (*)(EvalStep&);
using FunctionRoutine = std::function<void(EvalStep&)>;

struct EvalStep {
  double* Operand1 = nullptr;
  double* Operand2 = nullptr;
  double* Operand3 = nullptr;
  double* ResultCell = nullptr;
  StepRoutine Routine = nullptr;              // operator kinds
  const FunctionRoutine* Function = nullptr;  // calls (kinds 14 to 16)
  std::uint8_t Kind = 0;
};

}  // namespace viewer
