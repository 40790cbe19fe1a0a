#pragma once
// The R-parameter definitions of a module as the compiler needs them, read
// from "<module>.fhr". Layout (text, one field per line):
//
//   header   "-3 <last> <version>"  new layout, 15 lines per record
//            "<last>"               old layout, 13 lines per record
//   records  <last> + 1 of them; the compiler reads line 2 (kind digit as a
//            character code: type = value - 48), line 4 (R number) and, in
//            the new layout, line 14 (transfer mark: "0" marks a definition
//            made by hand, which stays in the numbering list)
//
// Only hand-made definitions of the new layout enter the list; the others
// were made by an earlier compile and are numbered anew from the program.
// A file that cannot be read, whose header or numbers are not numbers, whose
// kind is no character code, or whose count promises more records than its
// lines hold fails with 274.

#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class Messages;

struct RParamFileEntry {
  long number;
  int type;
  char marker;  // '0' from the file, '1' used by the program
};

std::vector<RParamFileEntry> readRParamFile(std::string_view path, const Messages& messages);

}  // namespace compiler
