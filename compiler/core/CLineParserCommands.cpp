// The rules' code commands (@...) and input commands (^...), with the
// integer and real expressions they take.

#include "compiler/core/CLineParser.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "platform/text/Text.h"
#include "compiler/core/CharClasses.h"

#include <cmath>
#include <cstring>

namespace compiler {
namespace {

constexpr int kLastAction = 42;
// Largest magnitude that emitValue lets through for type f.
constexpr double kMaxSingle = 3.4e38;

// A statement's word: a capital or underscore first, then capitals, digits
// and underscores.
bool isKeywordStart(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }
bool isKeywordChar(char c) { return isKeywordStart(c) || isDigit(c); }
// An empty prefix matches any line, so block tests for an empty text before it calls this.
bool startsWith(const char* p, const char* prefix) {
  return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// Wrapping arithmetic: a rule's expression may overflow, never into undefined behaviour.
std::int64_t applyInt(std::int64_t a, char op, std::int64_t b, bool& ok) {
  // Unsigned arithmetic wraps by definition, so INT64_MAX + 1 comes out as INT64_MIN.
  const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
  switch (op) {
    case '+':
      return static_cast<std::int64_t>(ua + ub);
    case '-':
      return static_cast<std::int64_t>(ua - ub);
    case '*':
      return static_cast<std::int64_t>(ua * ub);
    default:
      // Both cases are undefined in C++: division by zero, and INT64_MIN / -1, whose quotient 2^63
      // does not fit. Clearing ok makes intExpression return false.
      if (b == 0 || (b == -1 && a == INT64_MIN)) {
        ok = false;
        return 0;
      }
      return a / b;
  }
}

}  // namespace

// ---- expressions: operands left to right, no precedence ----

bool CLineParser::intExpression(std::int64_t& value) {
  bool ok = true;
  // Starting from 0 with a pending '+' lets the first operand take the same path as the others.
  // 2+3*4 runs 0+2 = 2, 2+3 = 5, 5*4 = 20.
  char op = '+';
  value = 0;
  for (;;) {
    // A minus here belongs to the operand, since the operator has already been taken: 5--2 is 5 -
    // (-2) = 7.
    const bool negative = *rule_ == '-';
    if (negative) ++rule_;
    std::int64_t operand = 0;
    if (*rule_ == 'x' || *rule_ == 's') {
      operand = *rule_++ == 'x' ? ctx_.x : ctx_.s;
    } else if (rule_[0] == '0' && (rule_[1] == 'x' || rule_[1] == 'X') && isHexDigit(rule_[2])) {
      // 0x1F gives 1, then 1 << 4 | 15 = 31. Without a hexadecimal digit after it, "0x" reads as a
      // decimal 0 and the x is left for the caller to reject.
      for (rule_ += 2; isHexDigit(*rule_); ++rule_)
        operand = static_cast<std::int64_t>((static_cast<std::uint64_t>(operand) << 4) | hexValue(*rule_));
    } else if (isDigit(*rule_)) {
      for (; isDigit(*rule_); ++rule_)
        operand = static_cast<std::int64_t>(static_cast<std::uint64_t>(operand) * 10 + (*rule_ - '0'));
    } else {
      return false;
    }
    // Negated as unsigned, because negating INT64_MIN as a signed value would be undefined.
    if (negative) operand = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(operand));
    value = applyInt(value, op, operand, ok);
    if (!ok) return false;
    // strchr also finds the terminating zero of its string, so the end of the rule needs its own
    // test. Other characters end the expression, and the caller checks that it is the one it
    // wants.
    if (!std::strchr("+-*/", *rule_) || *rule_ == '\0') return true;
    op = *rule_++;
  }
}

// Works as intExpression does, but on the registers xr and sr. Division by zero is no failure
// here, it gives an infinity or a NaN.
bool CLineParser::realExpression(double& value) {
  char op = '+';
  value = 0;
  for (;;) {
    const bool negative = *rule_ == '-';
    if (negative) ++rule_;
    double operand = 0;
    if (*rule_ == 'x' || *rule_ == 's') {
      operand = *rule_++ == 'x' ? ctx_.xr : ctx_.sr;
    } else {
      std::size_t used = 0;
      const std::string_view rest(rule_);
      // The first character is tested so that scanDouble never sees a second sign, a blank or a
      // word such as inf.
      if (!(isDigit(*rule_) || *rule_ == '.') || !platform::text::scanDouble(rest, operand, &used))
        return false;
      rule_ += used;
    }
    if (negative) operand = -operand;
    value = op == '+'   ? value + operand
            : op == '-' ? value - operand
            : op == '*' ? value * operand
                        : value / operand;
    if (!std::strchr("+-*/", *rule_) || *rule_ == '\0') return true;
    op = *rule_++;
  }
}

// "(n)" with decimal n at rule_; false when malformed.
bool CLineParser::parenNumber(long& n) {
  // rule_ moves only once "(" and a digit are seen, so a failure after that means the closing
  // parenthesis is not where it should be.
  if (rule_[0] != '(' || !isDigit(rule_[1])) return false;
  ++rule_;
  n = 0;
  while (isDigit(*rule_)) n = std::min(n * 10 + (*rule_++ - '0'), 1L << 30);
  if (*rule_ != ')') return false;
  ++rule_;
  return true;
}

// ---- code commands ----

CLineParser::Result CLineParser::codeCommand() {
  // Keeps the position of the '@' for messages, because rule_ moves on while the command is read.
  const char* at = rule_;
  ++rule_;
  if (*rule_ == '<') return emitValue(at);
  if (*rule_ == '[') return hexBytes(at);
  // The second letter is read only if there is a first, so the look ahead stays inside the rule
  // text.
  const char a = rule_[0], b = a ? rule_[1] : '\0';
  if ((a == 'A' && (b == 'b' || b == 'e')) || (a == 'L' && (b == 'j' || b == 'l'))) {
    rule_ += 2;
    // @Ae needs an earlier @Ab, and the input must not stand before the mark, or the length taken
    // below would be negative.
    if (a == 'A' && b == 'e' && (!ctx_.mark || ctx_.mark > ctx_.input)) fatal(msg::kNoSavedInput, at);
    if (a == 'A' && b == 'b') ctx_.mark = ctx_.input;
    if (a == 'A' && b == 'e') {
      // The input between mark and present position goes into the code, followed by a zero value
      // of type c: for "AB" that is 'A', 'B', 0.
      gen_.appendBytes(std::string_view(ctx_.mark, static_cast<std::size_t>(ctx_.input - ctx_.mark)));
      gen_.append('c', 0);
    }
    if (a == 'L') b == 'j' ? gen_.localJump(ctx_) : gen_.localLabel(ctx_);
    return kOk;
  }
  if ((a == 'C' && b == 'm') || (a == 'M' && (b == 'r' || b == 'm')) || (a == 'O' && (b == 'b' || b == 'e')))
    return sizedCommand(a, b, at);
  if (a == 'T' || a == 'S') return typeOrAction(a, at);
  fatal(msg::kBadCodeCommand, at);
}

// @[hh...]: bytes as pairs of hexadecimal digits.
CLineParser::Result CLineParser::hexBytes(const char* at) {
  // @[4F0A] appends 4*16+15 = 79 and then 10. An odd number of digits stops at the ']' and a
  // missing bracket at the end of the text, as neither is a hexadecimal digit.
  for (++rule_; *rule_ != ']'; rule_ += 2) {
    if (!isHexDigit(rule_[0]) || !isHexDigit(rule_[1])) fatal(msg::kBadHexBytes, at);
    gen_.append('c', hexValue(rule_[0]) * 16 + hexValue(rule_[1]));
  }
  ++rule_;
  return kOk;
}

// @Cm(n), @Mr(n), @Mm(n), @Ob(n), @Oe(n).
CLineParser::Result CLineParser::sizedCommand(char a, char b, const char* at) {
  rule_ += 2;
  // The message is chosen first so that one parenNumber check can serve all five commands.
  const int malformed = a == 'C'   ? msg::kBadCut
                        : a == 'O' ? (b == 'b' ? msg::kBadBlockBegin : msg::kBadBlockEnd)
                        : b == 'r' ? msg::kBadReserve
                                   : msg::kBadMove;
  long n = 0;
  if (!parenNumber(n)) fatal(malformed, at);
  if (a == 'C') gen_.cut(static_cast<std::size_t>(n));
  if (a == 'M' && b == 'r') gen_.reserve(static_cast<std::size_t>(n));
  if (a == 'M' && b == 'm') gen_.takeReservation(static_cast<std::size_t>(n), at);
  if (a == 'O' && b == 'b') gen_.blockBegin(static_cast<int>(n), ctx_);
  if (a == 'O' && b == 'e') gen_.blockEnd(static_cast<int>(n), ctx_);
  return kOk;
}

// @T(n) sets the type register; @S(n) runs semantic action n.
CLineParser::Result CLineParser::typeOrAction(char a, const char* at) {
  ++rule_;
  long n = 0;
  if (rule_[0] != '(' || !isDigit(rule_[1])) fatal(msg::kBadCodeCommand, at);
  // The opening "(" and a digit were checked just above, so parenNumber can fail only for want of
  // the ')'.
  if (!parenNumber(n)) fatal(a == 'T' ? msg::kTypeNoClose : msg::kActionNoClose, at);
  if (a == 'T') {
    ctx_.t = static_cast<int>(n);
    return kOk;
  }
  if (n > kLastAction) fatal(msg::kUnknownNumber, at);
  // Rule position and line travel in ctx_, so they must be set before the action runs. A false
  // result becomes kFailed, which an enclosing group can answer with its next alternative, whereas
  // fatal ends the work on the rule.
  ctx_.rulePosition = at;
  ctx_.lineIndex = line_;
  return gen_.action(static_cast<int>(n), ctx_) ? kOk : kFailed;
}

// @<t:v>: ">" alone takes the number field's register.
CLineParser::Result CLineParser::emitValue(const char* at) {
  const char type = rule_[1];
  // strchr would accept the terminating zero as a type letter, hence the separate test; it also
  // keeps rule_[2] from being read past the end.
  if (!std::strchr("csldf", type) || type == '\0' || rule_[2] != ':') fatal(msg::kBadCodeCommand, at);
  rule_ += 3;
  const bool real = type == 'f' || type == 'd';
  std::int64_t i = ctx_.x;
  double r = ctx_.xr;
  if (*rule_ != '>' && !(real ? realExpression(r) : intExpression(i))) fatal(msg::kBadCodeCommand, at);
  if (*rule_ != '>') fatal(msg::kBadCodeCommand, at);
  ++rule_;
  // The ranges admit signed and unsigned readings alike: for c both -1 and 255 pass, 256 does not.
  // Types l and d are not checked. The negated comparison for f also refuses a NaN.
  if ((type == 'c' && (i < -128 || i > 255)) || (type == 's' && (i < -32768 || i > 65535)) ||
      (type == 'f' && !(std::fabs(r) <= kMaxSingle)))
    fatal(msg::kValueOutOfRange, at);
  if (real)
    gen_.appendReal(type, r);
  else
    gen_.append(type, i);
  return kOk;
}

// ---- input commands ----

CLineParser::Result CLineParser::inputCommand() {
  const char* at = rule_;
  ++rule_;
  switch (*rule_) {
    case '$':
      return token(at);
    case '&':
      return tokenUpTo(at);
    case '#':
      ++rule_;
      // A quote directly after '#' chooses the block form; otherwise rule_ already stands after
      // the whole command.
      return *rule_ == '"' ? block(at) : nestedStatement();
    case 'n':
      ++rule_;
      return continuation();
    case 's':
      ++rule_;
      commitStatement();
      return kOk;
    case '<':
      return setRegister(at);
    case '[':
    case '{':
      return repeat(at);
    default:
      fatal(msg::kBadInputCommand, at);
  }
}

// Stores a value in s (types c, s, l) or sr (f, d), where it outlives later number fields, which
// write only x and xr. With ">" alone it copies x or xr. Beyond the choice of register the letter
// has no effect, and no range is checked.
CLineParser::Result CLineParser::setRegister(const char* at) {
  const char type = rule_[1];
  if (type == '\0' || !std::strchr("cslfd", type) || rule_[2] != ':') fatal(msg::kBadRegisterCommand, at);
  rule_ += 3;
  const bool real = type == 'f' || type == 'd';
  std::int64_t i = ctx_.x;
  double r = ctx_.xr;
  if (*rule_ != '>' && !(real ? realExpression(r) : intExpression(i))) fatal(msg::kBadRegisterCommand, at);
  if (*rule_ != '>') fatal(msg::kBadRegisterCommand, at);
  ++rule_;
  if (real)
    ctx_.sr = r;
  else
    ctx_.s = static_cast<long>(i);
  return kOk;
}

// ^$a takes a statement word, ^$ the text up to the next blank or the end of the line, which may
// be empty. A failed ^$a leaves the input where it was.
CLineParser::Result CLineParser::token(const char*) {
  ++rule_;
  char* begin = ctx_.input;
  char* p = begin;
  if (*rule_ == 'a') {
    ++rule_;
    if (!isKeywordStart(*p)) {
      // In the default statement a missing word means the line holds no statement at all, so the
      // error goes to the start of the line.
      addRaw(defaultStatement_ ? ctx_.lineStart : p,
             defaultStatement_ ? msg::kNoStatement : msg::kNoIdentifier);
      return kFailed;
    }
    while (isKeywordChar(*p)) ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  // The token is a view into the line itself, not a copy, so it is good only as long as that text
  // stays in place.
  ctx_.token = std::string_view(begin, static_cast<std::size_t>(p - begin));
  ctx_.input = p;
  return kOk;
}

// The text of ^&"..." or ^#"...": 1 to 20 characters.
bool CLineParser::markerText(std::string& text, int openError, int longError) {
  // False is no error: it tells the caller that the command has no text, and rule_ has not moved.
  if (*rule_ != '"') return false;
  // Both callers have stepped over '^' and the command's character, so two back is the '^'.
  const char* at = rule_ - 2;
  // The first quote ends the text; a doubled quote does not stand for one here, as it does in a
  // literal.
  const char* end = std::strchr(rule_ + 1, '"');
  if (!end) fatal(openError, at);
  text.assign(rule_ + 1, end);
  if (text.empty() || text.size() > kMaxMarkerChars) fatal(longError, at);
  rule_ = end + 1;
  return true;
}

// With the text "," and the input AB,CD the token is AB and the input goes on at CD. Without a
// text the token is the whole rest of the line.
CLineParser::Result CLineParser::tokenUpTo(const char*) {
  ++rule_;
  char* begin = ctx_.input;
  std::string text;
  if (!markerText(text, msg::kTokenTextOpen, msg::kTokenTextLong)) {
    ctx_.input = begin + std::strlen(begin);
    ctx_.token = std::string_view(begin, static_cast<std::size_t>(ctx_.input - begin));
    return kOk;
  }
  char* found = std::strstr(begin, text.c_str());
  if (!found) {
    addRaw(begin, msg::kTokenEndMissing);
    return kFailed;
  }
  ctx_.token = std::string_view(begin, static_cast<std::size_t>(found - begin));
  ctx_.input = found + text.size();
  return kOk;
}

// ^#: the rest of the line as a statement of its own.
CLineParser::Result CLineParser::nestedStatement() {
  const char* outerRule = rule_;
  const std::string outerKeyword = keyword_;
  const bool outerDefault = defaultStatement_;
  const bool outerCommitted = options_.committed;
  // The nested statement works on the same members as this one, so they are saved here. Its
  // changes to the registers are dropped afterwards, while the input position it reached is kept.
  const ActionContext outer = ctx_;
  // Cleared so that a commitment made inside can be seen by itself; below it is joined with the
  // outer one, so neither is lost.
  options_.committed = false;
  const Result r = parseStatement(ctx_.input);
  char* input = ctx_.input;
  const std::size_t line = line_;
  const bool committed = options_.committed;
  ctx_ = outer;
  if (line != line_) setLine(line);
  ctx_.input = input;
  rule_ = outerRule;
  keyword_ = outerKeyword;
  defaultStatement_ = outerDefault;
  options_.committed = outerCommitted || committed;
  return r;
}

// ^#"text": the following lines are statements up to one that begins with text.
CLineParser::Result CLineParser::block(const char* at) {
  std::string text;
  if (rule_[1] == '"') {
    rule_ += 2;  // an empty text: exactly the next line
  } else {
    markerText(text, msg::kBlockTextOpen, msg::kBlockTextLong);
  }
  (void)at;
  // The block starts on the next line, so this one has to be used up first.
  if (*ctx_.input != '\0') {
    addRaw(ctx_.input, msg::kBlockLineLeft);
    options_.parseError = true;
    return kFailed;
  }
  // Pending errors were recorded by their place in this line, so they are converted before the
  // parser moves to others.
  convertRawErrors();
  std::size_t k = line_ + 1;
  for (;; ++k) {
    // Running out of lines is reported and marked as a link error, yet the command still succeeds.
    if (k >= src_->count()) {
      addRaw(ctx_.input, msg::kBlockNotEnded);
      options_.linkError = true;
      break;
    }
    // The rest of the ending line stays as input for the rule: with the text END and the line "END
    // X", parsing goes on at " X".
    if (!text.empty() && startsWith(src_->line(k), text.c_str())) {
      setLine(k);
      ctx_.input += text.size();
      break;
    }
    // A bad line sets parseError but does not stop the loop, so the lines after it are parsed as
    // well.
    if (parseNestedLine(k) != kOk) options_.parseError = true;
    // The one line has been parsed as a statement, so the input is put at its end and the rule
    // finds nothing left there.
    if (text.empty()) {
      setLine(k);
      ctx_.input += std::strlen(ctx_.input);
      break;
    }
  }
  commitStatement();
  return kOk;
}

// ^n: the statement goes on at the start of the next line.
CLineParser::Result CLineParser::continuation() {
  if (*ctx_.input != '\0') {
    addRaw(ctx_.input, msg::kContinuationLineLeft);
    return kFailed;
  }
  if (line_ + 1 >= src_->count()) {
    addRaw(ctx_.input, msg::kNoNextLine);
    return kFailed;
  }
  convertRawErrors();
  // setLine sets up ctx_ for the new line, so the registers are copied before it and put back
  // after. The input position is left as setLine made it.
  const ActionContext registers = ctx_;
  setLine(line_ + 1);
  ctx_.x = registers.x, ctx_.xr = registers.xr, ctx_.s = registers.s, ctx_.sr = registers.sr;
  ctx_.t = registers.t, ctx_.token = registers.token, ctx_.mark = registers.mark;
  ctx_.literalLength = registers.literalLength, ctx_.savedInput = registers.savedInput;
  return kOk;
}

// ^[n: ...] and ^{n: ...}; without "n:" at most 32767 rounds.
CLineParser::Result CLineParser::repeat(const char* at) {
  const bool choice = *rule_ == '{';
  ++rule_;
  long rounds = kMaxRepeatRounds;
  const char* p = rule_;
  bool negative = false;
  // A minus is looked for only so that a negative count can be refused.
  if (*p == '-') negative = true, ++p;
  if (isDigit(*p)) {
    long n = 0;
    while (isDigit(*p)) n = std::min(n * 10 + (*p++ - '0'), kMaxRepeatRounds + 1);
    // Digits are a count only with a colon after them. "^[3: ...]" gives 3 rounds with the body
    // after the colon; otherwise rule_ has not moved and the digits belong to the body.
    if (*p == ':') {
      if (negative || n <= 0) fatal(choice ? msg::kBadChoiceCount : msg::kBadOptionCount, at);
      rounds = n;
      rule_ = p + 1;
    }
  }
  return group(choice ? GroupKind::kRepeatChoice : GroupKind::kRepeatOption, rounds, choice ? '}' : ']');
}

}  // namespace compiler
