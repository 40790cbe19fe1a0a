#pragma once
// Formula compiler and evaluator: compiles a formula once into a flat list of
// operations over value cells and runs that list on every read of Value.
// Holds the variables, the runtime variables and the function tables; it has
// no functions of its own (TMethodParser adds them).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/EvalStep.h"
#include "viewer/core/ParserErrors.h"

namespace viewer {

class TCustomParser {
 public:
  using ParserErrorEvent = std::function<void(TCustomParser&, const EMathParserError&)>;
  using RuntimeVariableEvent = std::function<bool(const std::string&, double&)>;

  TCustomParser();
  virtual ~TCustomParser();
  TCustomParser(const TCustomParser&) = delete;
  TCustomParser& operator=(const TCustomParser&) = delete;

  // Compiles; a refused text leaves no operation list and raises (or goes to
  // the error handler when one is set).
  void SetExpression(const std::string& text);
  const std::string& Expression() const { return expression_; }
  // Runs the compiled list; 0 without one. Arithmetic failures raise
  // EvaluationError.
  double Value();
  bool CompileFailed() const { return compileFailed_; }

  bool PascalNumberformat() const { return pascalNumberformat_; }
  void SetPascalNumberformat(bool on) { pascalNumberformat_ = on; }
  bool RelationalExpressionEnabled() const { return relational_; }
  void SetRelationalExpressionEnabled(bool on) { relational_ = on; }
  void SetOnParserError(ParserErrorEvent handler) { onParserError_ = std::move(handler); }
  void SetOnRuntimeVariable(RuntimeVariableEvent hook) { onRuntimeVariable_ = std::move(hook); }

  // The returned cell stays valid until DropVariables; the compiled list
  // reads it at every evaluation.
  double* BindVariable(const std::string& name, double value);
  void DropVariables();
  void DropRuntimeVariables();
  virtual void ReleaseSteps();

  // The compiled operations in running order (deepest level first).
  const std::vector<EvalStep>& Steps() const { return steps_; }

 protected:
  // argc 1 to 3; an existing name raises EDuplicateFunction.
  void RegisterFunction(int argc, const std::string& name, FunctionRoutine routine);

 private:
  class Builder;
  void build();
  double* builtinCell(const std::string& name);
  const FunctionRoutine* findFunction(std::string_view name, int argc) const;
  bool resolveRuntimeVariable(std::string_view name);

  std::array<double, 8> builtin_{};  // A, B, C, D, E, X, Y, T
  std::string expression_;
  bool pascalNumberformat_ = true;
  bool relational_ = false;
  bool compileFailed_ = false;
  std::map<std::string, double*, std::less<>> variableTable_;
  std::vector<std::unique_ptr<double>> ownedVariables_;
  std::map<std::string, std::unique_ptr<double>, std::less<>> runtimeTable_;
  std::array<std::map<std::string, std::unique_ptr<FunctionRoutine>, std::less<>>, 3> functions_;
  ParserErrorEvent onParserError_;
  RuntimeVariableEvent onRuntimeVariable_;
  std::vector<EvalStep> steps_;
  std::vector<double> cells_;  // numbers and results of the compiled list
};

}  // namespace viewer
