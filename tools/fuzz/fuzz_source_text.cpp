// Runs the sample dialect's preprocessing steps on arbitrary source text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/core/CBinFile.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "tools/fuzz/FuzzDialect.h"

namespace {

// Runs the input, freed of carriage returns, through the preprocessing steps that the dialect's
// table lists, in the table's order. The steps share one source text, so each works on what the
// previous one left, and they collect errors in one list. Afterwards every remaining line is read
// back.
const compiler::Messages& kMessages = fuzz::dialectMessages();
using fuzz::dialect;

// Building a string_view from a null pointer is undefined, so an absent marker or keyword becomes
// empty text.
std::string_view orEmpty(const char* s) { return s ? s : ""; }

// Maps a listed step name to its CSourceText method; a name without a branch here does nothing.
void runStep(compiler::CSourceText& src, std::string_view name, const compiler::CSyntaxTable& t,
             compiler::CErrorList& errors, compiler::COptionSet& options) {
  if (name == "nc_mod")
    src.ncMod();
  else if (name == "nc_upper")
    src.ncUpper();
  else if (name == "nc_comdel")
    src.ncComdel(orEmpty(t.lineCommentMarker()), orEmpty(t.inlineCommentMarker()));
  else if (name == "nc_dellzeile")
    src.ncDellzeile();
  else if (name == "kvx_del_verein")
    src.kvxDelVerein(errors, options);
  else if (name == "pre_def")
    src.preDef(orEmpty(t.defineKeyword()), errors, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const compiler::CSyntaxTable& t = dialect();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  compiler::stripCarriageReturns(bytes);
  compiler::CSourceText src(kMessages);
  compiler::CErrorList errors;
  compiler::COptionSet options;
  try {
    src.SetText(bytes);
    for (int i = 0; i < t.listCount(compiler::CSyntaxTable::kPreprocessing); ++i)
      runStep(src, t.listName(compiler::CSyntaxTable::kPreprocessing, i), t, errors, options);
  } catch (const compiler::CAtlException&) {
    // Ends the run as a normal result; an exception of an unrelated type would escape and count as
    // a crash.
    return 0;
  }
  std::size_t sum = 0;
  for (std::size_t k = 0; k < src.count(); ++k) sum += std::string(src.line(k)).size();
  // Uses the sum so that the reads above are not dropped as dead code; for real line lengths this
  // yields 0.
  return sum == static_cast<std::size_t>(-1);
}
