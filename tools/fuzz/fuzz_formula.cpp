// Formula texts: compiled and evaluated the way the curve model does it
// (relational expressions on, a two-argument object function, one variable).
// The first byte picks the number format and whether relations are on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/core/EvalStep.h"
#include "viewer/core/MethodParser.h"
#include "viewer/core/ParserErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  viewer::TMethodParser parser;
  parser.AddObjectFunction("VALUE",
                           [](viewer::EvalStep& s) { *s.ResultCell = *s.Operand1 * 1000.0 + *s.Operand2; });
  parser.SetRelationalExpressionEnabled((data[0] & 1) != 0);
  parser.SetPascalNumberformat((data[0] & 2) != 0);
  double* n = parser.BindVariable("N", 0.0);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    parser.SetExpression(text);
    *n = 3.0;
    parser.Value();
  } catch (const viewer::EMathParserError&) {
  } catch (const viewer::EvaluationError&) {}
  return 0;
}
