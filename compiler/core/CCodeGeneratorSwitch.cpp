// Jump switch tables of the code generator: JMPSWITCH with and without a
// table, its cases, breaks and end, the statement check inside an open
// switch and the tables appended to the program's code.

#include "compiler/core/CCodeGenerator.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "platform/text/Text.h"

#include <array>

namespace compiler {
namespace {

constexpr std::array<std::string_view, 5> kSwitchStatements{"JMPCASE", "JMPDEFAULT", "JMPBREAK", "JMPSWITCH",
                                                            "END JMPSWITCH"};
constexpr std::size_t kSwitchHeadBytes = 3;  // opcode byte and 16-bit value before the table index
constexpr std::size_t kValueBack = 4;        // from the pointer back over the index to the value

// The target of JMPBREAK: "$" and the switch's index.
std::string breakLabel(int index) { return platform::text::format("$%d", index); }

std::string markedText(const ActionContext& ctx) {
  if (!ctx.mark || ctx.mark > ctx.input) return {};
  return std::string(ctx.mark, static_cast<std::size_t>(ctx.input - ctx.mark));
}

}  // namespace

bool CCodeGenerator::switchAction(int n, ActionContext& ctx) {
  switch (n) {
    case 33:
      return defineSwitch(ctx);
    case 34:
      return selectSwitch(ctx);
    case 35:
      return switchCase(ctx.x, false, ctx);
    case 36:
      return switchBreak(ctx);
    case 37:
      return switchCase(0, true, ctx);
    case 38:
      return endSwitch(ctx);
    case 39:
      return jmpSwitch0(ctx.lineNumber);
    default:
      return switchWithoutTable(ctx);
  }
}

bool CCodeGenerator::statementCheck(std::string_view keyword, std::size_t linePosition, int line) {
  if (currentSwitch_ < 0 || afterCase_ || keyword == "M02" || keyword == "M17") {
    noCaseReported_ = false;
    return true;
  }
  for (std::string_view name : kSwitchStatements)
    if (keyword == name) {
      noCaseReported_ = false;
      return true;
    }
  if (!noCaseReported_) errors_.addRaw(0, line, linePosition, msg::kNoCaseYet);
  noCaseReported_ = true;
  return false;
}

bool CCodeGenerator::defineSwitch(ActionContext& ctx) {
  const std::string name = markedText(ctx);
  bool failed = false;
  if (switches_.size() >= kMaxSwitchTables) {
    rawError(ctx, msg::kTooManySwitches, ctx.inputOffset());
    failed = true;
  }
  for (const SwitchTable& t : switches_)
    if (t.caseCount > 0 && t.name == name) {
      rawError(ctx, msg::kSwitchDefinedTwice, ctx.inputOffset());
      failed = true;
      break;
    }
  if (failed) return false;
  if (pending_.size() < kSwitchHeadBytes) fatal(msg::kSwitchCodeShort, ctx);
  const std::size_t head = pending_.size() - kSwitchHeadBytes;
  SwitchTable table{name,
                    pending_[head],
                    static_cast<std::uint16_t>((pending_[head + 1] << 8) | pending_[head + 2]),
                    std::max(ctx.s, 0L),
                    {},
                    false,
                    0};
  table.cases.assign(static_cast<std::size_t>(table.caseCount) + 1, kUnsetCase);
  append('s', static_cast<std::int64_t>(switches_.size()));
  table.pointerPosition = codePosition();
  pending_.insert(pending_.end(), 4, 0);
  switches_.push_back(std::move(table));
  return true;
}

bool CCodeGenerator::selectSwitch(ActionContext& ctx) {
  const std::string name = markedText(ctx);
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    SwitchTable& t = switches_[i];
    if (t.caseCount == 0 || t.name != name) continue;
    if (t.used) {
      rawError(ctx, msg::kSwitchUsedTwice, ctx.inputOffset());
      return false;
    }
    t.used = true;
    append('c', static_cast<std::int64_t>(i));
    currentSwitch_ = static_cast<int>(i);
    afterCase_ = false;
    return true;
  }
  rawError(ctx, msg::kSwitchUnknown, ctx.inputOffset());
  return false;
}

bool CCodeGenerator::switchCase(long which, bool isDefault, ActionContext& ctx) {
  if (currentSwitch_ < 0) {
    rawError(ctx, isDefault ? msg::kDefaultWithoutSwitch : msg::kCaseWithoutSwitch, ctx.inputOffset());
    return false;
  }
  SwitchTable& t = switches_[static_cast<std::size_t>(currentSwitch_)];
  if (t.caseCount == 0 && which != 0) {
    afterCase_ = true;
    return true;
  }
  if (which < 0 || which > t.caseCount) {
    rawError(ctx, msg::kCaseOutOfRange, ctx.inputOffset());
    return false;
  }
  std::int64_t& position = t.cases[static_cast<std::size_t>(which)];
  if (position != kUnsetCase) {
    rawError(ctx, isDefault ? msg::kDefaultTwice : msg::kCaseTwice, ctx.inputOffset());
    return false;
  }
  position = static_cast<std::int64_t>(codePosition());
  afterCase_ = true;
  return true;
}

bool CCodeGenerator::switchBreak(ActionContext& ctx) {
  if (currentSwitch_ < 0) {
    rawError(ctx, msg::kBreakWithoutSwitch, ctx.inputOffset());
    return false;
  }
  addJumpRef(breakLabel(currentSwitch_), ctx);
  afterCase_ = false;
  return true;
}

bool CCodeGenerator::endSwitch(ActionContext& ctx) {
  if (currentSwitch_ < 0) {
    rawError(ctx, msg::kEndWithoutSwitch, ctx.inputOffset());
    return false;
  }
  SwitchTable& t = switches_[static_cast<std::size_t>(currentSwitch_)];
  const int index = currentSwitch_;
  currentSwitch_ = -1;
  afterCase_ = false;
  if (t.cases[0] == kUnsetCase) {
    rawError(ctx, msg::kNoDefault, ctx.inputOffset());
    return false;
  }
  for (std::int64_t& position : t.cases)
    if (position == kUnsetCase) position = t.cases[0];
  addLabel(breakLabel(index), ctx);
  return true;
}

bool CCodeGenerator::switchWithoutTable(ActionContext& ctx) {
  if (currentSwitch_ >= 0) {
    rawError(ctx, msg::kSwitchOpen, ctx.inputOffset());
    return false;
  }
  currentSwitch_ = static_cast<int>(switches_.size());
  switches_.push_back({{}, 0, 0, 0, std::vector<std::int64_t>(1, kUnsetCase), true, 0});
  afterCase_ = false;
  return true;
}

bool CCodeGenerator::jmpSwitch0(int line) {
  if (currentSwitch_ < 0) return true;
  rawLineError(line, msg::kSwitchLeftOpen);
  options_.linkError = true;
  quiet_ = true;
  currentSwitch_ = -1;
  afterCase_ = false;
  return false;
}

// Each table with cases gets the code length written at its pointer and is
// appended: index, opcode, value, case count and the case positions. Tables
// of switches without a table (no cases) are skipped, so a table defined
// after one still gets its pointer.
void CCodeGenerator::jmpSwitchOffset() {
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    SwitchTable& t = switches_[i];
    if (t.caseCount == 0) continue;
    writeAt(t.pointerPosition, 'l', static_cast<std::int64_t>(code_.size()));
    // The value of a table named after an R-parameter is its index, known
    // only after numbering: read it again where the definition left it.
    if (!t.name.empty() && t.name[0] == 'R' && t.pointerPosition >= kValueBack) {
      const std::size_t at = t.pointerPosition - kValueBack;
      t.value = static_cast<std::uint16_t>((byteAt(at) << 8) | byteAt(at + 1));
    }
    append('c', static_cast<std::int64_t>(i));
    append('c', t.opcode);
    append('s', t.value);
    append('s', t.caseCount);
    for (std::int64_t position : t.cases) append('l', position == kUnsetCase ? 0 : position);
    commit();
  }
}

}  // namespace compiler
