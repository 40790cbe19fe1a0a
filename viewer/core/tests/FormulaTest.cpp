// The formula language and its evaluator: precedence, functions, truth
// values, every error class with its message, and the compiled list.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "viewer/core/FormulaMath.h"
#include "viewer/core/MethodParser.h"
#include "viewer/core/TermKind.h"

namespace viewer {
namespace {

// A curve-formula parser: relational expressions on, variable N, and a
// VALUE that returns channel * 1000 + index.
struct CurveParser {
  // The parser has to live as long as the cell behind n is used, because n points to storage that
  // BindVariable hands out.
  TMethodParser parser;
  double* n = nullptr;
  CurveParser() {
    // A step reaches its operands and its result through pointers, so the callback writes into
    // ResultCell instead of returning a value. VALUE(2,N) with N = 7 gives 2 * 1000 + 7 = 2007,
    // which shows both which channel and which index arrived.
    parser.AddObjectFunction("VALUE",
                             [](EvalStep& s) { *s.ResultCell = *s.Operand1 * 1000.0 + *s.Operand2; });
    // Without this switch a comparison is a syntax error, as the X>1 check further down shows, so
    // the truth-value cases depend on it.
    parser.SetRelationalExpressionEnabled(true);
    n = parser.BindVariable("N", 0.0);
  }
  // The text is compiled first and N is written afterwards, straight into the bound cell. Value()
  // then reads the new number without another compile. A refused text throws from SetExpression,
  // so N keeps its old value in that case.
  double eval(const std::string& formula, double nValue) {
    parser.SetExpression(formula);
    *n = nValue;
    return parser.Value();
  }
};

struct ValueCase {
  const char* formula;
  double n;
  double expected;
};

constexpr double kPi = std::numbers::pi;

TEST(FormulaTest, ComputesTheLanguagesValues) {
  // Some rows pin down less obvious rules. 7.9MOD2 is 1 because the operand is cut to 7 before the
  // remainder is taken. A division by zero with "/" gives plus or minus 1.7E308 instead of an
  // error, and 0/0 takes the negative one. ARG(-1,-1) is 5*pi/4, where the C library's atan2 would
  // give -3*pi/4.
  const ValueCase cases[] = {
      {" n+1 ", 2, 3},
      {"((N))", 4, 4},
      {"-(N)", 4, -4},
      {"10-N-2", 3, 5},  // subtractions group from the left
      {"10-N+2", 3, 9},
      {"(2^3)^2", 0, 64},
      {"-2^2", 0, -4},  // negation of the power
      {"-N-1", 3, -4},
      {"N*-1", 3, -3},  // a negative number is a right operand
      {"N--2", 3, 5},
      {"N*-PI", 1, -kPi},
      {"8/4*2", 0, 4},  // "*" binds less tightly than "/"
      {"8/4/2", 0, 1},
      {"7DIV2", 0, 3},
      {"-7MOD2", 0, -1},
      {"7.9MOD2", 0, 1},
      {"1/0", 0, 1.7E308},
      {"-1/0", 0, -1.7E308},
      {"0/0", 0, -1.7E308},
      {"N^4", 2, 16},
      {"2^5", 0, 32},
      {"2^-2", 0, 0.25},
      {"N^N", 3, 27},
      {"0^N", 0, 1},
      {"N>2", 3, 1},
      {"N>2", 2, 0},
      {"NOTN>2", 3, 0},
      {"NOT0", 0, 1},
      {"(N>2)AND(N<5)", 4, 1},
      {"N>2ANDN<5", 5, 0},
      {"(N>1)OR(N<0)", 0, 0},
      {"1<>2", 0, 1},
      {"2>=2", 0, 1},
      {"2<=1", 0, 0},
      {"2=2", 0, 1},
      {"IF(N>5,1,0)*VALUE(0,N)", 6, 6},
      {"VALUE(0,N)*IF(N>5,1,0)", 5, 0},
      {"VALUE(2,N)-VALUE(1,N)", 7, 1000},
      {"FLOOR(-1.5)", 0, -2},
      {"CEIL(-1.5)", 0, -1},
      {"TRUNC(-1.5)", 0, -1},
      {"HEAV(0)", 0, 1},
      {"ZERO(0)", 0, 0},
      {"SIGN(-3)", 0, -1},
      {"ARG(0,0)", 0, -kPi / 2},
      {"ARG(-1,-1)", 0, 5 * kPi / 4},
      {"RADIUS(3,4)", 0, 5},
      {"MAX(2,3)+MIN(2,3)", 0, 5},
      {"LOGN(2,8)", 0, 3},
      {"INTPOWER(2,10)", 0, 1024},
      {"SQR(3)+SQRT(16)", 0, 13},
      {"LOG10(1000)+LOG2(8)", 0, 6},
      {"PI*2", 0, 2 * kPi},
      {"-PI", 0, -kPi},
      {"1E3", 0, 1000},
      {"1e3", 0, 1000},
      {"SIN(9.3E18)+COS(-1E19)", 0, 0},  // beyond the processor's reduction
      {"0.5^N", 2147483647, 0},          // no loop of 2^31 multiplications
  };
  for (const auto& c : cases) {
    // A new parser for each row keeps a variable value or a compiled list from one formula out of
    // the next.
    CurveParser p;
    // The tolerance is absolute up to a magnitude of 1 and relative above it. For 1.7E308 it is
    // 1.7E296, where a fixed 1e-12 would demand an exact match.
    EXPECT_NEAR(p.eval(c.formula, c.n), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
        << c.formula;
  }
  CurveParser p;
  EXPECT_NEAR(p.eval("2^0.5", 0), std::sqrt(2.0), 1e-15);
}

struct ErrorCase {
  const char* formula;
  const char* message;
};

TEST(FormulaTest, RefusesTextsWithTheirMessages) {
  // The prefix ends in a carriage return, and the parts of the refused text follow it, separated
  // by further carriage returns. For N*-N the full message is the prefix, then N, a carriage
  // return and -N.
  const std::string syntax = "Fehler beim Auswerten des Ausdrucks:\r";
  const ErrorCase cases[] = {
      {"N + 1", "Der Ausdruck beinhaltet Leerzeichen"},
      {"(N+1", "Die Anordnung der Klammern ist fehlerhaft"},
      {")N+1(", "\r)N\r1("},
      {"--N", "\r-\rN"},
      {"2^3^2", "\r2^3\r2"},
      {"N*-N", "\rN\r-N"},
      {"ARG(1)", "ARG(1)"},
      {"1,5", "1,5"},
      {"N>2ANDN<5ANDN<>3", nullptr},
      {"1<N<3", nullptr},
      {"(N>1)AND(N>2)AND(N>3)", nullptr},
      {"N+-N", nullptr},
  };
  // The message field selects the check: null asks just for the type ESyntaxError, a leading D
  // marks a complete message, and anything else is the tail after the common prefix. A new tail
  // that begins with D would therefore be compared as a whole message.
  for (const auto& c : cases) {
    CurveParser p;
    try {
      p.parser.SetExpression(c.formula);
      ADD_FAILURE() << c.formula << " was accepted";
    } catch (const EMathParserError& e) {
      const std::string what = e.what();
      if (!c.message) {
        EXPECT_NE(dynamic_cast<const ESyntaxError*>(&e), nullptr) << c.formula;
      } else if (c.message[0] == 'D') {
        EXPECT_EQ(what, c.message) << c.formula;
      } else {
        EXPECT_NE(dynamic_cast<const ESyntaxError*>(&e), nullptr) << c.formula;
        // A leading carriage return in the table is skipped, since the prefix already ends with
        // one. Rows with and without it are compared in the same way.
        EXPECT_EQ(what, syntax + (c.message[0] == '\r' ? c.message + 1 : c.message)) << c.formula;
      }
    }
    // A refused text leaves the parser usable: the failure can be queried, and Value() returns 0
    // instead of throwing or evaluating an earlier formula.
    EXPECT_TRUE(p.parser.CompileFailed());
    EXPECT_EQ(p.parser.Value(), 0.0);
  }
}

// The opening text must bring its own bracket, because just the closing one is added here.
// nested("SIN(", 2, "N") gives SIN(SIN(N)).
std::string nested(const char* open, int count, const char* inner) {
  std::string s = inner;
  for (int i = 0; i < count; ++i) s = open + s + ")";
  return s;
}

// The result has terms - 1 additions, so sumOfN(3) is N+N+N. This difference of one matters at the
// nesting limit below.
std::string sumOfN(int terms) {
  std::string s = "N";
  for (int i = 1; i < terms; ++i) s += "+N";
  return s;
}

// A balanced tree of additions: 2^depth leaves, 2^(depth-1) additions on the deepest row.
std::string balancedSum(int depth) {
  // Depth 1 gives (N)+(N) and depth 2 gives ((N)+(N))+((N)+(N)). The tree gets wide quickly while
  // its nesting grows by one level per step.
  if (depth == 0) return "N";
  const std::string half = balancedSum(depth - 1);
  return "(" + half + ")+(" + half + ")";
}

TEST(FormulaTest, LimitsNestingAndWidth) {
  CurveParser p;
  EXPECT_NO_THROW(p.parser.SetExpression(nested("SIN(", 20, "N")));
  EXPECT_THROW(p.parser.SetExpression(nested("SIN(", 21, "N")), ETooManyNestings);
  EXPECT_NO_THROW(p.parser.SetExpression(nested("(", 30, "N")));  // brackets are no levels
  // Each addition in a plain chain costs one level: 21 terms make 20 levels and still pass, 22
  // terms make 21 and fail. This is the same limit as for nested SIN calls.
  EXPECT_EQ(p.eval(sumOfN(21), 2), 42);
  EXPECT_THROW(p.parser.SetExpression(sumOfN(22)), ETooManyNestings);
  // Depth 6 puts 32 additions on the deepest row and is accepted. Depth 7 puts 64 there and is
  // refused for its width, as its 7 levels are far below the nesting limit.
  EXPECT_EQ(p.eval(balancedSum(6), 1), 64);
  try {
    p.parser.SetExpression(balancedSum(7));
    ADD_FAILURE() << "51 additions on one row accepted";
  } catch (const EExpressionTooComplex& e) {
    // The literal is split after \xFC because the following c is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_STREQ(e.what(),
                 "Der Ausdruck enth\xE4lt zu viele Teilausdr\xFC"
                 "cke");
  }
  try {
    p.parser.SetExpression(sumOfN(22));
  } catch (const ETooManyNestings& e) {
    EXPECT_STREQ(e.what(), "Ausdruck enth\xE4lt zu viele Klammerebenen");
  }
}

TEST(FormulaTest, LongOperatorChainsClassifyQuickly) {
  std::string chain = "N";
  for (int i = 0; i < 200; ++i) chain += "-N";
  CurveParser p;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(p.parser.SetExpression(chain), ETooManyNestings);
  // The trailing minus makes the text wrong as well as too deep, and the syntax error has to win.
  // The grammar must therefore be checked to the end before the depth limit is reported.
  EXPECT_THROW(p.parser.SetExpression(chain + "-"), ESyntaxError);
  EXPECT_THROW(p.parser.SetExpression(nested("(", 2000, "N")), ETooManyNestings);
  // Classifying by trying every split anew would take about 2^200 steps here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// These texts compile, and the failure comes when they are evaluated. Whole-number division by
// zero throws here, unlike "/", which gives 1.7E308. In 7MOD(N-N) the divisor becomes 0 at
// evaluation, whatever N holds.
TEST(FormulaTest, EvaluationFailuresReachTheCaller) {
  for (const char* formula : {"LN(0)", "SQRT(-1)", "7DIV0", "7MOD(N-N)", "EXP(1000)", "(-2)^0.5", "COTAN(0)",
                              "1E300*1E300", "0^(-1)"}) {
    CurveParser p;
    ASSERT_NO_THROW(p.parser.SetExpression(formula)) << formula;
    EXPECT_THROW(p.parser.Value(), EvaluationError) << formula;
  }
}

TEST(FormulaTest, CompiledListFollowsTheTermRows) {
  CurveParser p;
  p.parser.SetExpression("N");
  ASSERT_EQ(p.parser.Steps().size(), 1u);
  EXPECT_EQ(p.parser.Steps()[0].Kind, kKindVariable);
  // A formula that is just a variable uses the bound cell itself as its result. A later write to
  // the cell shows in Value() without a compile.
  EXPECT_EQ(p.parser.Steps()[0].ResultCell, p.n);
  *p.n = 9;
  EXPECT_EQ(p.parser.Value(), 9);

  // Recompiles the shared parser and returns the step kinds in execution order, so a comparison
  // covers order as well as choice of operation.
  auto kinds = [&](const char* formula) {
    p.parser.SetExpression(formula);
    std::vector<int> k;
    for (const auto& s : p.parser.Steps()) k.push_back(s.Kind);
    return k;
  };
  EXPECT_EQ(kinds("N*2+1"), (std::vector<int>{kKindMul, kKindAdd}));
  EXPECT_EQ(kinds("VALUE(0,N)-VALUE(1,N)"), (std::vector<int>{kKindCall2, kKindCall2, kKindSub}));
  // Additions group from the right, so the text is N^2+(N^3+(N^7+N^0.5)). Steps run from the
  // deepest row upwards and from left to right within a row: both powers of the innermost sum,
  // then the cube and that sum, then the square and the next sum, then the outermost sum. The
  // exponents 2, 3, 7 and 0.5 select four different kinds.
  EXPECT_EQ(kinds("N^2+N^3+N^7+N^0.5"), (std::vector<int>{kKindIntPower, kKindPower, kKindCube, kKindAdd,
                                                          kKindSquare, kKindAdd, kKindAdd}));
  *p.n = 3;
  EXPECT_EQ(p.eval("N*2+1", 3), 7);
}

TEST(FormulaTest, ExpressionLifecycle) {
  CurveParser p;
  // An empty text is a valid expression with the value 0, not a syntax error.
  EXPECT_EQ(p.eval("", 5), 0.0);
  EXPECT_THROW(p.parser.SetExpression("N+"), ESyntaxError);
  EXPECT_TRUE(p.parser.CompileFailed());
  // The refused text stays readable through Expression(), and the next valid text clears the
  // failure flag.
  EXPECT_EQ(p.parser.Expression(), "N+");
  EXPECT_EQ(p.eval("N+1", 5), 6);
  EXPECT_FALSE(p.parser.CompileFailed());

  // With a handler the error goes there instead of the caller.
  std::string seen;
  // The handler copies the message into a string, since the error object is just lent for the
  // call.
  p.parser.SetOnParserError([&](TCustomParser&, const EMathParserError& e) { seen = e.what(); });
  EXPECT_NO_THROW(p.parser.SetExpression("(N"));
  EXPECT_EQ(seen, "Die Anordnung der Klammern ist fehlerhaft");
  EXPECT_EQ(p.parser.Value(), 0.0);
}

TEST(FormulaTest, VariablesFunctionsAndRuntimeNames) {
  TMethodParser parser;
  double* x = parser.BindVariable("x", 5);
  // Names ignore case, and binding a known name again returns the same cell with the new value.
  // Pointers handed out earlier stay usable.
  EXPECT_EQ(parser.BindVariable("X", 6), x);  // the built-in X cell
  EXPECT_EQ(*x, 6);
  try {
    parser.BindVariable("2X", 1);
    ADD_FAILURE();
  } catch (const EBadName& e) {
    EXPECT_STREQ(e.what(), "2X");
  }
  parser.AddObjectFunction("VALUE", [](EvalStep& s) { *s.ResultCell = 0; });
  EXPECT_THROW(parser.AddObjectFunction("value", [](EvalStep&) {}), EDuplicateFunction);
  EXPECT_THROW(parser.AddObjectFunction("1F", [](EvalStep&) {}), EBadName);

  // The return value says whether the name is known; the number written to v counts only then. K
  // gives 7 and X still holds 6 from the second binding, hence 42.
  parser.SetOnRuntimeVariable([](const std::string& name, double& v) {
    v = 7;
    return name == "K";
  });
  parser.SetExpression("K*X");
  EXPECT_EQ(parser.Value(), 42);
  // Relational expressions are off by default.
  EXPECT_THROW(parser.SetExpression("X>1"), ESyntaxError);
  // After the drop even X has no meaning, and the runtime handler accepts no name but K.
  parser.DropVariables();
  EXPECT_THROW(parser.SetExpression("X"), ESyntaxError);
}

TEST(FormulaTest, RandomFunctionsAreRepeatableFromStart) {
  CurveParser p;
  formula::resetRandom();
  const double first = p.eval("RANDOM(0)", 0);
  const double rnd = p.eval("RND(10)", 0);
  // Starting the sequence again must bring back the first number, although the argument is now 3
  // instead of 0: RANDOM ignores its argument, while RND scales by it.
  formula::resetRandom();
  EXPECT_EQ(p.eval("RANDOM(N)", 3), first);
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
  EXPECT_GE(rnd, 0.0);
  EXPECT_LT(rnd, 10.0);
}

}  // namespace
}  // namespace viewer
