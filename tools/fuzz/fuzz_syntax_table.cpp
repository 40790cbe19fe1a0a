// Loads arbitrary bytes as a syntax table and looks a few texts up in it:
// a damaged table must fail with its message, never read outside the image.

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"

// Loads the input as a table image and, if that succeeds, walks it through its lookups and its
// index-based accessors. The lookups use fixed texts, including empty and non-ASCII ones. Copying
// each returned name, rule or value into a string reads it up to its end, so a bad offset shows up
// as a bad read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const compiler::Messages messages;
  compiler::CSyntaxTable table(messages);
  try {
    table.LoadImage(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const compiler::CAtlException&) {
    return 0;
  }
  // The second literal is split because a hex escape takes every hex digit that follows, so "01"
  // would otherwise join it.
  for (const char* text : {"G01 X10",
                           "\xB6"
                           "01",
                           "DEFINE A 1", "", "zzz", "\xFF"}) {
    // Resumes one past the last match, so a hit at index 4 continues from 5 and no entry is found
    // twice.
    for (auto m = table.statementLookup(text); m; m = table.statementLookup(text, m->index + 1)) {}
    (void)table.subRuleLookup(text);
  }
  std::string keyword = "X";
  for (auto m = table.defaultStatementLookup(keyword, 0); m;
       m = table.defaultStatementLookup(keyword, m->index + 1)) {}
  std::size_t sum = 0;
  for (int i = 0; i < table.statementCount(); ++i)
    sum += std::string(table.statementName(i)).size() + std::string(table.statementRule(i)).size();
  for (int i = 0; i < table.subRuleCount(); ++i)
    sum += std::string(table.subRuleName(i)).size() + std::string(table.subRuleValue(i)).size();
  // A single entry may be null, which std::string must not be given.
  for (int s = 0; s < compiler::CSyntaxTable::kSingleCount; ++s)
    if (const char* t = table.single(static_cast<compiler::CSyntaxTable::Single>(s)))
      sum += std::string(t).size();
  for (int l = 0; l < compiler::CSyntaxTable::kListCount; ++l) {
    const auto list = static_cast<compiler::CSyntaxTable::List>(l);
    for (int i = 0; i < table.listCount(list); ++i) sum += std::string(table.listName(list, i)).size();
  }
  return sum == static_cast<std::size_t>(-1);
}
