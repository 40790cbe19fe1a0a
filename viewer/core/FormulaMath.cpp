/*
 * Evaluates the operators and functions of formulas on doubles and raises EvaluationError for
 * failures such as invalid operands or overflow. DIV and MOD pass both operands through toInt64,
 * and both power functions share powerBySquaring. The random generator is the only state kept
 * between calls.
 */
#include "viewer/core/FormulaMath.h"

#include <cmath>
#include <limits>
#include <random>

#include "viewer/core/ParserErrors.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer::formula {
namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo31 = 2147483648.0;
constexpr std::uint64_t kRandomSeed = 0;

std::mt19937_64& generator() {
  static std::mt19937_64 gen(kRandomSeed);
  return gen;
}

[[noreturn]] void fail(const char* message) { throw EvaluationError(message); }

// Squares factor once per bit of the exponent and multiplies it in where the bit is set: 5 is
// binary 101, so the result is base times base^4. A negative exponent takes the reciprocal last;
// the inner check raises on an overflowed power, which would otherwise turn into 0.
double powerBySquaring(double base, std::int64_t exponent) {
  const bool negative = exponent < 0;
  std::uint64_t n = negative ? static_cast<std::uint64_t>(-exponent) : static_cast<std::uint64_t>(exponent);
  double result = 1.0;
  double factor = base;
  while (n != 0) {
    if (n & 1u) result *= factor;
    n >>= 1;
    if (n != 0) factor *= factor;
  }
  return negative ? checked(1.0 / checked(result)) : result;
}

}  // namespace

double checked(double result) {
  if (std::isnan(result)) fail("Ung\xFCltige Gleitkommaoperation");
  // The literal is split because the b of "berlauf" would be read as a further digit of the hex
  // escape.
  if (std::isinf(result))
    fail(
        "Gleitkomma\xFC"
        "berlauf");
  return result;
}

double divide(double x, double y) {
  const double q = x / y;
  // The sign follows x: 5/0 gives the positive replacement value, 0/0 the negative one.
  if (y == 0.0 || !std::isfinite(q)) return x > 0 ? kDivisionFailValue : -kDivisionFailValue;
  return q;
}

std::int64_t toInt64(double x) {
  const double t = std::trunc(x);
  // 2^63 itself does not fit, hence the strict upper bound. The negated test also catches NaN,
  // whose comparisons are all false.
  if (!(t >= -kTwoTo63 && t < kTwoTo63)) fail("Ung\xFCltige Gleitkommaoperation");
  return static_cast<std::int64_t>(t);
}

double intDiv(double x, double y) {
  const std::int64_t a = toInt64(x);
  const std::int64_t b = toInt64(y);
  if (b == 0) fail("Division durch Null");
  // The quotient would be 2^63, one more than the type holds.
  if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
    fail(
        "Integer-\xDC"
        "berlauf");
  return static_cast<double>(a / b);
}

double intMod(double x, double y) {
  const std::int64_t a = toInt64(x);
  const std::int64_t b = toInt64(y);
  if (b == 0) fail("Division durch Null");
  // The remainder is 0 anyway, and the smallest integer % -1 is undefined in C++.
  if (b == -1) return 0.0;
  return static_cast<double>(a % b);
}

double intPower(double base, double exponent) {
  const double t = std::trunc(exponent);
  if (!(t > -kTwoTo31 - 1.0 && t < kTwoTo31))
    fail(
        "Integer-\xDC"
        "berlauf");
  return checked(powerBySquaring(base, static_cast<std::int64_t>(t)));
}

double generalPower(double base, double exponent) {
  if (exponent == 0.0) return 1.0;
  if (base == 0.0 && exponent > 0.0) return 0.0;
  // Whole exponents avoid the logarithm, so a negative base works here: (-2)^3 gives -8. With a
  // fractional exponent it raises in logarithm.
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0) {
    return checked(powerBySquaring(base, static_cast<std::int64_t>(exponent)));
  }
  return checked(std::exp(exponent * logarithm(base)));
}

double logarithm(double x) {
  if (x == 0.0) fail("Gleitkommadivision durch Null");
  if (x < 0.0 || std::isnan(x)) fail("Ung\xFCltige Gleitkommaoperation");
  return std::log(x);
}

double squareRoot(double x) {
  if (x < 0.0 || std::isnan(x)) fail("Ung\xFCltige Gleitkommaoperation");
  return std::sqrt(x);
}

double sine(double x) { return std::fabs(x) >= kTwoTo63 ? 0.0 : std::sin(x); }

double cosine(double x) { return std::fabs(x) >= kTwoTo63 ? 0.0 : std::cos(x); }

double phase(double x) {
  const double a = x / 0.6366197723675813431;
  // Removing the nearest whole number leaves -0.5 to 0.5 turns: x = 1 gives a = 1.5708, minus 2 is
  // -0.4292, and the result is about -2.697.
  return (a - roundHalfEven(a)) * 6.283185307179586477;
}

double roundHalfEven(double x) {
  const double r = std::round(x);  // halves away from zero
  // For a half, rounding x / 2 and doubling gives the even neighbour: 2.5 becomes 2 * round(1.25)
  // = 2, and 3.5 becomes 2 * round(1.75) = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}

// The upper 53 bits fit a double exactly, so the result is at least 0 and stays below 1.
double random01() { return static_cast<double>(generator()() >> 11) * 0x1.0p-53; }

void resetRandom() { generator().seed(kRandomSeed); }

}  // namespace viewer::formula
