// Parses arbitrary source text against the sample dialect's table: every
// line goes through preprocessing, the statement parser, the generator's
// actions and the post-parse steps. Source errors are raw errors; nothing
// may read outside the text or overflow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/core/CBinFile.h"
#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CErrorList.h"
#include "compiler/core/CLineParser.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/CompileSteps.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "tools/fuzz/FuzzDialect.h"

namespace {

const compiler::Messages& kMessages = fuzz::dialectMessages();
using fuzz::dialect;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using compiler::CSyntaxTable;
  const CSyntaxTable& t = dialect();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  compiler::stripCarriageReturns(bytes);
  compiler::CSourceText src(kMessages);
  compiler::CErrorList errors;
  compiler::COptionSet options;
  compiler::CCodeGenerator gen(kMessages, options, errors);
  compiler::CLineParser parser(kMessages, t, gen, errors, options);
  try {
    gen.reset();
    src.SetText(bytes);
    compiler::PreprocessingTargets targets{src, gen, t, errors, options};
    for (int i = 0; i < t.listCount(CSyntaxTable::kPreprocessing); ++i)
      compiler::runPreprocessingStep(t.listName(CSyntaxTable::kPreprocessing, i), targets);
    parser.parseModule(src, 0);
    // Numbering needs the module's R-parameter file, which a fuzz input has not.
    for (int i = 0; i < t.listCount(CSyntaxTable::kPostParse); ++i)
      if (std::string_view(t.listName(CSyntaxTable::kPostParse, i)) != "kvx_rpar_offset")
        gen.runPostParseStep(t.listName(CSyntaxTable::kPostParse, i), parser.keyword());
    gen.resolveLocal();
    gen.jmpSwitchOffset();
    gen.progEnd();
  } catch (const compiler::CAtlException&) {
    return 0;
  }
  return gen.committedCode().size() == static_cast<std::size_t>(-1);
}
