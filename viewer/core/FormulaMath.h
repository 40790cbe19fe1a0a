#pragma once
// Arithmetic of the formula language. Failures that the language reports
// (logarithm of 0, DIV by 0, overflow, ...) raise EvaluationError; only "/"
// has fixed replacement values.

#include <cstdint>

namespace viewer::formula {

double divide(double x, double y);                  // "/" with its replacement values
std::int64_t toInt64(double x);                     // truncated toward zero; raises when out of range
double intDiv(double x, double y);                  // "DIV"
double intMod(double x, double y);                  // "MOD"
double intPower(double base, double exponent);      // exponent truncated to 32 bits, by squaring
double generalPower(double base, double exponent);  // "^" and POWER
double logarithm(double x);                         // natural; raises for x <= 0
double squareRoot(double x);                        // raises for x < 0
double sine(double x);                              // 0 beyond the processor's reduction range
double cosine(double x);
double phase(double x);  // PH
double roundHalfEven(double x);
double random01();              // the program's one generator, fixed seed
void resetRandom();             // back to the start-up seed (tests)
double checked(double result);  // raises for infinite or NaN results

}  // namespace viewer::formula
