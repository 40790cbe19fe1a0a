/*
 * Small conversions shared by the value and definition telegrams, all without state. The senders
 * use them to write fixed-width fields, and the reply parsers use scanNumberText and hexDigitValue
 * to read the text back.
 */
#include "iflib/selvar/RmTexts.h"

#include <cstdio>

namespace iflib::selvar {

char rmKind(const char* kind) {
  if (kind == nullptr) return 0;
  return (kind[0] == 'R' || kind[0] == 'M') ? kind[0] : 0;
}

char rmSetChar(int set) {
  if (set == 1) return '0';
  if (set == 2) return '1';
  if (set == 0) return 'X';
  return 0;
}

std::string rmFileField(const std::string& name) {
  constexpr std::size_t kWidth = 13;
  if (name.size() >= kWidth) return name.substr(0, kWidth);
  return std::string(kWidth - name.size(), ' ') + name;
}

std::string rmNumber(const ParamDefEintrag& r) {
  char text[16];
  // Three digits are the minimum, not a limit: 5 becomes "005", while 1234 keeps its four digits.
  std::snprintf(text, sizeof text, "%.3d", static_cast<int>(r.paramNumber));
  return text;
}

std::string hex(unsigned value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, value);
  return text;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool leftOut(const ParamDefEintrag& r) { return r.transferMark == '2'; }

bool scanNumberText(std::string_view text, std::size_t& pos, std::string& value) {
  // Works on a copy of the position, so pos stays put on failure; value is cleared in any case.
  std::size_t p = pos;
  value.clear();
  if (p < text.size() && text[p] == '-') {
    value += '-';
    ++p;
  }
  while (p < text.size() && text[p] == ' ') ++p;
  // Starting behind the blanks keeps them out of the value: "- 5.2" gives "-5.2".
  const std::size_t start = p;
  bool digit = false;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    ++p;
    digit = true;
  }
  if (p < text.size() && text[p] == '.') {
    ++p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
      ++p;
      digit = true;
    }
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (!digit) return false;
  // An exponent ("1.5E3") belongs to the number when digits follow it.
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e')) {
    // Looked at through a separate position, so "1.5E" without digits gives "1.5" and leaves pos
    // on the E.
    std::size_t e = p + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
      while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
      p = e;
    }
  }
  value.append(text.substr(start, p - start));
  pos = p;
  return true;
}

}  // namespace iflib::selvar
