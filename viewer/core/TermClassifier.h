#pragma once
// Divides formula texts into terms: the ordered checks of the formula
// language, from whole-text preparation to the classification of one term.
// Which operand a split accepts is remembered per (text, check), so that long
// operator chains classify in polynomial time.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace viewer {

struct TermClass {
  std::uint8_t kind = 0;
  int operands = 0;
  std::array<std::string_view, 3> operand;  // enclosing brackets removed
  double number = 0.0;                      // value of a number leaf
  std::string name;                         // leaf name or function name
};

class TermClassifier {
 public:
  struct Context {
    std::function<bool(std::string_view)> isVariable;
    // May resolve the name through the runtime-variable hook.
    std::function<bool(std::string_view)> isRuntimeVariable;
    std::function<bool(std::string_view, int)> hasFunction;
    bool relational = false;
    bool pascalNumbers = true;
  };

  explicit TermClassifier(Context context);

  // Upper case, trimmed, blanks and bracket count checked, whole-text
  // brackets removed. Raises the preparation errors. The classifier keeps the
  // text; every term and operand it hands out is a view into it.
  std::string_view prepare(std::string_view text);
  // Raises ESyntaxError when no check accepts the term (a view from prepare
  // or from an earlier classification).
  TermClass classify(std::string_view term);

  static bool parseNumber(std::string_view text, bool pascal, double& value);
  static bool isIdentifier(std::string_view name);

 private:
  enum Check : int {
    kVar,
    kRtVar,
    kNumber,
    kNeg,
    kGt,
    kGe,
    kLt,
    kLe,
    kEq,
    kNe,
    kAnd,
    kOr,
    kNot,
    kAdd,
    kSub,
    kMul,
    kDiv,
    kMod,
    kSlash,
    kPow,
    kCall1,
    kCall2,
    kCall3,
    kBracket,
    kCheckCount
  };
  using CheckSet = std::uint32_t;

  // Operand texts a check leaves behind while it tries; they make up the
  // syntax error message.
  struct Trace {
    int owner = -1;
    std::array<std::string_view, 3> text;
    std::array<bool, 3> set{};
    void store(int check, int slot, std::string_view s);
  };
  struct Parts {
    std::array<std::string_view, 3> part;
  };

  bool run(std::string_view text, Check check, Trace* trace, Parts* parts);
  bool accepts(std::string_view text, CheckSet set);
  bool memoCheck(std::string_view text, Check check);
  bool split(std::string_view text, Check op, Trace* trace, Parts* parts);
  bool call(std::string_view text, int argc, Check check, Trace* trace, Parts* parts);
  bool twoArgs(std::string_view args, int first, Check check, Trace* trace, Parts* parts);
  bool valid(std::string_view text);
  bool isBracket(std::string_view text);
  std::string_view stripBrackets(std::string_view text);
  std::uint64_t key(std::string_view text) const;
  static std::string_view operatorText(Check op);
  static bool isOccurrence(std::string_view text, std::size_t pos, Check op);
  static CheckSet leftSet(Check op);
  static CheckSet rightSet(Check op);
  static std::uint8_t kindOf(Check check);
  TermClass result(Check check, const Parts& parts, std::string_view text);

  Context context_;
  struct Memo {
    CheckSet known = 0;
    CheckSet accepted = 0;
  };
  void findOccurrences();
  bool balanced(std::string_view text) const;

  std::string root_;
  // Per operator check, the places in root_ where an occurrence starts.
  std::array<std::vector<std::uint32_t>, kCheckCount> occurrences_;
  // Bracket count of root_ before each place, so any part's balance is one subtraction.
  std::vector<int> depth_before_;
  std::unordered_map<std::uint64_t, Memo> memo_;
  int depth_ = 0;
};

}  // namespace viewer
