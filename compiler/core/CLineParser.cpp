// The module loop, the line parse and its candidate statements.

#include "compiler/core/CLineParser.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "platform/text/Text.h"

#include <cstring>

namespace compiler {
namespace {

constexpr int kStatementRecord = 7;  // debug record at every statement

}  // namespace

// Apart from messages_, these objects are shared with the caller, and all of them must outlive the
// parser because only references are kept.
CLineParser::CLineParser(const Messages& messages, const CSyntaxTable& table, CCodeGenerator& generator,
                         CErrorList& errors, COptionSet& options)
    : messages_(messages), table_(table), gen_(generator), errors_(errors), options_(options) {}

void CLineParser::useSource(CSourceText& source, int module) {
  // The cache is keyed by addresses inside the rule text, which hold only while the table stays
  // loaded.
  alternativeEnds_.clear();
  src_ = &source;
  module_ = module;
  line_ = 0;
}

void CLineParser::parseModule(CSourceText& source, int module) {
  useSource(source, module);
  // Continues after line_, not k, because a statement can take in further lines: one that starts
  // at index 4 and ends at 6 is followed by 7.
  for (std::size_t k = 0; k < source.count(); k = line_ + 1) {
    if (stop_ && stop_->load()) throw CCompilerException(messages_.text(msg::kStopped));
    const int number = source.lineNumber(k);
    if (number % kProgressEveryLines == 0 && clientText_)
      clientText_(ClientTextKind::kOutputOnly,
                  platform::text::fillPlaceholders(messages_.text(msg::kProgress), {number}));
    // A failed line only sets the flag; the remaining lines are still parsed, so one run reports
    // errors from the whole module.
    if (parseLine(k) != kOk) options_.parseError = true;
  }
  // parseLine commits only what earlier lines left pending, so the last line's code is committed
  // here.
  gen_.commit();
  convertRawErrors();
  if (clientText_)
    clientText_(ClientTextKind::kInsert,
                platform::text::fillPlaceholders(messages_.text(msg::kModuleParsed),
                                                 {static_cast<long long>(source.count())}));
}

CLineParser::Result CLineParser::parseLine(std::size_t line) {
  setLine(line);
  options_.committed = false;
  resetLineState();
  // Done before parseStatement takes its snapshot, so undoing an attempt on this line cannot take
  // back code of the line before.
  gen_.commit();
  convertRawErrors();
  gen_.addDebugRecord(kStatementRecord, static_cast<std::uint32_t>(ctx_.lineNumber), module_);
  const Result r = parseStatement(ctx_.lineStart);
  errors_.assignLines(src_->lineNumber(line), src_->lineOffset(line));
  options_.committed = true;
  return r;
}

void CLineParser::setLine(std::size_t line) {
  line_ = line;
  ctx_.lineIndex = line;
  ctx_.lineNumber = src_->lineNumber(line);
  ctx_.lineStart = src_->mutableLine(line);
  ctx_.lineOffset = src_->lineOffset(line);
  ctx_.input = ctx_.lineStart;
  ctx_.module = module_;
}

void CLineParser::resetLineState() {
  ctx_.x = 0;
  ctx_.xr = 0;
  ctx_.s = 0;
  ctx_.sr = 0;
  ctx_.t = 0;
  ctx_.token = {};
  ctx_.mark = nullptr;
  ctx_.literalLength = 0;
  ctx_.savedInput = nullptr;
  widthZero_ = false;
  gen_.resetLineState();
}

CLineParser::Saved CLineParser::save() const {
  return {ctx_, line_, errors_.rawCount(), widthZero_, gen_.snapshot()};
}

// Leaves rule_ and keyword_ alone, since parseStatement and attempt set both anew for the next
// candidate. The raw list is cut back to its saved length, so records older than the snapshot must
// not be removed in between.
void CLineParser::undo(const Saved& s) {
  ctx_ = s.ctx;
  line_ = s.line;
  widthZero_ = s.widthZero;
  errors_.truncateRaw(s.rawCount);
  gen_.restore(s.generator);
}

// How far the input got: line first, then the column.
std::uint64_t CLineParser::reach() const {
  return (static_cast<std::uint64_t>(line_) << 32) | static_cast<std::uint64_t>(ctx_.input - ctx_.lineStart);
}

void CLineParser::consider(Best& best, Result r, std::size_t rawStart) const {
  const std::uint64_t here = reach();
  // On a tie the earlier attempt stays the best one; success or a commit replaces it however far
  // it read.
  if (best.valid && here <= best.reach && r != kOk && !options_.committed) return;
  best.valid = true;
  best.reach = here;
  best.result = r;
  // Copied because undo is about to drop these records from the raw list.
  best.errors.assign(errors_.raw().begin() + static_cast<std::ptrdiff_t>(rawStart), errors_.raw().end());
  best.input = ctx_.input;
  best.line = line_;
}

// After the failed attempts were undone: the best one's input and errors.
void CLineParser::takeBest(const Best& best, std::size_t rawStart) {
  errors_.truncateRaw(rawStart);
  for (const RawError& e : best.errors) errors_.addRaw(e.level, e.line, e.position, e.message, e.subject);
  // setLine puts the input back to the line start, so the saved input has to be assigned after it.
  if (best.line != line_) setLine(best.line);
  ctx_.input = const_cast<char*>(best.input);
}

// Tries the matching statement records in table order, then one default record. The first that
// succeeds or commits ends the search with its state kept; each other one is undone, and if none
// is left the farthest one supplies the errors and the input position.
CLineParser::Result CLineParser::parseStatement(char* start) {
  // Kept apart because it lives in the options, which undo does not restore.
  const bool linkError = options_.linkError;
  const Saved before = save();
  Best best;
  std::string defaultKeyword;
  int resume = 0;
  for (bool defaults = false;;) {
    std::optional<TableMatch> m;
    if (!defaults) m = table_.statementLookup(start, resume);
    if (!m) {
      if (defaults) break;  // only the first default record is a candidate
      defaults = true;
      m = table_.defaultStatementLookup(defaultKeyword, 0);
      if (!m) break;
    }
    // A match at record 4 makes the next lookup start at 5, so no record is tried twice.
    resume = m->index + 1;
    keyword_.assign(defaults ? kDefaultStatementName : table_.statementName(m->index));
    defaultStatement_ = defaults;
    const Result r = attempt(m->index, m->length, start);
    consider(best, r, before.rawCount);
    // A committed attempt returns here even when it failed, without undo, so its errors stay in
    // the raw list.
    if (r == kOk || options_.committed) return r;
    options_.linkError = linkError;
    undo(before);
    ctx_.input = start;
    resetLineState();
  }
  if (best.valid) {
    takeBest(best, before.rawCount);
    return best.result;
  }
  // Reached only when no record matched, not even a default one; candidates that failed have left
  // their own errors.
  if (!gen_.quiet()) errors_.addRaw(0, 0, offsetOf(ctx_.lineStart), msg::kNoStatement);
  return kFailed;
}

CLineParser::Result CLineParser::attempt(int record, std::size_t keywordLength, char* start) {
  if (!gen_.statementCheck(keyword_, offsetOf(start), 0)) return kFailed;
  ctx_.input = start + keywordLength;
  rule_ = table_.statementRule(record);
  const Result r = interpret();
  if (r != kOk) return r;
  // interpret succeeded but stopped before the end of the rule, which is a defect of the table and
  // not of the source, so it throws.
  if (*rule_ != '\0') fatal(msg::kGroupEndOutside, rule_);
  if (*ctx_.input == '\0') return kOk;
  // The rule is satisfied but text remains. This counts as a failure so that another candidate may
  // take the whole line, and the point reached still counts in the comparison.
  addRaw(ctx_.input, msg::kInputLeft);
  return kFailed;
}

// A line inside a block: parsed as a statement of its own; the enclosing
// statement's rule position, keyword and registers stay as they were.
CLineParser::Result CLineParser::parseNestedLine(std::size_t line) {
  const ActionContext outer = ctx_;
  const char* outerRule = rule_;
  const std::string outerKeyword = keyword_;
  const bool outerDefault = defaultStatement_;
  const bool outerWidth = widthZero_;
  const bool outerCommitted = options_.committed;
  setLine(line);
  // The enclosing statement may have committed already; without clearing the flag the first
  // candidate for this line would be final even if it failed.
  options_.committed = false;
  resetLineState();
  gen_.addDebugRecord(kStatementRecord, static_cast<std::uint32_t>(ctx_.lineNumber), module_);
  const Result r = parseStatement(ctx_.lineStart);
  errors_.assignLines(src_->lineNumber(line), src_->lineOffset(line));
  // line_ is deliberately absent from what is restored: it stays on the last line read, so
  // parseModule goes on after the block.
  ctx_ = outer;
  rule_ = outerRule;
  keyword_ = outerKeyword;
  defaultStatement_ = outerDefault;
  widthZero_ = outerWidth;
  options_.committed = outerCommitted;
  return r;
}

// Raw errors without a line belong to the current one from here on.
void CLineParser::convertRawErrors() {
  // The bounds test covers a module without lines, where line_ is 0 and there is no line to
  // assign.
  if (src_ && line_ < src_->count()) errors_.assignLines(src_->lineNumber(line_), src_->lineOffset(line_));
}

void CLineParser::commitStatement() {
  gen_.commit();
  convertRawErrors();
  gen_.addDebugRecord(kStatementRecord, static_cast<std::uint32_t>(ctx_.lineNumber), module_);
  // From here on parseStatement accepts this attempt's result, good or bad, because the
  // generator's code can no longer be undone.
  options_.committed = true;
}

std::size_t CLineParser::offsetOf(const char* p) const {
  // p must point into the current line: with the line at offset 120, its eighth character gives
  // 127.
  return ctx_.lineOffset + static_cast<std::size_t>(p - ctx_.lineStart);
}

void CLineParser::addRaw(const char* at, int message) { errors_.addRaw(offsetOf(at), message); }

void CLineParser::fatal(int number, const char* at) const {
  // A null position is passed on as an empty view, since building a string_view from a null
  // pointer is undefined.
  throwFatalRule(messages_, number, at ? std::string_view(at) : std::string_view());
}

}  // namespace compiler
