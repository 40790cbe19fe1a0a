#pragma once
// Checks an NC program line by line against the statement patterns of its
// syntax definition and collects labels, parameter definitions and uses into
// the definition's cross reference. Keyword numbers kEmptyKeyword and
// kUncheckedKeyword are found but never checked; a keyword number outside
// nc_syntax matches nothing.

#include <string>
#include <string_view>
#include <vector>

#include "nc/core/NcMatchContext.h"

namespace nc {

class NcSyntaxDefinition;

class NcProgramCheck {
 public:
  explicit NcProgramCheck(NcSyntaxDefinition& definition) : definition_(definition) {}

  // text already in upper case: 1 with the keyword number, or 0 with -1.
  int LookupKeyword(std::string_view text, int& number) const;
  // The column of the first error, or -1 when the line is correct or not
  // checked. Columns count in the line after its leading blanks.
  int CheckLine(std::string_view text, int line) const;
  // Checks every line (numbered from 1), then fills the definition's error
  // list, result lines and cross-reference arrays. 1 without errors, 0
  // otherwise. A line of kAnalyseLineChars or more is an error at column 0.
  int Analyse(const std::vector<std::string_view>& lines, const std::string& fileName);
  // The keyword of a line, for context help; -1 when none.
  int KeywordAt(std::string_view text) const;
  // The keyword of the statement up to the caret; -1 inside a comment or
  // when none.
  int StatementAt(std::string_view text) const;

  // Leading blanks dropped, cut at the comment introducer, trailing blanks
  // and line ends dropped, upper case.
  std::string PrepareLine(std::string_view text) const;

 private:
  void buildResultLines();
  std::string errorText(std::size_t index) const;

  NcSyntaxDefinition& definition_;
  // Number formats of the definition, parsed once per check object.
  mutable NumberFormatCache formats_;
};

}  // namespace nc
