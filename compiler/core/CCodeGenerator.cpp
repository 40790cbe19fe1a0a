/*
 * Keeps the bytes that rule actions emit and gives them one run of positions: values go to the end
 * of pending_, commit moves them behind code_, and reads or patches by position reach both.
 * Snapshot and restore work on list sizes, so an attempt is undone by cutting the lists back.
 * Reservations are gaps in pending_ that are filled once their value has been emitted behind them.
 * Call reset before a compile, since it empties the state that the actions, steps and switch
 * handling share.
 */
#include "compiler/core/CCodeGenerator.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "compiler/core/RParamDefText.h"
#include "iflib/codec/Codec.h"

#include <array>
#include <bit>

namespace compiler {
namespace {

// The index of each name is the case number in runPostParseStep, so adding or moving a name means
// changing that switch too.
constexpr std::array<std::string_view, 8> kPostParseSteps{
    "kvx_jump_offset", "kvx_rpar_offset",      "kvx_code_seven", "kvx_beginn_eint",
    "kvx_if_level0",   "kvx_CrossRefAusgeben", "kvx_JmpSwitch0", "kvx_Return"};
// These indices are the case numbers in runFinalStep. They don't set the order in which the steps
// run.
constexpr std::array<std::string_view, 3> kFinalSteps{"kvx_code_file", "kvx_jmpswitch_offset", "kvx_progend"};

// The -1 for an unknown name falls into the default case of the step switches, which then return
// false.
int indexOf(auto const& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Size 0 marks an unknown type letter, which append and writeAt turn into an exception.
std::size_t typeSize(char type) {
  switch (type) {
    case 'c':
      return 1;
    case 's':
      return 2;
    case 'l':
    case 'f':
      return 4;
    case 'd':
      return 8;
    default:
      return 0;
  }
}

}  // namespace

int postParseStepIndex(std::string_view name) { return indexOf(kPostParseSteps, name); }
int finalStepIndex(std::string_view name) { return indexOf(kFinalSteps, name); }

CCodeGenerator::CCodeGenerator(const Messages& messages, COptionSet& options, CErrorList& errors)
    : messages_(messages),
      options_(options),
      errors_(errors),
      ownRParamText_(std::make_unique<RParamDefText>()),
      rParamText_(ownRParamText_.get()) {}

CCodeGenerator::~CCodeGenerator() = default;

void CCodeGenerator::reset() {
  code_.clear();
  pending_.clear();
  code_.reserve(options_.codeGeneration ? kCodeReserve : kCodeReserveNoCode);
  reservations_.clear();
  kvxInit();
  resetModuleLists();
  localJumps_.clear();
  localLabels_.clear();
  blocks_.clear();
  ifEntries_.clear();
  ifTop_ = -1;
  quiet_ = false;
  debug_.clear();
  switches_.clear();
  currentSwitch_ = -1;
  afterCase_ = false;
  noCaseReported_ = false;
  xrefRParams_.clear();
  xrefVariables_.clear();
  xrefLabelLines_.clear();
}

// Moving bytes from pending_ to code_ keeps their positions: with 10 committed and 4 pending
// bytes, the next position is 14 before and after. Labels and jump references therefore stay
// valid. Reservations count from the start of pending_, so they are dropped here.
void CCodeGenerator::commit() {
  if (!options_.codeGeneration) return;
  code_.insert(code_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  reservations_.clear();
}

// Only sizes are taken, which keeps this cheap. The committed bytes are not part of it, so restore
// cannot take back a commit.
CCodeGenerator::Snapshot CCodeGenerator::snapshot() const {
  return {pending_.size(),     reservations_.size(), jumpRefs_.size(), labels_.size(), localJumps_.size(),
          localLabels_.size(), blocks_.size(),       rRefs_.size(),    ifTop_};
}

void CCodeGenerator::restore(const Snapshot& s) {
  // A list that became shorter has lost entries that resize could not bring back, so this throws
  // before anything is changed.
  if (jumpRefs_.size() < s.jumpRefs || labels_.size() < s.labels || localJumps_.size() < s.localJumps ||
      localLabels_.size() < s.localLabels || blocks_.size() < s.blocks || rRefs_.size() < s.rRefs)
    throwPlain(messages_, msg::kListShrunk);
  // Pending bytes and reservations may rightly be fewer by now, through cut, takeReservation or
  // commit, so these two are only ever shortened.
  if (pending_.size() > s.pending) pending_.resize(s.pending);
  if (reservations_.size() > s.reservations) reservations_.resize(s.reservations);
  jumpRefs_.resize(s.jumpRefs);
  labels_.resize(s.labels);
  localJumps_.resize(s.localJumps);
  localLabels_.resize(s.localLabels);
  blocks_.resize(s.blocks);
  rRefs_.resize(s.rRefs);
  ifTop_ = s.ifTop;
}

void CCodeGenerator::resetModuleLists() {
  jumpRefs_.clear();
  labels_.clear();
  rRefs_.clear();
  rSymbols_.clear();
  variables_.clear();
  xrefLabels_.clear();
  xrefJumps_.clear();
}

std::uint8_t& CCodeGenerator::byteRef(std::size_t pos) {
  if (pos < code_.size()) return code_[pos];
  // The subtraction cannot wrap, because the line above has handled every position below
  // code_.size().
  if (pos - code_.size() < pending_.size()) return pending_[pos - code_.size()];
  throwPlain(messages_, msg::kOutsideCode);
}

std::uint8_t CCodeGenerator::byteAt(std::size_t pos) const {
  if (pos < code_.size()) return code_[pos];
  if (pos - code_.size() < pending_.size()) return pending_[pos - code_.size()];
  throwPlain(messages_, msg::kOutsideCode);
}

void CCodeGenerator::append(char type, std::int64_t value) {
  if (type == 'f' || type == 'd') return appendReal(type, static_cast<double>(value));
  const std::size_t n = typeSize(type);
  if (n == 0) throwPlain(messages_, msg::kUnknownType);
  // Runs from the highest byte down: type 's' with 0x1234 pushes 0x12, then 0x34. Higher bits than
  // the type holds are dropped.
  for (std::size_t i = n; i-- > 0;) pending_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void CCodeGenerator::appendReal(char type, double value) {
  // Passes on the bit pattern, not the rounded number: 1.0 becomes 0x3F800000 and goes out as 3F
  // 80 00 00.
  if (type == 'f') return append('l', std::bit_cast<std::uint32_t>(static_cast<float>(value)));
  if (type == 'd') {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 7; i >= 0; --i) pending_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return;
  }
  append(type, static_cast<std::int64_t>(value));
}

void CCodeGenerator::writeAt(std::size_t pos, char type, std::int64_t value) {
  const std::size_t n = typeSize(type);
  if (n == 0 || type == 'f' || type == 'd') throwPlain(messages_, msg::kUnknownType);
  // The whole range is checked first, so a failing write changes no byte. The value may straddle
  // code_ and pending_, as byteRef picks the list for each byte.
  if (pos + n > codePosition()) throwPlain(messages_, msg::kOutsideCode);
  for (std::size_t i = 0; i < n; ++i)
    byteRef(pos + i) = static_cast<std::uint8_t>(value >> (8 * (n - 1 - i)));
}

void CCodeGenerator::appendBytes(std::string_view bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

void CCodeGenerator::appendFfp(double value) {
  append('l', iflib::codec::floatToController(static_cast<float>(value)));
}

void CCodeGenerator::cut(std::size_t n) {
  if (n > pending_.size()) throw CCompilerException(messages_.text(msg::kCodeCut));
  pending_.resize(pending_.size() - n);
}

void CCodeGenerator::reserve(std::size_t n) {
  // The position counts within pending_, unlike the code positions used for labels. The zeros hold
  // the gap open until takeReservation.
  reservations_.push_back({n, pending_.size()});
  pending_.insert(pending_.end(), n, 0);
}

void CCodeGenerator::takeReservation(std::size_t n, std::string_view rulePosition) {
  constexpr int kReservationMismatch = 177;
  // The size test comes before the subtraction to keep it from wrapping. The last test demands
  // that the gap ends before the value begins, so the copy cannot overlap.
  if (reservations_.empty() || reservations_.back().size != n || pending_.size() < n ||
      reservations_.back().position + n > pending_.size() - n)
    throwFatalRule(messages_, kReservationMismatch, rulePosition);
  // Moves the last n pending bytes into the newest gap. With a 4-byte gap at 0, 6 bytes of body
  // and a 4-byte value, from is 10: bytes 10 to 13 go to 0 to 3, and 10 bytes remain.
  const std::size_t from = pending_.size() - n;
  std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.end(),
            pending_.begin() + static_cast<std::ptrdiff_t>(reservations_.back().position));
  pending_.resize(from);
  reservations_.pop_back();
  options_.committed = true;
}

void CCodeGenerator::fatal(int number, const ActionContext& ctx) const {
  throwFatalRule(messages_, number, ctx.rulePosition);
}

void CCodeGenerator::rawError(const ActionContext& ctx, int message, std::size_t position) {
  errors_.addRaw(0, ctx.lineNumber, position, message);
}

void CCodeGenerator::rawLineError(int line, int message, std::string subject, int level) {
  errors_.addRaw(level, line, RawError::kNoPosition, message, std::move(subject));
}

void CCodeGenerator::addDebugRecord(int kind, std::uint32_t value, int module) {
  if (!options_.debugRecords) return;
  if (kind < 6 || kind > 9) throwPlain(messages_, msg::kBadDebugKind);
  const DebugRecord record{kind, value, code_.size(), module};
  // Positions here count committed bytes only, so records made between two commits share one
  // position and the last of them wins.
  if (!debug_.empty() && debug_.back().position == record.position) {
    debug_.back() = record;
    return;
  }
  debug_.push_back(record);
}

}  // namespace compiler
