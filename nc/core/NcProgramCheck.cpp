/*
 * Turns raw program lines into a normal form, finds their keyword and matches them against the
 * pattern stored under that keyword's number. A full analysis runs this over all lines while the
 * definition's cross reference collects, then adds the errors found across lines and writes the
 * results back into the definition. The lookups for a single line use the same keyword search but
 * leave out the pattern match.
 */
#include "nc/core/NcProgramCheck.h"

#include "nc/core/NcConstants.h"
#include "nc/core/NcKeywordLookup.h"
#include "nc/core/NcMatchContext.h"
#include "nc/core/NcPatternMatcher.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "platform/text/Text.h"

namespace nc {

namespace text = platform::text;

namespace {

std::string_view skipLeadingBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view dropTrailing(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

// With ";" as comment introducer, "  g1 x ;start" becomes "G1 X". Trailing blanks go after the
// comment is cut, so those in front of it vanish too. The introducer is searched before the change
// to upper case and must match in its own case.
std::string NcProgramCheck::PrepareLine(std::string_view line) const {
  std::string_view s = skipLeadingBlanks(line);
  const std::string& comment = definition_.nc_Kommentar;
  if (!comment.empty()) s = s.substr(0, s.find(comment));
  return text::toUpperAscii(dropTrailing(s));
}

int NcProgramCheck::LookupKeyword(std::string_view upper, int& number) const {
  number = lookupKeyword(definition_, upper);
  return number >= 0 ? 1 : 0;
}

// An unknown keyword, or one without a pattern, is reported as an error at column 0.
int NcProgramCheck::CheckLine(std::string_view line, int lineNumber) const {
  const std::string prepared = PrepareLine(line);
  int number = -1;
  if (!LookupKeyword(prepared, number)) return 0;
  if (number == kEmptyKeyword || number == kUncheckedKeyword) return -1;
  if (static_cast<std::size_t>(number) >= definition_.nc_syntax.size()) return 0;
  // The number formats are shared through formats_, so checking many lines does not start with an
  // empty cache each time.
  const NcMatchContext context(definition_, &definition_.crossReference(), lineNumber, &formats_);
  return matchPattern(context, definition_.nc_syntax[static_cast<std::size_t>(number)], prepared);
}

int NcProgramCheck::Analyse(const std::vector<std::string_view>& lines, const std::string& fileName) {
  NcCrossReference& xref = definition_.crossReference();
  xref.Clear();
  xref.SetCollecting(true);
  definition_.analysedFile = fileName;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i + 1);
    // The length is that of the raw line, with its leading blanks and comment.
    const int column = lines[i].size() >= kAnalyseLineChars ? 0 : CheckLine(lines[i], line);
    if (column >= 0) xref.AddError({CheckError::kSyntaxKind, CheckError::kSyntaxCode, line, "", column});
  }
  // Needs the labels and parameters of all lines, and has to come before buildResultLines, which
  // lists the errors present at that moment.
  xref.AddMapErrors();
  buildResultLines();
  definition_.definitionLines = xref.DefinitionLines();
  definition_.useLines = xref.UseLines();
  definition_.labelLines = xref.LabelLines();
  xref.SetCollecting(false);
  return xref.errors().empty() ? 1 : 0;
}

std::string NcProgramCheck::errorText(std::size_t index) const {
  return index < definition_.ncFehlerTexte.size() ? definition_.ncFehlerTexte[index] : std::string();
}

void NcProgramCheck::buildResultLines() {
  auto& result = definition_.resultLines;
  result.clear();
  const std::string& file = definition_.analysedFile;
  result.push_back(file.empty() ? std::string(" ????  No Name") : " .... " + file);
  const auto& errors = definition_.crossReference().errors();
  if (errors.empty()) result.push_back(errorText(0));
  for (const auto& e : errors) {
    std::string line = text::format("%5.5d", e.line) + " / ";
    std::size_t index = 1;
    if (e.kind == CheckError::kSyntaxKind) {
      line += text::format("I%3.3d", e.column);
    } else {
      line += e.text;
      index = e.kind == CheckError::kDefinitionKind ? 2 : (e.code == CheckError::kLabelUndefinedCode ? 3 : 4);
    }
    result.push_back(line + " : " + errorText(index));
  }
}

int NcProgramCheck::KeywordAt(std::string_view line) const {
  const std::string prepared = PrepareLine(line);
  int first = -1;
  if (!LookupKeyword(prepared, first)) return -1;
  int second = -1;
  // Looks again as if an operand followed; a keyword found that way takes precedence over the one
  // found for the bare line.
  if (LookupKeyword(prepared + " xx", second)) return second;
  return first;
}

int NcProgramCheck::StatementAt(std::string_view line) const {
  const std::string& comment = definition_.nc_Kommentar;
  if (!comment.empty() && line.find(comment) != std::string_view::npos) return -1;
  int number = -1;
  // Trailing blanks are kept here, unlike in PrepareLine, so the search sees a blank typed just
  // before the caret.
  LookupKeyword(text::toUpperAscii(skipLeadingBlanks(line)), number);
  return number;
}

}  // namespace nc
