/*
 * Compiles a formula text into steps that point straight at value cells, then runs them in order.
 * SetExpression drops the old steps, build lets the classifier split the text, and Builder
 * arranges the operations by depth and links them to their cells. Value only walks the finished
 * steps. Steps hold raw pointers into the variable cells, the runtime variable cells and the
 * list's own cells, so the steps must be released before any of these cells go away.
 */
#include "viewer/core/CustomParser.h"

#include <algorithm>

#include "viewer/core/FormulaMath.h"
#include "viewer/core/TermClassifier.h"
#include "viewer/core/TermKind.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

constexpr const char kBuiltinNames[] = "ABCDEXYT";

void opNegate(EvalStep& s) { *s.ResultCell = -*s.Operand1; }
void opAdd(EvalStep& s) { *s.ResultCell = *s.Operand1 + *s.Operand2; }
void opSub(EvalStep& s) { *s.ResultCell = *s.Operand1 - *s.Operand2; }
void opMul(EvalStep& s) { *s.ResultCell = *s.Operand1 * *s.Operand2; }
void opSlash(EvalStep& s) { *s.ResultCell = formula::divide(*s.Operand1, *s.Operand2); }
void opMod(EvalStep& s) { *s.ResultCell = formula::intMod(*s.Operand1, *s.Operand2); }
void opDiv(EvalStep& s) { *s.ResultCell = formula::intDiv(*s.Operand1, *s.Operand2); }
void opIntPower(EvalStep& s) { *s.ResultCell = formula::intPower(*s.Operand1, *s.Operand2); }
void opPower(EvalStep& s) { *s.ResultCell = formula::generalPower(*s.Operand1, *s.Operand2); }
void opSquare(EvalStep& s) {
  const double x = *s.Operand1;
  *s.ResultCell = x * x;
}
void opCube(EvalStep& s) {
  const double x = *s.Operand1;
  *s.ResultCell = x * (x * x);
}
void opFourth(EvalStep& s) {
  const double x = *s.Operand1;
  *s.ResultCell = (x * x) * (x * x);
}
// Comparisons and logic yield 1.0 or 0.0, and any operand other than zero counts as true. Equality
// is exact, without a tolerance.
void opGt(EvalStep& s) { *s.ResultCell = *s.Operand1 > *s.Operand2 ? 1.0 : 0.0; }
void opGe(EvalStep& s) { *s.ResultCell = *s.Operand1 >= *s.Operand2 ? 1.0 : 0.0; }
void opLt(EvalStep& s) { *s.ResultCell = *s.Operand1 < *s.Operand2 ? 1.0 : 0.0; }
void opLe(EvalStep& s) { *s.ResultCell = *s.Operand1 <= *s.Operand2 ? 1.0 : 0.0; }
void opEq(EvalStep& s) { *s.ResultCell = *s.Operand1 == *s.Operand2 ? 1.0 : 0.0; }
void opNe(EvalStep& s) { *s.ResultCell = *s.Operand1 != *s.Operand2 ? 1.0 : 0.0; }
void opAnd(EvalStep& s) { *s.ResultCell = (*s.Operand1 != 0.0 && *s.Operand2 != 0.0) ? 1.0 : 0.0; }
void opOr(EvalStep& s) { *s.ResultCell = (*s.Operand1 != 0.0 || *s.Operand2 != 0.0) ? 1.0 : 0.0; }
void opNot(EvalStep& s) { *s.ResultCell = *s.Operand1 == 0.0 ? 1.0 : 0.0; }

StepRoutine routineOf(std::uint8_t kind) {
  switch (kind) {
    case kKindNegation:
      return opNegate;
    case kKindAdd:
      return opAdd;
    case kKindSub:
      return opSub;
    case kKindMul:
      return opMul;
    case kKindSlash:
      return opSlash;
    case kKindMod:
      return opMod;
    case kKindDiv:
      return opDiv;
    case kKindIntPower:
      return opIntPower;
    case kKindPower:
      return opPower;
    case kKindSquare:
      return opSquare;
    case kKindCube:
      return opCube;
    case kKindFourth:
      return opFourth;
    case kKindGt:
      return opGt;
    case kKindGe:
      return opGe;
    case kKindLt:
      return opLt;
    case kKindLe:
      return opLe;
    case kKindEq:
      return opEq;
    case kKindNe:
      return opNe;
    case kKindAnd:
      return opAnd;
    case kKindOr:
      return opOr;
    case kKindNot:
      return opNot;
    // A kind without an operator routine yields null, and Value passes over a step that has
    // neither routine nor function.
    default:
      return nullptr;
  }
}

// A cell while compiling: a variable's own cell or an index into the list's cells.
struct CellRef {
  double* external = nullptr;
  // An index rather than an address, because the cell vector may move its contents while it still
  // grows; link turns it into a pointer once all cells exist.
  int local = -1;
};

// A step whose operands are filled in one by one as its subterms are compiled, which happens after
// the step itself was placed in its row.
struct PendingStep {
  std::array<CellRef, 3> operand;
  CellRef result;
  std::uint8_t kind = 0;
  const FunctionRoutine* function = nullptr;
};

}  // namespace

// Walks the term tree depth first and places each operation in the row of
// its operands' level, so that running the rows deepest first computes every
// operand before it is used.
class TCustomParser::Builder {
 public:
  Builder(TCustomParser& parser, TermClassifier& classifier)
      : parser_(parser), classifier_(classifier), rows_(kMaxNestingLevel + 1) {}

  void run(std::string_view root) {
    // Row 0 holds one placeholder, whose first operand receives the cell of the whole formula. It
    // is never run as an operation.
    rows_[0].emplace_back();
    compile(root, 0, 1, 0);
    link();
  }

 private:
  // Compiles text and stores the cell of its value in operand slot of the step at level and column
  // (counted from 1). A leaf only supplies its cell; an operation adds a step one level deeper and
  // then compiles its own operands against that step. With A+B*2 split at the plus, the addition
  // lands in row 1 and the multiplication in row 2.
  void compile(std::string_view text, int level, int column, int slot) {
    const TermClass tc = classifier_.classify(text);
    CellRef& target = rows_[level][column - 1].operand[slot];
    if (tc.operands == 0) {
      target = leafCell(tc);
      return;
    }
    const int child = level + 1;
    // Must come before the row is accessed, since there are rows only up to kMaxNestingLevel. It
    // also bounds the recursion.
    if (child > kMaxNestingLevel) throw ETooManyNestings();
    const int childColumn = static_cast<int>(rows_[child].size()) + 1;
    if (childColumn > kMaxColumnsPerLevel) throw EExpressionTooComplex();
    deepest_ = std::max(deepest_, child);
    PendingStep step;
    step.kind = tc.kind;
    if (tc.kind >= kKindCall1 && tc.kind <= kKindCall3) {
      // The call kinds follow one another by argument count, so kKindCall1 + 1 means two
      // arguments.
      step.function = parser_.findFunction(tc.name, tc.kind - kKindCall1 + 1);
    }
    // The result cell is reserved before the operands are compiled, so the parent can refer to it
    // at once; its value is written only when the step runs.
    step.result = newCell(0.0);
    rows_[level][column - 1].operand[slot] = step.result;
    rows_[child].push_back(step);
    for (int i = 0; i < tc.operands; ++i) compile(tc.operand[i], child, childColumn, i);
  }

  CellRef leafCell(const TermClass& tc) {
    if (tc.kind == kKindNumber) return newCell(tc.number);
    // The step gets the address of the variable's own cell, not a copy of its value, so later
    // changes of the cell reach the compiled list.
    if (tc.kind == kKindRuntimeVariable)
      return CellRef{parser_.runtimeTable_.find(tc.name)->second.get(), -1};
    return CellRef{parser_.variableTable_.find(tc.name)->second, -1};
  }

  CellRef newCell(double value) {
    cells_.push_back(value);
    return CellRef{nullptr, static_cast<int>(cells_.size()) - 1};
  }

  void link() {
    // The cells move to the parser before any address is taken. Adding a cell after this point
    // could reallocate the vector and leave the steps with dangling pointers.
    parser_.cells_ = std::move(cells_);
    auto resolve = [this](const CellRef& r) -> double* {
      if (r.external) return r.external;
      return r.local >= 0 ? &parser_.cells_[static_cast<std::size_t>(r.local)] : nullptr;
    };
    std::vector<EvalStep> steps;
    // A formula that is just a number or a variable has no operation. It gets one step without a
    // routine whose result cell is the leaf itself, so that Value can still read its result from
    // the last step.
    if (deepest_ == 0) {
      EvalStep root;
      root.Operand1 = resolve(rows_[0][0].operand[0]);
      root.ResultCell = root.Operand1;
      steps.push_back(root);
    }
    // Row 1 contains only the operation of the whole formula, so running it last makes the last
    // step's result the formula's value.
    for (int row = deepest_; row >= 1; --row) {
      for (const PendingStep& p : rows_[row]) {
        EvalStep s;
        s.Operand1 = resolve(p.operand[0]);
        s.Operand2 = resolve(p.operand[1]);
        s.Operand3 = resolve(p.operand[2]);
        s.ResultCell = resolve(p.result);
        s.Kind = p.kind;
        s.Function = p.function;
        s.Routine = p.function ? nullptr : routineOf(p.kind);
        steps.push_back(s);
      }
    }
    parser_.steps_ = std::move(steps);
  }

  TCustomParser& parser_;
  TermClassifier& classifier_;
  std::vector<std::vector<PendingStep>> rows_;
  std::vector<double> cells_;
  int deepest_ = 0;
};

TCustomParser::TCustomParser() = default;

TCustomParser::~TCustomParser() = default;

void TCustomParser::SetExpression(const std::string& text) {
  // The old steps go first, so after a failed compile Value returns 0 instead of the previous
  // formula's result.
  ReleaseSteps();
  expression_ = text;
  compileFailed_ = false;
  // An empty text is no error: CompileFailed stays false and Value returns 0.
  if (text.empty()) return;
  DropRuntimeVariables();
  try {
    build();
  } catch (const EMathParserError& e) {
    // The state is settled before the error is passed on, so a handler already sees CompileFailed
    // as true and no steps. Without a handler the same exception goes to the caller.
    ReleaseSteps();
    compileFailed_ = true;
    if (!onParserError_) throw;
    onParserError_(*this, e);
  }
}

// The classifier asks this parser about names through the callbacks. Both number and relational
// settings are read here, so changing them affects only the next SetExpression.
void TCustomParser::build() {
  TermClassifier::Context context;
  context.isVariable = [this](std::string_view n) { return variableTable_.find(n) != variableTable_.end(); };
  context.isRuntimeVariable = [this](std::string_view n) { return resolveRuntimeVariable(n); };
  context.hasFunction = [this](std::string_view n, int argc) { return findFunction(n, argc) != nullptr; };
  context.relational = relational_;
  context.pascalNumbers = pascalNumberformat_;
  TermClassifier classifier(std::move(context));
  const std::string_view root = classifier.prepare(expression_);
  Builder(*this, classifier).run(root);
}

// Asks the hook at most once per accepted name and compile, and keeps the value in a cell.
// SetExpression clears these cells for a non-empty text, so each such compile asks anew, while
// running the list does not.
bool TCustomParser::resolveRuntimeVariable(std::string_view name) {
  if (runtimeTable_.find(name) != runtimeTable_.end()) return true;
  if (!onRuntimeVariable_) return false;
  double value = 0.0;
  const std::string text(name);
  if (!onRuntimeVariable_(text, value)) return false;
  runtimeTable_[text] = std::make_unique<double>(value);
  return true;
}

double TCustomParser::Value() {
  if (steps_.empty()) return 0.0;
  for (EvalStep& s : steps_) {
    if (s.Function) {
      (*s.Function)(s);
    } else if (s.Routine) {
      s.Routine(s);
    } else {
      continue;
    }
    // Checked after every step, not just at the end: a later comparison would turn a bad
    // intermediate result into an ordinary 1 or 0.
    formula::checked(*s.ResultCell);
  }
  return *steps_.back().ResultCell;
}

double* TCustomParser::builtinCell(const std::string& name) {
  if (name.size() != 1) return nullptr;
  // The position in kBuiltinNames is the index of the cell: X is at 5. Only capitals match, so
  // callers convert the name first.
  const char* p = std::char_traits<char>::find(kBuiltinNames, 8, name[0]);
  return p ? &builtin_[static_cast<std::size_t>(p - kBuiltinNames)] : nullptr;
}

double* TCustomParser::BindVariable(const std::string& name, double value) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // A known name keeps its cell and only gets the new value, which a compiled list picks up at the
  // next Value without compiling again.
  if (auto it = variableTable_.find(upper); it != variableTable_.end()) {
    *it->second = value;
    return it->second;
  }
  double* cell = builtinCell(upper);
  if (!cell) {
    if (!TermClassifier::isIdentifier(upper)) throw EBadName(upper);
    // Each cell is allocated separately, so its address holds when the vector grows.
    ownedVariables_.push_back(std::make_unique<double>());
    cell = ownedVariables_.back().get();
  }
  *cell = value;
  variableTable_[upper] = cell;
  return cell;
}

void TCustomParser::DropVariables() {
  // The steps point into the cells freed below, so they must go first.
  ReleaseSteps();
  variableTable_.clear();
  ownedVariables_.clear();
  DropRuntimeVariables();
  SetExpression("");
}

void TCustomParser::DropRuntimeVariables() {
  // Compiled steps may point at runtime cells; after this call Value returns 0 until a formula is
  // set again.
  ReleaseSteps();
  runtimeTable_.clear();
}

void TCustomParser::ReleaseSteps() {
  steps_.clear();
  cells_.clear();
}

void TCustomParser::RegisterFunction(int argc, const std::string& name, FunctionRoutine routine) {
  // The tables are separate per argument count, so one name may exist with one and with two
  // arguments. An argc outside 1 to 3 makes at() throw std::out_of_range.
  auto& table = functions_.at(static_cast<std::size_t>(argc - 1));
  if (table.count(name)) throw EDuplicateFunction(name);
  table[name] = std::make_unique<FunctionRoutine>(std::move(routine));
}

const FunctionRoutine* TCustomParser::findFunction(std::string_view name, int argc) const {
  if (argc < 1 || argc > 3) return nullptr;
  const auto& table = functions_[static_cast<std::size_t>(argc - 1)];
  const auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

}  // namespace viewer
