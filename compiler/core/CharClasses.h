#pragma once
// Character classes of the source and table texts. ASCII only: the texts are
// code page 1252, and no byte above 127 counts as a letter or digit here.

namespace compiler {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The value of a hexadecimal digit (isHexDigit holds).
inline int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
// A letter, digit or underscore: a character of a name.
inline bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_';
}

}  // namespace compiler
