/*
 * Fills the formula evaluator with its built-in functions. Plain functions on doubles are wrapped
 * by templates into step routines that read the operand cells and write the result cell, and the
 * constructor registers them by name under their argument count. Functions added later by callers
 * go through the same registration, so they share one set of names with the built-in ones.
 */
#include "viewer/core/MethodParser.h"

#include <cmath>
#include <numbers>

#include "viewer/core/FormulaMath.h"
#include "viewer/core/TermClassifier.h"

namespace viewer {
namespace {

using Unary = double (*)(double);
using Binary = double (*)(double, double);

// The function is a template argument, not a runtime value, so each instantiation is a separate
// routine that a table entry can name directly.
template <Unary F>
void unary(EvalStep& s) {
  *s.ResultCell = F(*s.Operand1);
}

template <Binary F>
void binary(EvalStep& s) {
  *s.ResultCell = F(*s.Operand1, *s.Operand2);
}

double tangent(double x) { return std::tan(x); }
double cotangent(double x) { return 1.0 / formula::checked(std::tan(x)); }
double arcTangent(double x) { return std::atan(x); }
double sinHyp(double x) { return (std::exp(x) - std::exp(-x)) / 2.0; }
double cosHyp(double x) { return (std::exp(x) + std::exp(-x)) / 2.0; }
double exponential(double x) { return std::exp(x); }
double log10Of(double x) { return formula::logarithm(x) / std::numbers::ln10; }
double log2Of(double x) { return formula::logarithm(x) / std::numbers::ln2; }
double square(double x) { return x * x; }
double absolute(double x) { return std::fabs(x); }
double truncate(double x) { return std::trunc(x); }
// Truncation goes toward zero, so only a positive remainder needs a step up: 2.3 gives 3, while
// -2.3 gives -2.
double ceiling(double x) {
  const double t = std::trunc(x);
  return x - t > 0.0 ? t + 1.0 : t;
}
double floorOf(double x) {
  const double t = std::trunc(x);
  return x - t < 0.0 ? t - 1.0 : t;
}
double heaviside(double x) { return x < 0.0 ? 0.0 : 1.0; }
double signOf(double x) { return x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0; }
// Gives 0 for zero and 1 for everything else, not the other way round.
double zeroOf(double x) { return x == 0.0 ? 0.0 : 1.0; }
// Only the scale is truncated, not the product: an argument of 6.9 scales the random number by 6.
double rnd(double x) { return std::trunc(x) * formula::random01(); }
double randomOf(double) { return formula::random01(); }

double maxOf(double x, double y) { return x >= y ? x : y; }
double minOf(double x, double y) { return x < y ? x : y; }
// The base comes first: LOGN(2, 8) is 3.
double logN(double x, double y) { return formula::logarithm(y) / formula::logarithm(x); }
// For x below 0 the angle is raised by pi, so results run from -pi/2 up to 3 pi/2, unlike
// std::atan2: x = -1, y = -1 gives 5 pi/4. With x = 0, any y that is not positive gives -pi/2.
double argOf(double x, double y) {
  if (x > 0.0) return std::atan(y / x);
  if (x < 0.0) return std::atan(y / x) + std::numbers::pi;
  return y > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
}
double radius(double x, double y) { return std::sqrt(x * x + y * y); }

void ifThenElse(EvalStep& s) { *s.ResultCell = *s.Operand1 != 0.0 ? *s.Operand2 : *s.Operand3; }

}  // namespace

TMethodParser::TMethodParser() {
  registerUnary();
  registerBinary();
  RegisterFunction(3, "IF", ifThenElse);
}

void TMethodParser::registerUnary() {
  const std::pair<const char*, StepRoutine> table[] = {
      {"TAN", unary<tangent>},
      {"SIN", unary<formula::sine>},
      {"COS", unary<formula::cosine>},
      {"SINH", unary<sinHyp>},
      {"COSH", unary<cosHyp>},
      {"ARCTAN", unary<arcTangent>},
      {"COTAN", unary<cotangent>},
      {"EXP", unary<exponential>},
      {"LN", unary<formula::logarithm>},
      {"LOG10", unary<log10Of>},
      {"LOG2", unary<log2Of>},
      {"SQR", unary<square>},
      {"SQRT", unary<formula::squareRoot>},
      {"ABS", unary<absolute>},
      {"TRUNC", unary<truncate>},
      {"INT", unary<truncate>},
      {"CEIL", unary<ceiling>},
      {"FLOOR", unary<floorOf>},
      {"HEAV", unary<heaviside>},
      {"SIGN", unary<signOf>},
      {"ZERO", unary<zeroOf>},
      {"PH", unary<formula::phase>},
      {"RND", unary<rnd>},
      {"RANDOM", unary<randomOf>},
  };
  for (const auto& [name, routine] : table) RegisterFunction(1, name, routine);
}

void TMethodParser::registerBinary() {
  const std::pair<const char*, StepRoutine> table[] = {
      {"MAX", binary<maxOf>},
      {"MIN", binary<minOf>},
      {"POWER", binary<formula::generalPower>},
      {"INTPOWER", binary<formula::intPower>},
      {"LOGN", binary<logN>},
      {"ARG", binary<argOf>},
      {"RADIUS", binary<radius>},
  };
  for (const auto& [name, routine] : table) RegisterFunction(2, name, routine);
}

// The name is checked first and then raised to upper case, the spelling of the built-in names, so
// "max" collides with MAX. Only a to z are changed, whatever the locale.
void TMethodParser::AddObjectFunction(const std::string& name, FunctionRoutine routine) {
  if (!TermClassifier::isIdentifier(name)) throw EBadName(name);
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  RegisterFunction(2, upper, std::move(routine));
}

}  // namespace viewer
