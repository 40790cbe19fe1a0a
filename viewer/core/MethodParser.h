#pragma once
// The formula evaluator with the built-in functions of the formula language;
// callers add two-argument functions of their own (the curve model adds
// VALUE).

#include <string>

#include "viewer/core/CustomParser.h"

namespace viewer {

class TMethodParser : public TCustomParser {
 public:
  TMethodParser();

  // Registers a two-argument function; the routine reads Operand1 and
  // Operand2 and writes ResultCell. Raises EBadName for a name that is not an
  // identifier and EDuplicateFunction for a name already registered.
  void AddObjectFunction(const std::string& name, FunctionRoutine routine);

 private:
  void registerUnary();
  void registerBinary();
};

}  // namespace viewer
