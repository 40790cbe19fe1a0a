#pragma once
// What a semantic action sees of the statement parser: the current line and
// input position (actions may move the input and change the line's number
// text in place) and the parser's value registers.

#include <cstddef>
#include <string_view>

namespace compiler {

struct ActionContext {
  std::size_t lineIndex = 0;
  int lineNumber = 0;
  char* lineStart = nullptr;   // the current source line, NUL-terminated
  std::size_t lineOffset = 0;  // its offset in the source buffer (error positions)
  char* input = nullptr;       // the input position
  long x = 0;                  // integer x
  double xr = 0;               // real x
  long s = 0;
  double sr = 0;
  int t = 0;                   // type register (@T)
  std::string_view token;      // the last token
  const char* mark = nullptr;  // the @Ab mark
  std::size_t literalLength = 0;
  char* savedInput = nullptr;  // actions 29 and 30
  int module = 0;
  std::string_view rulePosition;  // rule text for fatal rule errors

  std::size_t inputOffset() const { return lineOffset + static_cast<std::size_t>(input - lineStart); }
};

}  // namespace compiler
