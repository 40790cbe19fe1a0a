/*
 * Looks up message texts by number, builds the headed forms used for exceptions, and changes the
 * case of Windows-1252 text. Every form goes through Messages::text, so the length limit and the
 * "$<n>" fallback hold for each text before it is put together. The case functions work byte by
 * byte through fixed mappings and do not depend on the locale.
 */
#include "compiler/core/Messages.h"

#include "compiler/core/CompilerConstants.h"
#include "compiler/core/MessageNumbers.h"

#include <string>

namespace compiler {
namespace {

unsigned char upper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // The accented letters lie 0x20 above their capitals: 0xE4 becomes 0xC4. 0xF7 is the division
  // sign and no letter, and 0xFF has its capital outside this block, at 0x9F.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    case 0xFF:
      return 0x9F;
    default:
      return c;
  }
}

unsigned char lower1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // The way back from upper1252; 0xD7 is the multiplication sign. 0xDF, the sharp s, is outside
  // the range and stays as it is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

std::string_view skipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

}  // namespace

std::string Messages::text(int number) const {
  if (source_) {
    if (auto t = source_->lookup(number)) {
      // Cuts by bytes, which cannot split a character in a single-byte code page.
      if (t->size() > kMaxMessageChars) t->resize(kMaxMessageChars);
      return *t;
    }
  }
  return "$<" + std::to_string(number) + ">";
}

std::string Messages::errorWord() const { return upperCase(text(msg::kErrorWord)); }

std::string Messages::plainForm(int number) const {
  return errorWord() + " (" + std::to_string(number) + "): " + text(number);
}

std::string Messages::fatalRuleForm(int number, std::string_view rulePosition) const {
  // Blanks go before the cut, so that the 15 characters kept are spent on the rule itself. The
  // dots follow even when nothing was cut.
  std::string_view rule = skipBlanks(rulePosition);
  if (rule.size() > kFatalExcerptChars) rule = rule.substr(0, kFatalExcerptChars);
  std::string out = errorWord() + " (" + std::to_string(number) + "):  " + text(number);
  out += "  Text: ";
  out += rule;
  out += "...";
  return out;
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(upper1252(static_cast<unsigned char>(c)));
  return out;
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(lower1252(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace compiler
