/*
 * Walks a pattern and a text side by side, one index into each, until the pattern is used up or an
 * element fails with no alternative left to try. The main loop handles the group markers itself
 * and hands everything else to an element step, which chooses between an operator and a plain
 * character. The steps move both shared indices directly, so a failing step may leave them
 * advanced; the loop then takes the text index back from its stack of group starts. Labels go to
 * the context as soon as they are reached.
 */
#include "nc/core/NcPatternMatcher.h"

#include <cstddef>
#include <string>
#include <vector>

#include "nc/core/NcConstants.h"
#include "nc/core/NcMatchContext.h"
#include "nc/core/NcNumberField.h"
#include "nc/core/NcTermMatcher.h"
#include "nc/core/NcCharClasses.h"

namespace nc {

namespace {

// A '@' that ends the pattern is no operator, as nothing follows it; it is then compared as a
// plain character.
bool isOperator(std::string_view pattern, std::size_t pp, char op) {
  return pp + 1 < pattern.size() && pattern[pp] == '@' && pattern[pp + 1] == op;
}

// The next group marker ("@|", "@}" or "@]") from pp on, or npos.
std::size_t nextMarker(std::string_view pattern, std::size_t pp) {
  for (std::size_t i = pp; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '@' && (pattern[i + 1] == '|' || pattern[i + 1] == '}' || pattern[i + 1] == ']'))
      return i;
  }
  return std::string_view::npos;
}

// Behind the end of the group that pp stands in, or the pattern's end.
std::size_t behindGroupEnd(std::string_view pattern, std::size_t pp) {
  for (std::size_t i = pp; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '@' && (pattern[i + 1] == '}' || pattern[i + 1] == ']')) return i + 2;
  }
  return pattern.size();
}

// The word in front of pos, from behind the last blank.
std::size_t wordStart(std::string_view text, std::size_t pos) {
  std::size_t start = pos;
  while (start > 0 && !isBlank(text[start - 1])) --start;
  return start;
}

// Serves one match: the indices are not reset, and the context, pattern and text are referred to,
// not copied, so they must outlive the object.
class LineMatch {
 public:
  LineMatch(const NcMatchContext& context, std::string_view pattern, std::string_view text)
      : context_(context), pattern_(pattern), text_(text) {}

  int run();

 private:
  bool element(std::size_t& failAt);
  bool operation(char op);
  bool blanks(bool required);
  bool counted(char op);
  bool number();
  bool alternative();
  bool parameter(int kind);
  bool term();
  void label(char op);
  bool literal();

  const NcMatchContext& context_;
  std::string_view pattern_;
  std::string_view text_;
  std::size_t pp_ = 0;
  // Must not exceed text_.size(): counted subtracts it from the size without a check, and
  // alternative passes it to substr, which throws beyond the end.
  std::size_t pos_ = 0;
};

// With pattern "@{AB@|AC@}" and text "AC", 'A' matches and 'B' fails at column 1. The marker
// behind it is "@|", so the column goes back to 0, "AC" matches, "@}" drops the group and the
// result is -1.
int LineMatch::run() {
  // The text column where each open group began, innermost last.
  std::vector<std::size_t> groups;
  while (pp_ < pattern_.size()) {
    if (isOperator(pattern_, pp_, '{')) {
      groups.push_back(pos_);
      pp_ += 2;
      continue;
    }
    if (isOperator(pattern_, pp_, '|')) {
      // The jump also passes the group's end marker, so the branch for that marker does not run
      // and the group has to be popped here. Outside a group the marker is just stepped over.
      pp_ = groups.empty() ? pp_ + 2 : behindGroupEnd(pattern_, pp_);
      if (!groups.empty()) groups.pop_back();
      continue;
    }
    if (isOperator(pattern_, pp_, '}') || isOperator(pattern_, pp_, ']')) {
      if (!groups.empty()) groups.pop_back();
      pp_ += 2;
      continue;
    }
    std::size_t failAt = pos_;
    if (element(failAt)) continue;
    // The search relies on the failed element having moved pp_ behind its own operands, so that
    // they are not taken for markers.
    const std::size_t marker = groups.empty() ? std::string_view::npos : nextMarker(pattern_, pp_);
    if (marker == std::string_view::npos || pattern_[marker + 1] == '}') return static_cast<int>(failAt);
    // At "@|" the group stays on the stack, so a further alternative can start from the same
    // column. At "@]" the group is finished and has consumed nothing.
    pos_ = groups.back();
    if (pattern_[marker + 1] == ']') groups.pop_back();
    pp_ = marker + 2;
  }
  return pos_ == text_.size() ? -1 : static_cast<int>(pos_);
}

// Matches the element at pp_ and moves pp_ behind it; on failure failAt is
// the column where it failed.
bool LineMatch::element(std::size_t& failAt) {
  const bool isOperator = pattern_[pp_] == '@' && pp_ + 1 < pattern_.size();
  const bool ok = isOperator ? operation(pattern_[pp_ + 1]) : literal();
  // Read after the step, so a step that advances before failing reports the column it got to.
  failAt = pos_;
  return ok;
}

bool LineMatch::operation(char op) {
  pp_ += 2;
  switch (op) {
    case '0':
      return blanks(true);
    case 'b':
    case 't':
      return counted(op);
    case '/':
      return number();
    case 'A':
      return alternative();
    case 'p':
      return parameter(0);
    case 'v':
      return parameter(kUseKindBase);
    case 'T':
      return term();
    case '3':
    case '4':
    case '5':
      label(op);
      return true;
    case '8':
      return pos_ == text_.size();
    default:
      pp_ -= 2;  // not an operator: the '@' itself must match
      return literal();
  }
}

// Moves pp_ even on a mismatch, which lets run look for the next marker behind this character.
bool LineMatch::literal() {
  const char c = pattern_[pp_++];
  if (pos_ >= text_.size() || text_[pos_] != c) return false;
  ++pos_;
  return true;
}

bool LineMatch::blanks(bool required) {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  return !required || pos_ > start;
}

// For 'b', 0 accepts any run of blanks, even none; a larger count takes exactly that many and
// leaves the others, so 3 out of 5 blanks leaves 2. For 't', 0 skips to the next space and a
// larger count skips that many characters of any sort.
bool LineMatch::counted(char op) {
  long n = 0;
  if (!readEntryNumber(pattern_, pp_, n) || n < 0) return false;
  const auto count = static_cast<std::size_t>(n);
  if (op == 'b') {
    if (count == 0) return blanks(false);
    // At the end of the text the demanded blanks may be missing, since a prepared line has lost
    // its trailing ones.
    if (pos_ >= text_.size()) return true;
    std::size_t available = 0;
    while (pos_ + available < text_.size() && isBlank(text_[pos_ + available])) ++available;
    if (available < count) return false;
    pos_ += count;
    return true;
  }
  if (count == 0) {
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
    return true;
  }
  if (text_.size() - pos_ < count) {
    // Puts the reported error column at the end of the text, where characters are missing.
    pos_ = text_.size();
    return false;
  }
  pos_ += count;
  return true;
}

bool LineMatch::number() {
  const std::size_t end = pattern_.find("@/", pp_);
  if (end == std::string_view::npos) {
    // Without the closing "@/" nothing behind it can be interpreted, so the rest of the pattern is
    // given up and no later marker is found.
    pp_ = pattern_.size();
    return false;
  }
  NumberFormat format;
  const bool parsed = context_.numberFormat(pattern_.substr(pp_, end - pp_), format);
  // Set before the outcome is known, so that a failed number also leaves pp_ behind its format.
  pp_ = end + 2;
  return parsed && matchNumber(text_, pos_, format);
}

// The first alternative of the entry (separated by '@' and one character)
// that the text starts with; empty alternatives match nothing.
bool LineMatch::alternative() {
  long n = 0;
  if (!readEntryNumber(pattern_, pp_, n)) return false;
  const std::string* entry = context_.subString(n);
  if (entry == nullptr) return false;
  const std::string_view rest = text_.substr(pos_);
  std::size_t from = 0;
  while (from <= entry->size()) {
    std::size_t sep = entry->find('@', from);
    if (sep == std::string::npos) sep = entry->size();
    const std::string_view alt = std::string_view(*entry).substr(from, sep - from);
    // The order in the entry decides, not the length: with "G1" ahead of "G10", the text "G10"
    // matches "G1" and leaves "0".
    if (!alt.empty() && rest.substr(0, alt.size()) == alt) {
      pos_ += alt.size();
      return true;
    }
    // Steps over '@' and the character behind it. After the last alternative this lies beyond the
    // entry's size and ends the loop.
    from = sep + 2;
  }
  return false;
}

bool LineMatch::parameter(int kind) {
  long n = 0;
  if (!readEntryNumber(pattern_, pp_, n)) return false;
  const std::string* form = context_.subString(n);
  return form != nullptr && context_.matchParameterForm(*form, text_, pos_, kind);
}

bool LineMatch::term() {
  TermEntries entries;
  // The order of the reads is the order of the numbers in the pattern; each one continues where
  // the previous one stopped.
  if (!readEntryNumber(pattern_, pp_, entries.operators) || !readEntryNumber(pattern_, pp_, entries.words) ||
      !readEntryNumber(pattern_, pp_, entries.forms) || !readEntryNumber(pattern_, pp_, entries.kind))
    return false;
  return matchTerm(context_, entries, text_, pos_);
}

// Looks back at text already matched and consumes nothing. For '5' the name stops before the
// word's last '.': behind "JMP LAB.3" the word is "LAB.3" and the name "LAB".
void LineMatch::label(char op) {
  const std::size_t start = wordStart(text_, pos_);
  std::size_t end = pos_;
  if (op == '5') {
    const std::size_t dot = text_.substr(start, pos_ - start).rfind('.');
    if (dot != std::string_view::npos) end = start + dot;
  }
  const std::string name(text_.substr(start, end - start));
  context_.recordLabel(name, op == '3' ? LabelRole::Definition : LabelRole::Use);
}

}  // namespace

int matchPattern(const NcMatchContext& context, std::string_view pattern, std::string_view text) {
  return LineMatch(context, pattern, text).run();
}

}  // namespace nc
