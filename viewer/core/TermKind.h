#pragma once
// Kinds of the terms a formula is divided into; the code decides what the
// compiled operation computes.

#include <cstdint>

namespace viewer {

enum TermKind : std::uint8_t {
  kKindVariable = 0,  // also the empty root operation
  kKindNumber = 1,
  kKindNegation = 2,
  kKindAdd = 3,
  kKindSub = 4,
  kKindMul = 5,
  kKindSlash = 6,
  kKindMod = 7,
  kKindDiv = 8,
  kKindIntPower = 9,  // "^" with an integer number exponent other than 2, 3, 4
  kKindPower = 10,    // "^" general
  kKindSquare = 11,
  kKindCube = 12,
  kKindFourth = 13,
  kKindCall1 = 14,
  kKindCall2 = 15,
  kKindCall3 = 16,
  kKindRuntimeVariable = 17,
  kKindGt = 18,
  kKindGe = 19,
  kKindLt = 20,
  kKindLe = 21,
  kKindEq = 22,
  kKindNe = 23,
  kKindAnd = 24,
  kKindOr = 25,
  kKindNot = 26,
};

// Number of operands a kind takes; 0 for leaves.
inline int operandCount(std::uint8_t kind) {
  switch (kind) {
    case kKindVariable:
    case kKindNumber:
    case kKindRuntimeVariable:
      return 0;
    case kKindNegation:
    case kKindSquare:
    case kKindCube:
    case kKindFourth:
    case kKindCall1:
    case kKindNot:
      return 1;
    case kKindCall3:
      return 3;
    default:
      return 2;
  }
}

}  // namespace viewer
