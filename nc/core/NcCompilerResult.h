#pragma once
// Turns the end of a compile into the result lines of the program's syntax
// definition: the compiler's version, the program, its result text or one
// error line (and the marked source line) per entry of its error list; the
// R-parameter definitions it found go into the definitions map.

#include <string>
#include <vector>

namespace ostrel {
class ICompInf;
}

namespace nc {

class NcSyntaxDefinition;

struct NcCompileOutcome {
  int errors = 0;           // entries of level 0, or 1 for a failure without entries
  bool errorEntry = false;  // the list holds an entry of level 0
};

// compiler: the object whose compile ended with result; resultText: the
// text of its result event. Without a version text in the syntax definition
// the lines of the program check stay, followed by the compiler's entries
// when it found any.
NcCompileOutcome ReadCompileResult(ostrel::ICompInf& compiler, long result, const std::string& resultText,
                                   const std::string& programPath, NcSyntaxDefinition& syntax);

}  // namespace nc
