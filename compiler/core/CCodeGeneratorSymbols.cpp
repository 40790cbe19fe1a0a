// R-parameters and variables of the code generator: symbol use, numbering
// against the module's R-parameter file, the R-parameter table text and the
// cross-reference lines.

#include "compiler/core/CCodeGenerator.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"
#include "compiler/core/RParamDefText.h"
#include "compiler/core/RParamFile.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <charconv>

namespace compiler {
namespace {

// The prefix and the number as "%0<width>ld" writes it (a sign counts
// toward the width); called for every R-parameter and variable used.
std::string symbolName(char prefix, long number, std::size_t width) {
  // Twenty-four characters hold the longest 64-bit long with its sign (20), so to_chars cannot run
  // out of room and its error code is not looked at.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  std::string out(1, prefix);
  // The sign is written before the zeros and uses up one place of the width: -5 with prefix R and
  // width 3 gives "R-05", while 7 gives "R007".
  if (number < 0) {
    out += '-';
    text.remove_prefix(1);
    width = width > 0 ? width - 1 : 0;
  }
  // The width is a minimum. A longer number keeps all its digits, so 1234 with width 3 becomes
  // "R1234".
  if (text.size() < width) out.append(width - text.size(), '0');
  out += text;
  return out;
}

}  // namespace

bool CCodeGenerator::symbolAction(int n, ActionContext& ctx) {
  switch (n) {
    case 4:
      return rParamUse(ctx);
    case 5:
      rparOffset();
      return true;
    case 23:
      useSymbol(variables_, symbolName('B', ctx.x, 2), ctx.x, ctx.t, ctx);
      return true;
    default:
      useSymbol(variables_, symbolName('C', ctx.x, 2), ctx.x, ctx.t, ctx);
      return true;
  }
}

bool CCodeGenerator::rParamUse(ActionContext& ctx) {
  // The position is taken before the two zero bytes are added, so it points at the first of them.
  // rparOffset later writes the parameter's index there, which is known only when all parameters
  // have been collected.
  rRefs_.push_back({ctx.x, codePosition()});
  pending_.insert(pending_.end(), 2, 0);
  useSymbol(rSymbols_, symbolName('R', ctx.x, 3), ctx.x, ctx.t, ctx);
  return true;
}

void CCodeGenerator::useSymbol(std::map<std::string, Symbol>& symbols, std::string name, long number,
                               int type, const ActionContext& ctx) {
  const std::string line = std::to_string(ctx.lineNumber);
  auto [it, fresh] = symbols.try_emplace(name, Symbol{number, "X" + line, type, false});
  if (fresh) return;
  Symbol& symbol = it->second;
  symbol.references += ", " + line;
  // Type 0 means no type is known yet, so the first use that brings one settles it. After that the
  // stored type stays, even when a later use disagrees.
  if (symbol.type == 0) {
    symbol.type = type;
    return;
  }
  // A differing type is an error for R-parameters alone; B and C variables pass here. The conflict
  // mark stays on the symbol until rparOffset turns it into a link error.
  if (type == 0 || type == symbol.type || name[0] != 'R') return;
  rawLineError(ctx.lineNumber, msg::kRParamTypeConflict, name);
  symbol.conflict = true;
}

void CCodeGenerator::rparOffset() {
  std::vector<RParamFileEntry> list = readRParamFile(path::replaceExtension(modulePath_, ".fhr"), messages_);
  // Entries the module uses itself are dropped from the file's list, because the loop below adds
  // them again with the type found in the program. Otherwise such a number would be listed twice
  // and shift the indexes after it.
  std::erase_if(list,
                [&](const RParamFileEntry& e) { return rSymbols_.contains(symbolName('R', e.number, 3)); });
  std::vector<std::pair<long, int>> used;
  bool conflict = false;
  for (const auto& [name, symbol] : rSymbols_) {
    list.push_back({symbol.number, symbol.type, '1'});
    used.emplace_back(symbol.number, symbol.type);
    conflict = conflict || symbol.conflict;
  }
  // A parameter's index is its rank by number, so the sort must come before the lookups. If the
  // file lists 5 and 20 and the module uses 10 and 20, the list is 5, 10, 20: uses of 10 get index
  // 1 and uses of 20 get 2.
  std::stable_sort(list.begin(), list.end(),
                   [](const RParamFileEntry& a, const RParamFileEntry& b) { return a.number < b.number; });
  std::stable_sort(rRefs_.begin(), rRefs_.end(),
                   [](const RReference& a, const RReference& b) { return a.number < b.number; });
  for (const RReference& ref : rRefs_) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const RParamFileEntry& e) { return e.number == ref.number; });
    if (it == list.end()) throwPlain(messages_, msg::kRParamNotListed);
    const auto index = it - list.begin();
    if (index > kMaxRParamIndex) throwPlain(messages_, msg::kRParamIndexTooHigh);
    writeAt(ref.position, 's', index);
  }
  if (conflict) options_.linkError = true;
  numberRParams(used);
}

// Appends "<count> V3 R%03d <type> ..." in name order.
void CCodeGenerator::numberRParams(const std::vector<std::pair<long, int>>& used) {
  // Parameters 5 of type 1 and 10 of type 2 give "2 V3 R005 1 R010 2 ", with a space at the end.
  // Without any parameter the section is "0 V3 ".
  std::string section = std::to_string(used.size()) + " V3 ";
  for (const auto& [number, type] : used) section += platform::text::format("R%03ld %d ", number, type);
  rParamText_->append(section);
}

void CCodeGenerator::crossRefOutput() {
  if (!options_.crossRefWanted) return;
  xrefRParams_.clear();
  xrefVariables_.clear();
  xrefLabelLines_.clear();
  for (const auto& [name, symbol] : rSymbols_) xrefRParams_.push_back(name + " : " + symbol.references);
  for (const auto& [name, symbol] : variables_) xrefVariables_.push_back(name + " : " + symbol.references);
  // Works on copies, so the label and jump lists that are still to be resolved stay unchanged.
  std::vector<Reference> labels = xrefLabels_, jumps = xrefJumps_;
  labels.insert(labels.end(), labels_.begin(), labels_.end());
  jumps.insert(jumps.end(), jumpRefs_.begin(), jumpRefs_.end());
  std::map<std::string, std::string> byName;
  for (const Reference& label : labels) {
    // Keeps numeric labels only. The "$" labels that JMPSWITCH makes for its breaks are left out.
    if (label.name.empty() || label.name[0] < '0' || label.name[0] > '9') continue;
    const std::string line = std::to_string(label.line);
    auto [it, fresh] = byName.try_emplace(label.name, "L" + label.name + " : X" + line);
    if (!fresh) it->second += ", X" + line;
  }
  for (const Reference& jump : jumps) {
    const auto it = byName.find(jump.name);
    if (it != byName.end()) it->second += platform::text::format(", %d", jump.line);
  }
  for (auto& [name, line] : byName) xrefLabelLines_.push_back(std::move(line));
  options_.crossRefReady = true;
}

const std::vector<std::string>& CCodeGenerator::crossRefLines(CrossRefKind kind) const {
  switch (kind) {
    case CrossRefKind::kRParams:
      return xrefRParams_;
    case CrossRefKind::kVariables:
      return xrefVariables_;
    default:
      return xrefLabelLines_;
  }
}

}  // namespace compiler
