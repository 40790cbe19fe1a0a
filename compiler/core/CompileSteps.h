#pragma once
// The steps a syntax table names for before parsing, run by name.

#include <string_view>

namespace compiler {

class CCodeGenerator;
class CErrorList;
class CSourceText;
class CSyntaxTable;
struct COptionSet;

struct PreprocessingTargets {
  CSourceText& source;
  CCodeGenerator& generator;
  const CSyntaxTable& table;
  CErrorList& errors;
  COptionSet& options;
};

// One step of the preprocessing list: an option switch ("/s" ... "/p"), a
// step of the source text or one of the generator's steps before parsing.
// False for a name the compiler does not know.
bool runPreprocessingStep(std::string_view name, PreprocessingTargets& t);

}  // namespace compiler
