#pragma once
// Character classes of NC program text (ASCII; the files are code page 1252).

namespace nc {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace nc
