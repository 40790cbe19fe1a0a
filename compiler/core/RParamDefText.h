#pragma once
// The R-parameter table text a client reads after a compile: each numbering
// run of a module appends its section. It belongs to the compile engine and
// only a new engine starts it empty.

#include <string>
#include <string_view>

namespace compiler {

class RParamDefText {
 public:
  void append(std::string_view section) { text_ += section; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace compiler
