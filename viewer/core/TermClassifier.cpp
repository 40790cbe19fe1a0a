/*
 * Finds out what the outermost operation of a formula is and cuts the text into the operands to
 * classify next. prepare must run first: it stores the cleaned formula in root_ and records
 * bracket depths and operator places. Texts examined afterwards must be views into root_, because
 * depths, places and memo keys are offsets from its start; the next prepare makes them invalid.
 * classify tries the checks in a fixed order and takes the first that accepts. A check accepts
 * only if its parts pass checks of their own, and those nested verdicts are remembered per part.
 */
#include "viewer/core/TermClassifier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "viewer/core/ParserErrors.h"
#include "viewer/core/TermKind.h"
#include "viewer/core/ViewerConstants.h"

namespace viewer {
namespace {

constexpr const char* kSyntaxErrorText = "Fehler beim Auswerten des Ausdrucks:";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Compares the totals only, not the order: ")(" also counts to 0.
bool balancedText(std::string_view s) {
  int count = 0;
  for (char c : s) {
    if (c == '(') ++count;
    if (c == ')') --count;
  }
  return count == 0;
}

// Digits, optionally "." and digits, optionally "E", a sign and digits.
bool isPascalNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Moves i past a run of digits and tells whether there was one. This is what refuses "1." and
  // "1E", while "1.5E-3" passes.
  auto digits = [&] {
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == s.size();
}

// Builds a set of checks with bit c standing for check c, so the check values must stay below 32.
template <typename... C>
constexpr std::uint32_t bits(C... c) {
  return ((std::uint32_t{1} << c) | ...);
}

}  // namespace

void TermClassifier::Trace::store(int check, int slot, std::string_view s) {
  // The first part stored by another check discards the old ones. After a failed classify the
  // trace thus holds the last attempt of the last check that got as far as cutting the text.
  if (owner != check) {
    owner = check;
    set = {};
  }
  text[slot] = s;
  set[slot] = true;
}

TermClassifier::TermClassifier(Context context) : context_(std::move(context)) {}

bool TermClassifier::parseNumber(std::string_view text, bool pascal, double& value) {
  // Matched in upper case only, which is how prepare leaves the formula.
  if (text == "PI" || text == "-PI") {
    value = text[0] == '-' ? -std::numbers::pi : std::numbers::pi;
    return true;
  }
  if (pascal && !isPascalNumber(text)) return false;
  std::string_view s = text;
  // from_chars does not take a leading plus, so one is removed here; a second one is refused.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be used up. The finite test refuses "INF" and "NAN", which from_chars
  // would read as numbers. On failure value stays as it was.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TermClassifier::isIdentifier(std::string_view name) {
  if (name.empty() || !isLetter(name[0])) return false;
  for (char c : name) {
    if (!isLetter(c) && !isDigit(c)) return false;
  }
  return true;
}

std::string_view TermClassifier::prepare(std::string_view text) {
  // Working on a copy allows text to be a view into the old root_, which is replaced below.
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const auto first = s.find_first_not_of(' ');
  root_ = first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
  // The keys are offsets into the previous formula and would give wrong verdicts for the new one.
  memo_.clear();
  if (root_.find(' ') != std::string::npos) throw EExpressionHasBlanks();
  if (!balancedText(root_)) throw EMissMatchingBracket();
  // Must come before stripBrackets, whose validity checks already use the depths and operator
  // places.
  findOccurrences();
  return stripBrackets(root_);
}

// A candidate never lies at either end of the text it splits, so its
// neighbours are the same in every part of the formula that holds it; the
// occurrences can be found once for the whole text.
void TermClassifier::findOccurrences() {
  // Entry i is the number of open brackets before character i: "A*(B)" gives 0 0 0 1 1 0. The
  // extra entry serves texts that reach the end of the formula.
  depth_before_.assign(root_.size() + 1, 0);
  for (std::size_t i = 0; i < root_.size(); ++i) {
    depth_before_[i + 1] = depth_before_[i] + (root_[i] == '(') - (root_[i] == ')');
  }
  for (auto& list : occurrences_) list.clear();
  // Relies on the operators lying together in the enum from kGt to kPow. NOT is skipped because it
  // has no left side and is not handled by split.
  for (int c = kGt; c <= kPow; ++c) {
    const Check op = static_cast<Check>(c);
    if (op == kNot) continue;
    const std::string_view sign = operatorText(op);
    // Searching from left to right keeps the lists ascending, as the binary search in split needs.
    // Words are found inside names too, such as "OR" in "FORM"; split accepts such a place only if
    // both sides pass their checks.
    for (std::size_t pos = root_.find(sign); pos != std::string::npos; pos = root_.find(sign, pos + 1)) {
      if (sign.size() == 1 && !isOccurrence(root_, pos, op)) continue;
      occurrences_[op].push_back(static_cast<std::uint32_t>(pos));
    }
  }
}

// Takes off complete outer pairs: "((A+B))" becomes "A+B", while "(A)+(B)" stays, because "A)+(B"
// is not valid by itself.
std::string_view TermClassifier::stripBrackets(std::string_view text) {
  while (isBracket(text)) text = text.substr(1, text.size() - 2);
  return text;
}

bool TermClassifier::balanced(std::string_view text) const {
  const auto start = static_cast<std::size_t>(text.data() - root_.data());
  // Equal depth at both ends means as many brackets open as close, found without scanning the
  // text.
  return depth_before_[start + text.size()] == depth_before_[start];
}

// Every text the checks look at is a part of the prepared formula, so its
// place and length name it.
std::uint64_t TermClassifier::key(std::string_view text) const {
  const auto offset = static_cast<std::uint64_t>(text.data() - root_.data());
  // Offset in the upper half, length in the lower. The same characters at two places get two keys.
  return (offset << 32) | static_cast<std::uint64_t>(text.size());
}

bool TermClassifier::isBracket(std::string_view text) {
  return text.size() >= 2 && text.front() == '(' && text.back() == ')' &&
         valid(text.substr(1, text.size() - 2));
}

// Expects a term without outer brackets, as prepare and the operands deliver it, since kOrder has
// no check for them. An empty term fails all checks and ends in the syntax error.
TermClass TermClassifier::classify(std::string_view term) {
  // The order settles which operator is outermost: "A+B*C" is split at "+" because kAdd comes
  // before kMul. Comparisons may come before AND because their sides cannot be comparisons: in
  // "A<BANDC>D" both fail and AND gets the split.
  static constexpr Check kOrder[] = {kVar, kRtVar, kNumber, kNeg, kGt,    kGe,    kLt,   kLe,
                                     kEq,  kNe,    kAnd,    kOr,  kNot,   kAdd,   kSub,  kMul,
                                     kDiv, kMod,   kSlash,  kPow, kCall1, kCall2, kCall3};
  Trace trace;
  for (Check check : kOrder) {
    Parts parts;
    // Trace and parts are passed at this level only; nested checks get null, so the error message
    // shows pieces of this term and not of its parts.
    if (run(term, check, &trace, &parts)) return result(check, parts, term);
  }
  std::string message = std::string(kSyntaxErrorText) + '\r';
  // The two sides of the last attempt go on separate lines, a blank standing for an unset one. If
  // no check cut the term, it is shown whole.
  if (trace.set[0] || trace.set[1]) {
    message += std::string(trace.set[0] ? trace.text[0] : " ") + '\r';
    message += std::string(trace.set[1] ? trace.text[1] : " ");
  } else {
    message += std::string(term);
  }
  throw ESyntaxError(message);
}

TermClass TermClassifier::result(Check check, const Parts& parts, std::string_view text) {
  TermClass tc;
  tc.kind = kindOf(check);
  if (check == kVar || check == kRtVar) {
    tc.name.assign(text);
    return tc;
  }
  if (check == kNumber) {
    parseNumber(text, context_.pascalNumbers, tc.number);
    return tc;
  }
  if (check == kCall1 || check == kCall2 || check == kCall3) tc.name.assign(text.substr(0, text.find('(')));
  if (check == kPow) {
    // A number written as exponent picks a fixed power; anything else is general.
    double e = 0.0;
    // The exponent is tested before its brackets are stripped, so "X^2" is a square but "X^(2)"
    // stays a general power, as does "X^2.5". "X^-1" becomes an integer power.
    if (parseNumber(parts.part[1], context_.pascalNumbers, e) && e == std::trunc(e)) {
      tc.kind = e == 2.0 ? kKindSquare : e == 3.0 ? kKindCube : e == 4.0 ? kKindFourth : kKindIntPower;
    }
  }
  // Read after the power kinds are settled, because the count depends on the final kind.
  tc.operands = operandCount(tc.kind);
  for (int i = 0; i < tc.operands; ++i) tc.operand[i] = stripBrackets(parts.part[i]);
  return tc;
}

std::uint8_t TermClassifier::kindOf(Check check) {
  // Indexed by the check's value, so the entries must keep the order of the enum.
  static constexpr std::uint8_t kKinds[kCheckCount] = {kKindVariable, kKindRuntimeVariable,
                                                       kKindNumber,   kKindNegation,
                                                       kKindGt,       kKindGe,
                                                       kKindLt,       kKindLe,
                                                       kKindEq,       kKindNe,
                                                       kKindAnd,      kKindOr,
                                                       kKindNot,      kKindAdd,
                                                       kKindSub,      kKindMul,
                                                       kKindDiv,      kKindMod,
                                                       kKindSlash,    kKindPower,
                                                       kKindCall1,    kKindCall2,
                                                       kKindCall3,    kKindVariable};
  return kKinds[check];
}

bool TermClassifier::run(std::string_view text, Check check, Trace* trace, Parts* parts) {
  if (text.empty()) return false;
  // A range test over the enum: comparisons, AND, OR and NOT must stay together between kGt and
  // kNot.
  const bool relationalCheck = check >= kGt && check <= kNot;
  if (relationalCheck && !context_.relational) return false;
  switch (check) {
    case kVar:
      return context_.isVariable(text);
    case kRtVar:
      return context_.isRuntimeVariable(text);
    case kNumber: {
      double v = 0.0;
      return parseNumber(text, context_.pascalNumbers, v);
    }
    case kNeg:
    case kNot: {
      const std::size_t skip = check == kNeg ? 1 : 3;
      if (check == kNeg && text[0] != '-') return false;
      if (check == kNot && (text.size() < 4 || text.substr(0, 3) != "NOT")) return false;
      const std::string_view rest = text.substr(skip);
      if (trace) trace->store(check, 0, rest);
      if (parts) parts->part[0] = rest;
      // These sets decide how far the prefix reaches. "-A^2" is the negation of A^2, but "-A+B" is
      // refused here and later split at "+". NOT extends over comparisons, AND and OR, so
      // "NOTAANDB" negates the whole of "AANDB".
      const CheckSet set = check == kNeg ? bits(kBracket, kVar, kRtVar, kPow, kCall1, kCall2, kCall3)
                                         : bits(kBracket, kNumber, kVar, kRtVar, kGt, kGe, kLt, kLe, kEq, kNe,
                                                kAnd, kOr, kCall1, kCall2, kCall3);
      return accepts(rest, set);
    }
    case kCall1:
      return call(text, 1, check, trace, parts);
    case kCall2:
      return call(text, 2, check, trace, parts);
    case kCall3:
      return call(text, 3, check, trace, parts);
    case kBracket:
      return isBracket(text);
    default:
      return split(text, check, trace, parts);
  }
}

// The order of trying does not affect the result, as the caller learns only whether one check
// fits.
bool TermClassifier::accepts(std::string_view text, CheckSet set) {
  for (int c = 0; c < kCheckCount; ++c) {
    if ((set & (CheckSet{1} << c)) && memoCheck(text, static_cast<Check>(c))) return true;
  }
  return false;
}

bool TermClassifier::memoCheck(std::string_view text, Check check) {
  const CheckSet bit = CheckSet{1} << check;
  auto it = memo_.find(key(text));
  // Known and accepted are separate bits so that a refusal is remembered too. Without this, the
  // same part would be examined again for many of the splits around it.
  if (it != memo_.end() && (it->second.known & bit)) return it->second.accepted & bit;
  // Bounds the recursion, and with it the stack, for deeply nested formulas. Remembered verdicts
  // return before this test.
  if (depth_ >= kMaxClassifierDepth) throw ETooManyNestings();
  ++depth_;
  bool ok = false;
  try {
    ok = run(text, check, nullptr, nullptr);
  } catch (...) {
    // Restores the depth when a nested check throws, so that the count is right for the next
    // formula. No verdict is stored in that case.
    --depth_;
    throw;
  }
  --depth_;
  // Looked up afresh, since the nested checks may have added entries and made the earlier iterator
  // invalid.
  Memo& m = memo_[key(text)];
  m.known |= bit;
  if (ok) m.accepted |= bit;
  return ok;
}

// Whether text could be a formula by itself. Empty text is not, which is why "F()" and a missing
// argument are refused.
bool TermClassifier::valid(std::string_view text) {
  static constexpr CheckSet kRuleV =
      bits(kNumber, kVar, kRtVar, kNeg, kAdd, kSub, kMul, kDiv, kMod, kSlash, kPow, kCall3, kCall2, kCall1,
           kGt, kGe, kLt, kLe, kEq, kNe, kAnd, kOr, kNot, kBracket);
  return !text.empty() && accepts(text, kRuleV);
}

std::string_view TermClassifier::operatorText(Check op) {
  switch (op) {
    case kGt:
      return ">";
    case kGe:
      return ">=";
    case kLt:
      return "<";
    case kLe:
      return "<=";
    case kEq:
      return "=";
    case kNe:
      return "<>";
    case kAnd:
      return "AND";
    case kOr:
      return "OR";
    case kAdd:
      return "+";
    case kSub:
      return "-";
    case kMul:
      return "*";
    case kDiv:
      return "DIV";
    case kMod:
      return "MOD";
    case kSlash:
      return "/";
    default:
      return "^";
  }
}

// Keeps a one-character sign from matching inside a two-character one: in "A<=B" neither "<" nor
// "=" counts, and in "A<>B" neither "<" nor ">".
bool TermClassifier::isOccurrence(std::string_view text, std::size_t pos, Check op) {
  const char before = pos > 0 ? text[pos - 1] : '\0';
  const char after = pos + 1 < text.size() ? text[pos + 1] : '\0';
  switch (op) {
    case kGt:
      return before != '<' && after != '=';
    case kLt:
      return after != '=' && after != '>';
    case kEq:
      return before != '<' && before != '>';
    default:
      return true;
  }
}

// The sets for the two sides carry precedence and grouping. In "A-B-C" the first minus fails,
// because a difference may not stand to the right of one; the second succeeds with "A-B" on its
// left, giving (A-B)-C.
TermClassifier::CheckSet TermClassifier::leftSet(Check op) {
  constexpr CheckSet atom = bits(kVar, kRtVar, kNumber, kBracket);
  constexpr CheckSet callSet = bits(kCall1, kCall2, kCall3);
  constexpr CheckSet compare = bits(kGt, kGe, kLt, kLe, kEq, kNe);
  switch (op) {
    case kAnd:
    case kOr:
      return atom | compare | callSet;
    case kAdd:
    case kSub:
      return atom | callSet | bits(kNeg, kSub, kMul, kDiv, kMod, kSlash, kPow);
    case kMul:
    case kDiv:
    case kMod:
    case kSlash:
      return atom | callSet | bits(kNeg, kDiv, kMod, kSlash, kPow);
    // Neither side of "^" may be another power, so "A^B^C" needs brackets.
    case kPow:
      return atom | callSet;
    default:  // comparisons
      return atom | callSet | bits(kNeg, kAdd, kSub, kMul, kDiv, kMod, kSlash, kPow);
  }
}

// Negation is in none of these sets: "A*-B" is refused, while "A*-5" passes because "-5" is a
// number.
TermClassifier::CheckSet TermClassifier::rightSet(Check op) {
  constexpr CheckSet atom = bits(kVar, kRtVar, kNumber, kBracket);
  constexpr CheckSet callSet = bits(kCall1, kCall2, kCall3);
  constexpr CheckSet compare = bits(kGt, kGe, kLt, kLe, kEq, kNe);
  switch (op) {
    case kAnd:
    case kOr:
      return atom | compare | callSet;
    case kSub:
    case kMul:
      return atom | callSet | bits(kMul, kDiv, kMod, kSlash, kPow);
    case kDiv:
    case kMod:
    case kSlash:
      return atom | callSet | bits(kPow);
    case kPow:
      return atom | callSet;
    default:  // comparisons and "+"
      return atom | callSet | bits(kAdd, kSub, kMul, kDiv, kMod, kSlash, kPow);
  }
}

bool TermClassifier::split(std::string_view text, Check op, Trace* trace, Parts* parts) {
  const std::size_t length = operatorText(op).size();
  if (text.size() < length + 2) return false;
  const auto offset = static_cast<std::uint32_t>(text.data() - root_.data());
  const auto& places = occurrences_[op];
  // Together with the search for a place greater than offset this leaves at least one character on
  // both sides. For "A+B" at offset 4, last is 5, exactly the place of the plus.
  const auto last = offset + text.size() - length - 1;
  for (auto it = std::upper_bound(places.begin(), places.end(), offset); it != places.end() && *it <= last;
       ++it) {
    const std::size_t pos = *it - offset;
    const std::string_view left = text.substr(0, pos);
    const std::string_view right = text.substr(pos + length);
    // Stored before the tests so that an error message can show a split that failed.
    if (trace) {
      trace->store(op, 0, left);
      trace->store(op, 1, right);
    }
    // Skips operators inside brackets before the costly checks: the plus in "A*(B+C)" leaves
    // "A*(B" with one bracket open.
    if (!balanced(left) || !balanced(right)) continue;
    if (!accepts(left, leftSet(op)) || !accepts(right, rightSet(op))) continue;
    if (parts) parts->part = {left, right, {}};
    return true;
  }
  return false;
}

bool TermClassifier::call(std::string_view text, int argc, Check check, Trace* trace, Parts* parts) {
  if (text.back() != ')') return false;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || open == 0) return false;
  // Looked up with the argument count, so a name is refused here unless it is known with that many
  // arguments.
  if (!context_.hasFunction(text.substr(0, open), argc)) return false;
  const std::string_view args = text.substr(open + 1, text.size() - open - 2);
  if (argc == 2) return twoArgs(args, 0, check, trace, parts);
  if (argc == 1) {
    if (trace) trace->store(check, 0, args);
    if (parts) parts->part[0] = args;
    return valid(args);
  }
  // Tries the commas in turn as the end of the first argument. In "F(G(A,B),C,D)" the first comma
  // leaves "G(A", which is not valid, so commas of inner calls do not separate.
  for (std::size_t comma = args.find(','); comma != std::string_view::npos;
       comma = args.find(',', comma + 1)) {
    const std::string_view first = args.substr(0, comma);
    if (trace) trace->store(check, 0, first);
    if (!valid(first)) continue;
    if (twoArgs(args.substr(comma + 1), 1, check, trace, parts)) {
      if (parts) parts->part[0] = first;
      return true;
    }
  }
  return false;
}

// first is the slot of the left argument: 0 for a call with two arguments, 1 for the last two of
// three. The parts are written only when both are valid.
bool TermClassifier::twoArgs(std::string_view args, int first, Check check, Trace* trace, Parts* parts) {
  for (std::size_t comma = args.find(','); comma != std::string_view::npos;
       comma = args.find(',', comma + 1)) {
    const std::string_view a = args.substr(0, comma);
    const std::string_view b = args.substr(comma + 1);
    if (trace) {
      trace->store(check, first, a);
      trace->store(check, first + 1, b);
    }
    if (valid(a) && valid(b)) {
      if (parts) {
        parts->part[first] = a;
        parts->part[first + 1] = b;
      }
      return true;
    }
  }
  return false;
}

}  // namespace viewer
