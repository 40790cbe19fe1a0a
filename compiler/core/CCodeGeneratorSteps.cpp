// Jumps, labels, blocks and the steps the syntax table names for the code
// generator: resolving, padding, the program end and the code file.

#include "compiler/core/CCodeGenerator.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"
#include "iflib/codec/Codec.h"
#include "platform/fs/Fs.h"

#include <unordered_map>

namespace compiler {
namespace {

constexpr std::uint8_t kProgramEnd[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x20};
// The limits of a signed 16-bit value, which is how writeDistance stores the distance.
constexpr std::int64_t kMinDistance = -32768;
constexpr std::int64_t kMaxDistance = 32767;

// Names with a leading $ get no message when undefined or unused, but an undefined one still sets
// the link error.
bool startsWithDollar(const std::string& name) { return !name.empty() && name[0] == '$'; }

}  // namespace

void CCodeGenerator::addJumpRef(std::string name, const ActionContext& ctx) {
  // The position is taken before the two zero bytes are added, so it points at the slot that
  // writeDistance fills.
  jumpRefs_.push_back({codePosition(), std::move(name), ctx.lineNumber, false});
  pending_.insert(pending_.end(), 2, 0);
}

void CCodeGenerator::addLabel(std::string name, const ActionContext& ctx) {
  // A label takes no bytes; its position is that of the next byte emitted.
  labels_.push_back({codePosition(), std::move(name), ctx.lineNumber, false});
}

void CCodeGenerator::localJump(const ActionContext& ctx) {
  // The name is the number of the innermost open IF, or "-1" outside any IF. It pairs the jump
  // with the localLabel made under the same IF.
  localJumps_.push_back({codePosition(), std::to_string(innermostIfLabel()), ctx.lineNumber, false});
  pending_.insert(pending_.end(), 2, 0);
}

void CCodeGenerator::localLabel(const ActionContext& ctx) {
  localLabels_.push_back({codePosition(), std::to_string(innermostIfLabel()), ctx.lineNumber, false});
}

void CCodeGenerator::blockBegin(int kind, const ActionContext& ctx) {
  // The four bytes after this position will receive the position of the matching end.
  blocks_.push_back({kind, true, codePosition(), ctx.lineNumber, false});
  pending_.insert(pending_.end(), 4, 0);
}

void CCodeGenerator::blockEnd(int kind, const ActionContext& ctx) {
  blocks_.push_back({kind, false, codePosition(), ctx.lineNumber, false});
}

// Writes target - reference - 2 at the reference; false when out of range.
void CCodeGenerator::writeDistance(const Reference& ref, std::size_t target) {
  // Distances count from behind the two-byte slot: a jump at 100 to a label at 120 stores 18, and
  // a label right after the slot gives 0.
  const std::int64_t distance =
      static_cast<std::int64_t>(target) - static_cast<std::int64_t>(ref.position) - 2;
  if (distance % 2) throwPlain(messages_, msg::kOddDistance);
  writeAt(ref.position, 's', distance);
  if (distance < kMinDistance || distance > kMaxDistance) {
    rawLineError(ref.line, msg::kJumpTooFar, ref.name);
    options_.linkError = true;
  }
}

// Links every jump of the module to its label, reports undefined, duplicate and unused names, and
// then empties both lists. Code positions don't change here, since only slots that already exist
// are filled.
void CCodeGenerator::jumpOffset() {
  std::unordered_map<std::string, std::size_t> first;
  std::vector<std::size_t> nextSame(labels_.size(), labels_.size());
  // Walking backwards leaves the earliest label of each name in first, and chains the later ones
  // through nextSame. For A, B, A, first has A at 0 and nextSame[0] is 2; the value labels_.size()
  // means no later twin. Jumps therefore go to the first definition.
  for (std::size_t i = labels_.size(); i-- > 0;) {
    auto [it, fresh] = first.try_emplace(labels_[i].name, i);
    if (!fresh) {
      nextSame[i] = it->second;
      it->second = i;
    }
  }
  for (const Reference& ref : jumpRefs_) {
    const auto it = first.find(ref.name);
    if (it == first.end()) {
      if (!startsWithDollar(ref.name)) rawLineError(ref.line, msg::kUndefinedLabel, ref.name);
      options_.linkError = true;
      continue;
    }
    labels_[it->second].used = true;
    writeDistance(ref, labels_[it->second].position);
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (nextSame[i] == labels_.size()) continue;
    Reference& twin = labels_[nextSame[i]];
    rawLineError(twin.line, msg::kDuplicateLabel, twin.name);
    options_.linkError = true;
    // Marking the twin as used spares it a second message about being unused.
    twin.used = true;
  }
  for (const Reference& label : labels_)
    if (!label.used && !startsWithDollar(label.name))
      rawLineError(label.line, msg::kUnusedLabel, label.name, 1);
  options_.committed = true;
  // The copies have to be made before the lists are cleared, as crossRefOutput runs as a step of
  // its own.
  if (options_.crossRefWanted) {
    xrefLabels_.insert(xrefLabels_.end(), labels_.begin(), labels_.end());
    xrefJumps_.insert(xrefJumps_.end(), jumpRefs_.begin(), jumpRefs_.end());
  }
  jumpRefs_.clear();
  labels_.clear();
}

void CCodeGenerator::resolveLocal() {
  std::unordered_map<std::string, std::size_t> first;
  for (std::size_t i = 0; i < localLabels_.size(); ++i) {
    // The first local label of a name stays the target; a later one is only reported.
    if (first.try_emplace(localLabels_[i].name, i).second) continue;
    rawLineError(localLabels_[i].line, msg::kLocalLabelTwice, localLabels_[i].name);
    options_.linkError = true;
  }
  for (const Reference& ref : localJumps_) {
    const auto it = first.find(ref.name);
    if (it != first.end()) writeDistance(ref, localLabels_[it->second].position);
  }
  localJumps_.clear();
  localLabels_.clear();
  resolveBlocks();
}

void CCodeGenerator::resolveBlocks() {
  // After an error the blocks are dropped unresolved, so no length or position checks throw on top
  // of it.
  if (options_.anyError()) {
    blocks_.clear();
    return;
  }
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (!blocks_[i].begin) continue;
    // Finds the matching end by counting begins and ends of the same kind: for begin, begin, end,
    // end the first begin pairs with the last end. Other kinds are skipped, so blocks of different
    // kinds may overlap.
    int depth = 0;
    std::size_t j = i + 1;
    for (; j < blocks_.size(); ++j) {
      if (blocks_[j].kind != blocks_[i].kind) continue;
      if (blocks_[j].begin)
        ++depth;
      else if (depth == 0)
        break;
      else
        --depth;
    }
    if (j == blocks_.size()) {
      // An open block of kind 2 gets no message, but the link error is set all the same.
      if (blocks_[i].kind != 2) rawLineError(blocks_[i].line, msg::kBlockUnmatched);
      options_.linkError = true;
      continue;
    }
    blocks_[j].matched = true;
    if (blocks_[j].position % 2) throwPlain(messages_, msg::kBlockOdd);
    // Stores the end as an absolute code position, not as a distance like the jumps.
    writeAt(blocks_[i].position, 'l', static_cast<std::int64_t>(blocks_[j].position));
  }
  // The error state is asked again for each block, since the pass above may have changed it.
  for (const Block& b : blocks_)
    if (!options_.anyError() && !b.begin && !b.matched) throwPlain(messages_, msg::kBlockEndAlone);
  blocks_.clear();
}

bool CCodeGenerator::runPostParseStep(std::string_view name, std::string_view lastKeyword) {
  // True means only that the name is known; the results of ifLevel0 and jmpSwitch0 are dropped,
  // and their failures show through the error list and options.
  switch (postParseStepIndex(name)) {
    case 0:
      jumpOffset();
      return true;
    case 1:
      rparOffset();
      return true;
    case 2:
      codeSeven();
      return true;
    case 3:
      beginnEint();
      return true;
    case 4:
      ifLevel0();
      return true;
    case 5:
      crossRefOutput();
      return true;
    case 6:
      jmpSwitch0();
      return true;
    case 7:
      returnCheck(lastKeyword);
      return true;
    default:
      return false;
  }
}

bool CCodeGenerator::runFinalStep(std::string_view name, std::string_view baseName) {
  switch (finalStepIndex(name)) {
    case 0:
      codeFile(baseName);
      return true;
    case 1:
      jmpSwitchOffset();
      return true;
    case 2:
      progEnd();
      return true;
    default:
      return false;
  }
}

void CCodeGenerator::kvxInit() {
  headerPosition_ = 0;
  // The largest value lies outside any code, so action 13 throws unless action 12 has set a real
  // position.
  headerByte_ = static_cast<std::size_t>(-1);
}

void CCodeGenerator::codeSeven() { padTo7(); }

// Overwrites the first four bytes, so they must exist by then, for example through kvxBeginnRes;
// with less code writeAt throws.
void CCodeGenerator::beginnEint() { writeAt(0, 'l', headerPosition_); }

void CCodeGenerator::returnCheck(std::string_view lastKeyword) {
  if (lastKeyword == "M02" || lastKeyword == "M17") return;
  rawLineError(0, msg::kNoReturn);
  options_.linkError = true;
}

void CCodeGenerator::progEnd() {
  if (options_.anyError()) return;
  // Goes straight behind the committed bytes, so pending code has to be committed before this
  // step.
  code_.insert(code_.end(), std::begin(kProgramEnd), std::end(kProgramEnd));
}

void CCodeGenerator::codeFile(std::string_view baseName) {
  // The zeros that fill the last group are added to code_ itself, so the committed code grows with
  // the file. Pending bytes are not written.
  if (options_.anyError() || !options_.codeGeneration) return;
  while (code_.size() % kCodeFileGroup) code_.push_back(0);
  const std::string name = path::replaceExtension(baseName, ".COD");
  std::string file;
  file.reserve(iflib::codec::armouredSize(code_.size()));
  iflib::codec::armourEncode(code_, file);
  // The write replaces an existing file under its own spelling in one step,
  // so the folder is looked up once; a failed write takes the old code with
  // it, so that none is left beside a source it was not made from.
  const int err = platform::fs::writeAtomic(name, file);
  if (err == 0) return;
  platform::fs::removeFile(name);
  // Reports the code of the failed write; the outcome of the removal is ignored so that it cannot
  // hide the cause.
  throw CAtlFileException(cause::fromWinError(err), err, name);
}

}  // namespace compiler
