#pragma once
// Errors of the formula compiler. Messages are the viewer's German texts,
// Windows-1252 encoded like every text of the logic libraries.

#include <stdexcept>
#include <string>

namespace viewer {

class EMathParserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ESyntaxError : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};

class EExpressionHasBlanks : public EMathParserError {
 public:
  EExpressionHasBlanks() : EMathParserError("Der Ausdruck beinhaltet Leerzeichen") {}
};

class EMissMatchingBracket : public EMathParserError {
 public:
  EMissMatchingBracket() : EMathParserError("Die Anordnung der Klammern ist fehlerhaft") {}
};

class ETooManyNestings : public EMathParserError {
 public:
  ETooManyNestings() : EMathParserError("Ausdruck enth\xE4lt zu viele Klammerebenen") {}
};

class EExpressionTooComplex : public EMathParserError {
 public:
  EExpressionTooComplex()
      : EMathParserError(
            "Der Ausdruck enth\xE4lt zu viele Teilausdr\xFC"
            "cke") {}
};

class EParserInternalError : public EMathParserError {
 public:
  EParserInternalError() : EMathParserError("TParser interner Fehler") {}
};

class EBadName : public EMathParserError {
 public:
  using EMathParserError::EMathParserError;
};

// A function name registered twice on one parser.
class EDuplicateFunction : public EMathParserError {
 public:
  explicit EDuplicateFunction(const std::string& name)
      : EMathParserError("Die Funktion ist bereits vorhanden: " + name) {}
};

// An arithmetic failure while a compiled formula runs (logarithm of 0, root
// of a negative number, DIV by 0, overflow, a formula that reads itself).
class EvaluationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace viewer
