// The rule interpreter: literals, sub-rules, groups with their alternatives
// and repeats, and number fields.

#include "compiler/core/CLineParser.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "platform/text/Text.h"
#include "compiler/core/CharClasses.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace compiler {
namespace {

bool isCloser(char c) { return c == ']' || c == '}'; }
bool isOpener(char c) { return c == '[' || c == '{'; }

// Digits in base 10 or 16 from p; saturates far above every bound.
const char* readDigits(const char* p, int base, std::uint64_t& value) {
  // The ceiling times 16 plus 15 still fits in 64 bits, so the loop cannot overflow, and 2^40 is
  // above the largest 32-bit value, so a saturated number fails numberField's range test.
  constexpr std::uint64_t kCeiling = std::uint64_t{1} << 40;
  value = 0;
  // hexValue serves both bases, since a decimal digit has the same value in either.
  while (base == 16 ? isHexDigit(*p) : isDigit(*p)) {
    value = std::min(kCeiling,
                     value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(hexValue(*p)));
    ++p;
  }
  return p;
}

// A real number's text from p: digits with an optional point (also a leading
// one) and exponent; nullptr when it holds no digit.
const char* realEnd(const char* p) {
  const char* q = p;
  bool digits = false;
  while (isDigit(*q)) q++, digits = true;
  if (*q == '.') {
    ++q;
    while (isDigit(*q)) q++, digits = true;
  }
  if (!digits) return nullptr;
  // The exponent is taken only if it has a digit: "1.5E+" ends after 1.5 and leaves "E+" in the
  // input.
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') ++e;
    if (isDigit(*e)) {
      while (isDigit(*e)) ++e;
      q = e;
    }
  }
  return q;
}

// A bound of a number field; false when it is not a number of its type.
bool parseBound(std::string_view text, char type, long double& value) {
  text = platform::text::trim(text);
  if (text.empty()) return false;
  if (type == 'r') {
    double d = 0;
    std::size_t used = 0;
    if (!platform::text::scanDouble(text, d, &used) || used != text.size()) return false;
    value = d;
    return true;
  }
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++i;
  // Bounds of an x field are hexadecimal without a prefix: 10 means 16, and 0x10 is refused
  // because reading stops at the x. The other integer types take decimal or a 0x prefix.
  int base = type == 'x' ? 16 : 10;
  if (base == 10 && text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Copied because readDigits stops at a character, not at a length, and so needs the terminating
  // zero.
  const std::string digits(text.substr(i));
  std::uint64_t v = 0;
  // The digits must reach the end of the text, so "12a" or a sign alone is no bound.
  if (digits.empty() || readDigits(digits.c_str(), base, v) != digits.c_str() + digits.size()) return false;
  value = negative ? -static_cast<long double>(v) : static_cast<long double>(v);
  return true;
}

// A real number field's text (an optional sign, then what realEnd took) as
// strtod reads it. from_chars is the quick way; it takes no '+' and leaves
// the value unset out of range, where strtod gives infinity or the
// underflowed value, so those go to strtod.
double realValue(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  double d = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
  if (ec == std::errc() && ptr == digits.data() + digits.size()) return d;
  platform::text::scanDouble(text, d);
  return d;
}

// Lets group see that a round changed nothing. Tokens are compared by place and length, not by
// their characters, so the same word found further on counts as a change.
bool sameRegisters(const ActionContext& a, const ActionContext& b) {
  return a.x == b.x && a.xr == b.xr && a.s == b.s && a.sr == b.sr && a.t == b.t && a.mark == b.mark &&
         a.token.data() == b.token.data() && a.token.size() == b.token.size() &&
         a.savedInput == b.savedInput && a.literalLength == b.literalLength;
}

// Types d and i are signed 32-bit numbers; u and x run from 0 to 4294967295.
long double typeMin(char type) {
  return type == 'd' || type == 'i' ? std::numeric_limits<std::int32_t>::min() : 0;
}
long double typeMax(char type) {
  return type == 'd' || type == 'i' ? std::numeric_limits<std::int32_t>::max()
                                    : std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

// Counts the nesting of interpret, which groups and sub-rules call again. Without the limit a
// sub-rule that leads back to itself without taking input would use up the stack.
class CLineParser::DepthGuard {
 public:
  DepthGuard(CLineParser& p, const char* at) : p_(p) {
    if (++p_.depth_ > kMaxRuleDepth) {
      // Taken back by hand, because the destructor does not run for an object whose constructor is
      // left by an exception.
      --p_.depth_;
      p_.fatal(msg::kRuleTooDeep, at);
    }
  }
  ~DepthGuard() { --p_.depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  CLineParser& p_;
};

// Carries out rule elements in turn until one fails or a '|', a closing bracket or the end of the
// text is met. rule_ is left on that character and the caller decides whether it is allowed there.
CLineParser::Result CLineParser::interpret() {
  DepthGuard guard(*this, rule_);
  for (;;) {
    Result r = kOk;
    switch (*rule_) {
      case '\0':
      case '|':
      case ']':
      case '}':
        return kOk;
      case ' ':
      case '\t':
        // Blanks in a rule are only layout and match nothing in the input.
        ++rule_;
        continue;
      case '_':
        ++rule_;
        // Takes one blank if there is one; its absence is no failure.
        if (*ctx_.input == ' ') ++ctx_.input;
        continue;
      case '"':
        r = literal();
        break;
      case '{':
        ++rule_;
        r = group(GroupKind::kChoice, 1, '}');
        break;
      case '[':
        ++rule_;
        r = group(GroupKind::kOption, 1, ']');
        break;
      case '<':
        r = numberField();
        break;
      case '@':
        r = codeCommand();
        break;
      case '^':
        r = inputCommand();
        break;
      default:
        // Whatever starts no other element must be the name of a sub-rule.
        r = subRule();
        break;
    }
    if (r != kOk) return r;
  }
}

// rule_ stands after the opening bracket (and a repeat's count).
CLineParser::Result CLineParser::group(GroupKind kind, long rounds, char close) {
  // Every round starts again from this place in the rule.
  const char* body = rule_;
  for (long round = 0; round < rounds; ++round) {
    rule_ = body;
    const Saved before = save();
    const bool committedBefore = options_.committed;
    bool committedInside = false;
    const Result r = oneRound(close, committedInside);
    if (r == kOk) {
      // A round that changed nothing (input, code, registers) would only
      // repeat itself up to the round limit.
      if (ctx_.input == before.ctx.input && line_ == before.line && sameRegisters(ctx_, before.ctx) &&
          gen_.codePosition() == gen_.committedCode().size() + before.generator.pending &&
          errors_.rawCount() == before.rawCount)
        return kOk;
      continue;
    }
    // A plain choice has to match, a repeated choice at least once, an option never. With ^{...},
    // three good rounds and a failing fourth make a success of three rounds.
    const bool mustSucceed = kind == GroupKind::kChoice || (kind == GroupKind::kRepeatChoice && round == 0);
    // After a commitment inside the round a failure stands, even in an option.
    if (committedInside || mustSucceed) return r;
    // Only the failed round is undone; what earlier rounds matched stays. rule_ is already after
    // the closing bracket.
    undo(before);
    options_.committed = committedBefore;
    return kOk;
  }
  return kOk;
}

// One pass over the alternatives; rule_ ends after the closing bracket.
CLineParser::Result CLineParser::oneRound(char close, bool& committedInside) {
  const bool committedBefore = options_.committed;
  const Saved start = save();
  Best best;
  for (;;) {
    // Cleared for each alternative, so that a commitment made by this one can be told from an
    // earlier one.
    options_.committed = false;
    const Result r = interpret();
    // A successful alternative may end only at a bar or at this group's own bracket; a '[' closed
    // by '}' is an error in the rule.
    if (r == kOk && *rule_ != '|' && *rule_ != close) fatal(msg::kGroupMismatch, rule_);
    consider(best, r, start.rawCount);
    // The first alternative that matches wins, so their order in the rule matters. A commitment
    // ends the search too, even if the alternative then failed.
    if (r == kOk || options_.committed) {
      committedInside = options_.committed;
      skipRestOfGroup(close);
      options_.committed = committedBefore || committedInside;
      return r;
    }
    // Relies on each failing element having left rule_ after itself: starting inside a quoted text
    // or a nested bracket, the skip would misread what follows.
    const char stop = skipAlternative(close);
    undo(start);
    if (stop == close) {
      ++rule_;
      // best was offered each attempt before its effects were undone; it is used only here, when
      // all alternatives have failed.
      takeBest(best, start.rawCount);
      options_.committed = committedBefore;
      return kFailed;
    }
    ++rule_;
    if (*rule_ == '|') ++rule_;  // a doubled bar counts as one
  }
}

// From the end of a successful alternative to after the closing bracket.
void CLineParser::skipRestOfGroup(char close) {
  // rule_ must stand at the end of an alternative. For "a|b|c]" with a matched, it passes b and c
  // and stops after the bracket.
  while (*rule_ == '|') {
    ++rule_;
    skipAlternative(close);
  }
  ++rule_;
}

// Moves rule_ to the next '|' or the closing bracket at this level, counting
// nested brackets and passing over quoted texts and hex byte lists. Where an
// alternative ends is kept for the module: every statement walks the same
// rules many times.
char CLineParser::skipAlternative(char close) {
  // The key is the place where the skip begins, so failures at different points of one alternative
  // have separate entries. Keys are addresses and hold only while the rule text stays where it is.
  const auto known = alternativeEnds_.find(rule_);
  if (known != alternativeEnds_.end() && known->second.close == close) {
    rule_ = known->second.end;
    return *rule_;
  }
  const char* from = rule_;
  const char stop = walkAlternative(close);
  alternativeEnds_[from] = {rule_, close};
  return stop;
}

char CLineParser::walkAlternative(char close) {
  // A stack of the closing brackets still expected, innermost last.
  std::string nesting;
  for (;;) {
    const char c = *rule_;
    if (c == '\0') fatal(msg::kGroupMismatch, rule_);
    if (c == '"') {
      // Stops at a quote that is not followed by another. In "a""b" the pair in the middle is
      // stepped over and the scan ends at the last quote.
      for (++rule_; *rule_ && !(*rule_ == '"' && rule_[1] != '"'); ++rule_)
        if (*rule_ == '"') ++rule_;
      if (!*rule_) fatal(msg::kQuoteOpen, rule_);
      ++rule_;
      continue;
    }
    if (c == '@' && rule_[1] == '[') {
      const char* end = std::strchr(rule_, ']');
      if (!end) fatal(msg::kGroupMismatch, rule_);
      rule_ = end + 1;
      continue;
    }
    // Must come before the closer test below, which would take the group's own bracket for a
    // mismatch because the stack is empty.
    if (nesting.empty() && (c == '|' || c == close)) return c;
    // The brackets of ^[ and ^{ are counted here too, as the '^' is passed like an ordinary
    // character.
    if (isOpener(c)) nesting.push_back(c == '[' ? ']' : '}');
    if (isCloser(c)) {
      if (nesting.empty() || nesting.back() != c) fatal(msg::kGroupMismatch, rule_);
      nesting.pop_back();
    }
    ++rule_;
  }
}

CLineParser::Result CLineParser::literal() {
  const char* at = rule_;
  const bool defaultStatement = defaultStatement_;
  char* in = ctx_.input;
  std::size_t length = 0;
  int error = 0;
  for (++rule_;; ++rule_) {
    char c = *rule_;
    if (c == '\0') fatal(msg::kQuoteOpen, at);
    if (c == '"') {
      if (rule_[1] != '"') break;
      ++rule_;
    }
    // After a mismatch the loop runs on only to find the closing quote, so that rule_ ends up
    // after the literal.
    if (error) continue;
    // At the end of the line *in is zero and c is not, so the comparison fails there and in never
    // passes the end.
    if (*in == c) {
      ++in, ++length;
      continue;
    }
    error = defaultStatement ? msg::kNoStatement
            : *in == '\0'    ? msg::kLineEnded
            : c == ' '       ? msg::kDefineNoSeparator
                             : msg::kExpectedOther;
  }
  ++rule_;
  // Moved even on failure: "MOV" against MOX leaves the input at the X, where the error is put.
  // Going back is left to the enclosing group's undo.
  ctx_.input = in;
  if (!error) {
    ctx_.literalLength = length;
    return kOk;
  }
  addRaw(error == msg::kNoStatement ? ctx_.lineStart : in, error);
  return kFailed;
}

CLineParser::Result CLineParser::subRule() {
  const auto m = table_.subRuleLookup(rule_);
  if (!m) fatal(msg::kUnknownSubRule, rule_);
  const char* after = rule_ + m->length;
  // The sub-rule's text is run in place of the current one, with the same input and registers.
  rule_ = table_.subRuleValue(m->index);
  const Result r = interpret();
  // A sub-rule must run to the end of its text, so a bar outside brackets is an error and not an
  // alternative.
  if (r == kOk && *rule_ != '\0') fatal(msg::kGroupEndOutside, rule_);
  // Put back after a failure as well, since oneRound skips on from here.
  rule_ = after;
  return r;
}

// The number field at rule_, read once per rule position and kept: bounds
// are parsed far less often than fields are matched.
const CLineParser::NumberField& CLineParser::numberFieldAt(const char* at) {
  const auto cached = fields_.find(at);
  // The stored text is compared as well as the address, so an entry is not used if other text now
  // stands at that place.
  if (cached != fields_.end() &&
      std::strncmp(at, cached->second.text.c_str(), cached->second.text.size()) == 0)
    return cached->second;
  NumberField f;
  const char* p = at + 1;
  // For <04x:0;FFFF> the leading zero sets widthZero, the width is 4, the type x, the bounds 0 and
  // 65535, and the text kept is all 12 characters.
  f.widthZero = *p == '0';
  if (isDigit(*p)) {
    f.width = 0;
    while (isDigit(*p)) f.width = std::min(f.width * 10 + (*p++ - '0'), 1 << 20);
  }
  f.type = *p;
  if (f.type == '\0' || f.type == ':' || f.type == '>') fatal(msg::kBadField, at);
  if (!std::strchr("dirux", f.type)) fatal(msg::kUnknownFieldType, at);
  if (*++p != ':') fatal(msg::kBadField, at);
  const char* minText = ++p;
  while (*p && *p != ';' && *p != '>') ++p;
  if (*p != ';') fatal(msg::kBadField, at);
  const char* maxText = ++p;
  while (*p && *p != '>') ++p;
  if (*p != '>') fatal(msg::kBadField, at);
  const std::string_view minView(minText, static_cast<std::size_t>(maxText - 1 - minText));
  const std::string_view maxView(maxText, static_cast<std::size_t>(p - maxText));
  if (!parseBound(minView, f.type, f.min) || !parseBound(maxView, f.type, f.max)) fatal(msg::kBadField, at);
  const auto trimmedMin = platform::text::trim(minView), trimmedMax = platform::text::trim(maxView);
  // A sign is allowed in the input if either bound is written with it: <d:-5;+5> takes both signs,
  // <d:0;9> neither. Empty bounds were refused above, so index 0 exists.
  f.minus = trimmedMin[0] == '-' || trimmedMax[0] == '-';
  f.plus = trimmedMin[0] == '+' || trimmedMax[0] == '+';
  f.text.assign(at, static_cast<std::size_t>(p + 1 - at));
  return fields_[at] = std::move(f);
}

CLineParser::Result CLineParser::numberField() {
  const NumberField& f = numberFieldAt(rule_);
  rule_ += f.text.size();
  widthZero_ = f.widthZero;

  char* start = ctx_.input;
  const char* p = start;
  auto fail = [&](const char* where, int message) {
    // If the width was written with a leading zero, a failure other than a missing digit commits,
    // and the enclosing groups try no further alternatives.
    if (f.widthZero && message != msg::kNoDigit) options_.committed = true;
    addRaw(where, message);
    return kFailed;
  };
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    if (!(negative ? f.minus : f.plus)) return fail(start, msg::kSignNotAllowed);
    ++p;
  }
  long double value = 0;
  if (f.type == 'r') {
    const char* end = realEnd(p);
    if (!end) return fail(start, msg::kNoDigit);
    const double d = realValue(std::string_view(start, static_cast<std::size_t>(end - start)));
    value = d;
    p = end;
    // A number too large for a double, such as 1e999, becomes infinity and so fails against a
    // finite maximum.
    if (!std::isfinite(d)) value = std::numeric_limits<long double>::infinity();
  } else {
    int base = f.type == 'x' ? 16 : 10;
    // Only type i takes the prefix: 0x1F gives 31 here, while a d field reads the 0 and stops at
    // the x.
    if (f.type == 'i' && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isHexDigit(p[2])) {
      base = 16;
      p += 2;
    }
    std::uint64_t v = 0;
    const char* end = readDigits(p, base, v);
    if (end == p) return fail(start, msg::kNoDigit);
    p = end;
    value = negative ? -static_cast<long double>(v) : static_cast<long double>(v);
  }
  // The input moves on before the width and range tests, so a field that fails them leaves it
  // after the number, though the message points to its start.
  ctx_.input = const_cast<char*>(p);
  // The width counts everything taken, sign and 0x prefix included: 0x1F has width 4.
  if (f.width >= 0 && p - start != f.width) return fail(start, msg::kWrongWidth);
  const bool tooLarge = f.type != 'r' && (value < typeMin(f.type) || value > typeMax(f.type));
  if (tooLarge || !(value >= f.min && value <= f.max)) return fail(start, msg::kOutOfRange);
  if (f.type == 'r')
    ctx_.xr = static_cast<double>(value);
  else
    ctx_.x = static_cast<long>(value);
  return kOk;
}

}  // namespace compiler
