/*
 * Matches operands joined by single operator characters, starting at a position in a statement
 * text. matchTerm fetches the three entry texts, then loops: it measures an operand, tries it as a
 * literal word, then against the operand forms, and continues only while an operator follows. The
 * form helpers hand parameter forms and number formats back to the context.
 */
#include "nc/core/NcTermMatcher.h"

#include <string>

#include "nc/core/NcConstants.h"
#include "nc/core/NcMatchContext.h"
#include "nc/core/NcNumberField.h"
#include "nc/core/NcCharClasses.h"

namespace nc {

namespace {

constexpr std::string_view kAlternative = "@|";

std::size_t skipBlanks(std::string_view s, std::size_t p) {
  while (p < s.size() && isBlank(s[p])) ++p;
  return p;
}

// Entry n, the empty text for a negative n, false outside the array.
bool entryText(const NcMatchContext& context, long n, std::string_view& out) {
  if (n < 0) {
    out = {};
    return true;
  }
  const std::string* entry = context.subString(n);
  if (entry == nullptr) return false;
  out = *entry;
  return true;
}

// A leading '-' belongs to the operand even if '-' is also an operator: with the operators "+-",
// the operand of "-5+3" ends at 2, before the '+'.
std::size_t operandEnd(std::string_view s, std::size_t start, std::string_view operators) {
  std::size_t p = start;
  if (p < s.size() && s[p] == '-') ++p;
  while (p < s.size() && !isBlank(s[p]) && operators.find(s[p]) == std::string_view::npos) ++p;
  return p;
}

// The operand must fill a whole entry: in "W1@|W2@|", "W2" is found at 4, behind "@|" and before
// '@', and matches, while "W" at 0 is followed by '1' and does not.
bool isOperandWord(std::string_view words, std::string_view operand) {
  const std::size_t at = words.find(operand);
  if (at == std::string_view::npos) return false;
  const bool atStart = at == 0 || (at >= 2 && words.substr(at - 2, 2) == kAlternative);
  const std::size_t end = at + operand.size();
  return atStart && end < words.size() && words[end] == '@';
}

bool matchFormAlternative(const NcMatchContext& context, std::string_view alt, long kind,
                          std::string_view text, std::size_t& pos) {
  if (alt.size() >= 2 && alt[0] == '@' && (alt[1] == 'p' || alt[1] == 'v')) {
    // "@p12_" leaves "12" and so selects entry 12. The limit of nine digits keeps std::stol within
    // the range of a long.
    std::string digits(alt.substr(2));
    if (!digits.empty() && digits.back() == '_') digits.pop_back();
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
      return false;
    const std::string* form = context.subString(std::stol(digits));
    if (form == nullptr) return false;
    return context.matchParameterForm(*form, text, pos,
                                      static_cast<int>(alt[1] == 'p' ? kind : kind + kUseKindBase));
  }
  if (alt.substr(0, 2) == "@/") {
    // The search starts at 2 so that the opening "@/" is not taken for the closing one.
    const std::size_t end = alt.find("@/", 2);
    NumberFormat format;
    return end != std::string_view::npos && context.numberFormat(alt.substr(2, end - 2), format) &&
           matchNumber(text, pos, format);
  }
  // Other codes of '@' and a letter match nothing here; what remains is a form written in place,
  // passed without a kind.
  if (alt.size() >= 2 && alt[0] == '@' &&
      ((alt[1] >= 'a' && alt[1] <= 'z') || (alt[1] >= 'A' && alt[1] <= 'Z')))
    return false;
  return context.matchParameterForm(alt, text, pos, std::nullopt);
}

// The first operand form that matches at start wins.
bool matchOperandForms(const NcMatchContext& context, std::string_view forms, long kind,
                       std::string_view text, std::size_t& pos) {
  std::size_t from = 0;
  while (from <= forms.size()) {
    std::size_t sep = forms.find(kAlternative, from);
    if (sep == std::string_view::npos) sep = forms.size();
    // Each form starts from a fresh copy, so a failed one cannot move pos. Empty pieces, as behind
    // a trailing "@|", are skipped.
    std::size_t p = pos;
    if (sep > from && matchFormAlternative(context, forms.substr(from, sep - from), kind, text, p)) {
      pos = p;
      return true;
    }
    from = sep + kAlternative.size();
  }
  return false;
}

}  // namespace

bool matchTerm(const NcMatchContext& context, const TermEntries& entries, std::string_view text,
               std::size_t& pos) {
  std::string_view operators, words, forms;
  if (!entryText(context, entries.operators, operators) || !entryText(context, entries.words, words) ||
      !entryText(context, entries.forms, forms))
    return false;
  std::size_t p = skipBlanks(text, pos);
  for (bool first = true;; first = false) {
    p = skipBlanks(text, p);
    // The first operand is required, so an empty text fails below; the end of the text behind an
    // operator ends the term successfully.
    if (!first && p >= text.size()) break;
    const std::size_t end = operandEnd(text, p, operators);
    std::size_t reached = p;
    // A literal word takes the operand up to end, while a form decides for itself how far it
    // reaches.
    const bool matched = end > p && (isOperandWord(words, text.substr(p, end - p))
                                         ? (reached = end, true)
                                         : matchOperandForms(context, forms, entries.kind, text, reached));
    if (!matched) {
      pos = p;
      return false;
    }
    // Blanks are skipped only to look for an operator. If none follows, pos stays directly behind
    // the operand, before the blanks.
    const std::size_t next = skipBlanks(text, reached);
    p = reached;
    if (next >= text.size() || operators.find(text[next]) == std::string_view::npos) break;
    p = next + 1;
  }
  pos = p;
  return true;
}

}  // namespace nc
