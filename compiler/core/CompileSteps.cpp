/*
 * Runs one preprocessing step, chosen by name, on the objects gathered in PreprocessingTargets.
 * The name is turned into an index; the lowest indexes are option switches and share one call, the
 * others each lead to one step of the source text or the code generator.
 */
#include "compiler/core/CompileSteps.h"

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"

namespace compiler {
namespace {

constexpr int kLastSwitch = 9;  // steps 0 to 9 are the option switches
// Continues the numbering after the switches, from 10 to 17, and must keep the order of the
// indexes that preprocessingStepIndex returns.
enum Step { kNcMod = 10, kNcUpper, kNcComdel, kNcDellzeile, kKvxDelVerein, kKvxInit, kKvxBeginnRes, kPreDef };

// A string_view must not be built from a null pointer, so a text the table lacks becomes an empty
// one.
std::string_view orEmpty(const char* s) { return s ? std::string_view(s) : std::string_view(); }

}  // namespace

bool runPreprocessingStep(std::string_view name, PreprocessingTargets& t) {
  const int index = preprocessingStepIndex(name);
  if (index < 0) return false;
  // The character after the slash selects the switch: "/s" passes 's'.
  if (index <= kLastSwitch) return t.options.applySwitch(name[1]);
  switch (index) {
    case kNcMod:
      t.source.ncMod();
      break;
    case kNcUpper:
      t.source.ncUpper();
      break;
    case kNcComdel:
      t.source.ncComdel(orEmpty(t.table.lineCommentMarker()), orEmpty(t.table.inlineCommentMarker()));
      break;
    case kNcDellzeile:
      t.source.ncDellzeile();
      break;
    case kKvxDelVerein:
      t.source.kvxDelVerein(t.errors, t.options);
      break;
    case kKvxInit:
      t.generator.kvxInit();
      break;
    case kKvxBeginnRes:
      t.generator.kvxBeginnRes();
      break;
    // Takes index 17, kPreDef, and would also take any higher one, so a new step needs its own
    // case above.
    default:
      t.source.preDef(orEmpty(t.table.defineKeyword()), t.errors, t.options);
      break;
  }
  return true;
}

}  // namespace compiler
