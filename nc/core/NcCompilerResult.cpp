/*
 * Reads the compiler object after a compile and writes what it finds into the syntax definition's
 * result lines and definitions map. ReadCompileResult chooses the path by whether the definition
 * has a version text: with one, header replaces the old lines and the definitions are read anew;
 * without one, lines are at most appended and the definitions stay. The helpers copy COM strings
 * into std::string before any line is built.
 */
#include "nc/core/NcCompilerResult.h"

#include "compiler/interface/OstrelInterfaces.h"
#include "nc/core/NcCompileResult.h"
#include "nc/core/NcCompilerConstants.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "platform/com/BStr.h"

namespace nc {
namespace {

namespace com = platform::com;

std::string textOf(com::HRESULT (ostrel::ICompInf::*get)(com::BStr*), ostrel::ICompInf& c) {
  com::BStr value;
  if (com::failed((c.*get)(&value))) return {};
  return com::toAnsi(value);
}

struct Entry {
  std::int32_t level = 0, line = 0, column = 0;
  std::string source, message;
};

Entry readEntry(ostrel::IErrorsEntry& e) {
  Entry out;
  com::BStr source, message;
  e.get_LevelNr(&out.level);
  e.get_LineNr(&out.line);
  e.get_ColumnNr(&out.column);
  if (com::succeeded(e.get_Line(&source))) out.source = com::toAnsi(source);
  if (com::succeeded(e.get_Msg(&message))) out.message = com::toAnsi(message);
  return out;
}

void readDefinitions(ostrel::ICompInf& c, NcSyntaxDefinition& syntax) {
  // Cleared first, so definitions of an earlier compile do not survive when the new text is empty
  // or cannot be read.
  syntax.crossReference().ClearDefinitions();
  ReadRParamDefString(textOf(&ostrel::ICompInf::get_RParamDefString, c), syntax.crossReference());
}

void header(ostrel::ICompInf& c, const std::string& programPath, std::vector<std::string>& lines) {
  lines.clear();
  lines.push_back(textOf(&ostrel::ICompInf::get_CompilerVersion, c));
  lines.push_back(programPath);
  lines.push_back(compile::kSeparatorLine);
}

// The error list as result lines; the number of warnings.
int listEntries(ostrel::ICompInf& c, std::int32_t count, const std::string& resultText,
                std::vector<std::string>& lines) {
  com::ComPtr<com::IDispatch> dispatch;
  // With 0 warnings returned, the caller counts all entries as errors, even though none of them
  // could be listed.
  if (com::failed(c.get_Error(dispatch.put()))) return 0;
  auto entry = com::queryInterface<ostrel::IErrorsEntry>(dispatch.get(), ostrel::kIidErrorsEntry);
  if (!entry) return 0;
  std::vector<Entry> entries;
  for (std::int32_t i = 0; i < count; ++i) {
    // One entry object serves the whole list: the index selects what its getters deliver, so each
    // entry is copied before the index moves on.
    c.put_ErrIndex(i);
    entries.push_back(readEntry(*entry.get()));
  }
  int warnings = 0;
  for (const Entry& e : entries) warnings += e.level != 0 ? 1 : 0;
  // Known only after all entries are read, hence the two passes. Levels 1, 2, 1 give 3 warnings of
  // 3, and the result text goes on top; levels 0, 1 give 1 of 2, and only the entries are listed.
  if (warnings == count) {
    lines.push_back(resultText);
    lines.push_back(compile::kSeparatorLine);
  }
  for (const Entry& e : entries)
    for (std::string& l : ErrorEntryLines(e.line, e.column, e.message, e.source))
      lines.push_back(std::move(l));
  return warnings;
}

void addTextLines(const std::string& text, std::vector<std::string>& lines) {
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    std::string piece = text.substr(start, lf - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    lines.push_back(std::move(piece));
    start = lf + 1;
  }
  // The rest behind the last line feed is a line even when empty: "a\r\nb" gives "a" and "b",
  // "a\n" gives "a" and an empty line.
  lines.push_back(text.substr(start));
}

}  // namespace

NcCompileOutcome ReadCompileResult(ostrel::ICompInf& c, long result, const std::string& resultText,
                                   const std::string& programPath, NcSyntaxDefinition& syntax) {
  std::int32_t count = 0;
  c.get_ErrCount(&count);
  const bool hasVersion = !syntax.version.empty();
  auto& lines = syntax.resultLines;
  NcCompileOutcome out;
  if (count < 1 && result == 0) {
    // Leaves the lines of the program check and the definitions untouched.
    if (!hasVersion) return out;
    header(c, programPath, lines);
    lines.push_back(resultText);
    readDefinitions(c, syntax);
    return out;
  }
  int warnings = 0;
  if (hasVersion) {
    header(c, programPath, lines);
    warnings = listEntries(c, count, resultText, lines);
    readDefinitions(c, syntax);
  } else if (count > 0) {
    // The check's lines said nothing of what the compile found: its
    // entries follow them, so a failed compile never reads as a clean one.
    lines.push_back(compile::kSeparatorLine);
    warnings = listEntries(c, count, resultText, lines);
  }
  out.errors = count - warnings;
  out.errorEntry = out.errors > 0;
  // A positive result counts as one error even if the list holds only warnings: 2 warnings and
  // result 3 give errors 1, while errorEntry, set before, stays false.
  if (result > 0 && out.errors == 0) {
    addTextLines(resultText, lines);
    out.errors = 1;
  }
  return out;
}

}  // namespace nc
