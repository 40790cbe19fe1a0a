#pragma once
// The sample NC dialect's syntax table, built once from its definition text,
// for the harnesses that run source text through the compiler.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/core/CBinFile.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Messages.h"

namespace fuzz {

inline const compiler::Messages& dialectMessages() {
  static const compiler::Messages messages;
  return messages;
}

inline const compiler::CSyntaxTable& dialect() {
  static compiler::CSyntaxTable table = [] {
    std::ifstream in(SUITE_SOURCE_DIR "/compiler/tests/data/dialect/def.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    if (bytes.empty()) std::abort();  // the harness is useless without its table
    compiler::stripCarriageReturns(bytes);
    compiler::CSyntaxTable t(dialectMessages());
    t.LoadImage(compiler::CSyntaxTableBuilder(dialectMessages()).BuildImage(bytes));
    return t;
  }();
  return table;
}

}  // namespace fuzz
