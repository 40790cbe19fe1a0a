/*
 * Compiles a syntax definition text into the binary table image that CSyntaxTable loads. The text
 * is read once from front to back: plain characters collect in an output string, and directives
 * introduced by '!' close the piece collected so far as a name, record, macro, single string or
 * list name. Positions in that output are remembered, then the records are sorted and everything
 * is laid out with offsets shifted by the header size. Any error throws with the line concerned,
 * before a table file is written.
 */
#include "compiler/core/CSyntaxTableBuilder.h"

#include "compiler/core/CBinFile.h"
#include "compiler/core/CSyntaxTable.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"
#include "platform/fs/Fs.h"
#include "compiler/core/CharClasses.h"

#include <algorithm>

namespace compiler {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Writes the low byte first and drops everything above 16 bits, so callers must check the range
// beforehand.
void put16(std::string& out, std::size_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Single string slots in file order k, z, t, d, i, m.
constexpr int kSlotK = CSyntaxTable::kInlineComment;
constexpr int kSlotZ = CSyntaxTable::kLineComment;
constexpr int kSlotT = CSyntaxTable::kStringT;
constexpr int kSlotD = CSyntaxTable::kDefineKeyword;
constexpr int kSlotI = CSyntaxTable::kStringI;
constexpr int kSlotM = CSyntaxTable::kStringM;

}  // namespace

void CSyntaxTableBuilder::Build(std::string_view definitionFile, std::string_view tableFile) {
  std::string text;
  {
    CBinFile file(definitionFile, open::kReadText);
    const std::size_t size = file.Length();
    if (size > kMaxDefinitionBytes) throwPlain(messages_, msg::kTooLarge);
    text.resize(size);
    text.resize(file.Read(text.data(), size));
    file.Close();
  }
  stripCarriageReturns(text);
  const std::string image = BuildImage(text);
  // Written beside the old table and renamed over it: a failed write leaves
  // the old table whole instead of a broken one.
  const int err = platform::fs::writeAtomic(path::resolveForAccess(tableFile), image);
  // The exception names the file as the caller gave it, not the resolved path.
  if (err != 0) throw CAtlFileException(cause::fromWinError(err), err, std::string(tableFile));
}

// text_ is only a view of the caller's text, so it is reset along with the data built from it.
void CSyntaxTableBuilder::Release() {
  out_ = std::string();
  statements_.clear();
  subRules_.clear();
  macros_.clear();
  for (auto& l : lists_) l.clear();
  text_ = {};
}

void CSyntaxTableBuilder::reset(std::string_view text) {
  Release();
  text_ = text;
  pos_ = 0;
  line_ = 1;
  lineStart_ = 0;
  entry_ = field_ = 0;
  nameEnded_ = false;
  singles_.fill(0);
  out_.reserve(text.size() + 16);
}

// The text must stay alive during the call, since it is read in place and quoted in error
// messages.
std::string CSyntaxTableBuilder::BuildImage(std::string_view text) {
  if (text.size() > kMaxDefinitionBytes) throwPlain(messages_, msg::kTooLarge);
  reset(text);
  while (pos_ < text_.size()) step();
  // A name was closed but no directive made an entry of it before the text ended.
  if (nameEnded_) fail(msg::kNameEndTwice);
  sortRecords();
  return layout();
}

// The order of the tests decides: line end, directive, macro, plain character. A '!' before a
// character that is no letter or listed sign, as in "!=", is ordinary text.
void CSyntaxTableBuilder::step() {
  const char c = text_[pos_];
  if (c == '\n') {
    ++pos_;
    newLine();
    return;
  }
  if (c == '!' && pos_ + 1 < text_.size()) {
    const char d = text_[pos_ + 1];
    if (isLetter(d) || std::string_view("!.#*%$[?]").find(d) != std::string_view::npos) {
      pos_ += 2;
      directive(d);
      return;
    }
  }
  if (atBoundary() && tryMacro()) return;
  ++pos_;
  emit(c);
}

// Line ends are not written, so an entry may span lines: "AB  " followed by " CD" gives "AB CD".
// The trimming cannot reach into a finished string, because each ends with a NUL.
void CSyntaxTableBuilder::newLine() {
  ++line_;
  lineStart_ = pos_;
  while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\t')) out_.pop_back();
}

// The text is read into the end of the work buffer and the output grows from
// its start: the two may not meet.
void CSyntaxTableBuilder::emit(char c) {
  // Callers move pos_ past what they consumed before they emit, which frees that room for the
  // output.
  const std::size_t unreadStart = kBuilderBufferBytes - (text_.size() - pos_);
  if (kTableHeaderBytes + out_.size() + 1 > unreadStart) fail(msg::kTooLarge);
  out_.push_back(c);
}

void CSyntaxTableBuilder::emitText(std::string_view s) {
  for (char c : s) emit(c);
}

// Looks at the source, not the output, so a macro name inside a longer word is left alone.
bool CSyntaxTableBuilder::atBoundary() const { return pos_ == 0 || !isNameChar(text_[pos_ - 1]); }

// Searches from the newest macro back, so a later definition hides an earlier one of the same
// name. The value goes straight to the output and is not scanned again for macros or directives.
bool CSyntaxTableBuilder::tryMacro() {
  const std::string_view rest = text_.substr(pos_);
  for (auto it = macros_.rbegin(); it != macros_.rend(); ++it) {
    const std::string& name = it->first;
    if (!rest.starts_with(name)) continue;
    if (name.size() < rest.size() && isNameChar(rest[name.size()])) continue;
    pos_ += name.size();
    emitText(it->second);
    return true;
  }
  return false;
}

// pos_ already stands behind the directive's two characters when this runs.
void CSyntaxTableBuilder::directive(char d) {
  switch (d) {
    case '!':
      emit('!');
      return;
    case '.':
      endName();
      return;
    case '#':
      endEntry(statements_);
      return;
    case '*':
      endEntry(subRules_);
      return;
    case '%':
      endMacro();
      return;
    case '$':
      skipComment();
      return;
    case '[':
      // Drops the first part of a group and lets the second be read as normal text: "![old!?new!]"
      // yields "new", as the closing sign is ignored.
      skipGroup();
      return;
    case '?':
    case ']':
      return;  // only meaningful inside a group
    case 'd':
      endSingle(kSlotD, msg::kDefineTwice);
      return;
    case 'k':
      endSingle(kSlotK, msg::kCommentTwice);
      return;
    case 'z':
      endSingle(kSlotZ, msg::kCommentTwice);
      return;
    case 't':
      endSingle(kSlotT, msg::kStringTTwice);
      return;
    case 'i':
      endSingle(kSlotI, msg::kStringITwice);
      return;
    case 'm':
      endSingle(kSlotM, msg::kStringMTwice);
      return;
    case 'r':
      endListName(CSyntaxTable::kListR, msg::kListRFull);
      return;
    case 'v':
      endListName(CSyntaxTable::kPreprocessing, msg::kListVFull);
      return;
    case 'n':
      endListName(CSyntaxTable::kPostParse, msg::kListNFull);
      return;
    case 'e':
      endListName(CSyntaxTable::kFinal, msg::kListEFull);
      return;
    default:
      fail(msg::kUnknownDirective);
  }
}

// Splits the current piece in two: entry_ stays at the name and field_ marks where the value will
// begin.
void CSyntaxTableBuilder::endName() {
  if (nameEnded_) fail(msg::kNameEndTwice);
  // A name that begins with a NUL byte reads back as empty; as a macro name
  // it would match everywhere without consuming text.
  if (out_.size() == entry_ || out_[entry_] == '\0') fail(msg::kEmptyName);
  emit('\0');
  field_ = out_.size();
  nameEnded_ = true;
}

// For "AB!.xy!#" at the start of the text, the output is AB, NUL, xy, NUL and the record holds
// name 0 and value 3; the next piece starts at 6. The stored line is the one where the entry ends.
void CSyntaxTableBuilder::endEntry(std::vector<Record>& list) {
  if (!nameEnded_) fail(msg::kNoNameEnd);
  emit('\0');
  list.push_back({line_, entry_, field_});
  entry_ = field_ = out_.size();
  nameEnded_ = false;
}

void CSyntaxTableBuilder::endMacro() {
  if (!nameEnded_) fail(msg::kNoNameEnd);
  // Name and value are copied out before the output is cut back, so a macro takes no room in the
  // table.
  macros_.emplace_back(std::string(nameAt(entry_)), out_.substr(field_));
  out_.resize(entry_);
  field_ = entry_;
  nameEnded_ = false;
}

void CSyntaxTableBuilder::endSingle(int which, int twiceError) {
  if (nameEnded_) fail(msg::kStringWithName);
  if (singles_[which] != 0) fail(twiceError);
  emit('\0');
  // Stored one higher than the position, because 0 means unset and the first string really does
  // lie at 0. layout() takes the 1 off again.
  singles_[which] = entry_ + 1;
  entry_ = field_ = out_.size();
}

void CSyntaxTableBuilder::endListName(int which, int fullError) {
  if (nameEnded_) fail(msg::kStringWithName);
  // Checked before anything is written; the loader keeps no more than this many names per list
  // either.
  if (lists_[which].size() >= kMaxListNames) fail(fullError);
  emit('\0');
  lists_[which].push_back(entry_);
  entry_ = field_ = out_.size();
}

// The same sign opens and closes a comment. Lines are counted here because step() does not see the
// line ends being skipped, and later messages need the right number.
void CSyntaxTableBuilder::skipComment() {
  for (;;) {
    if (pos_ >= text_.size()) fail(msg::kCommentOpen);
    if (text_[pos_] == '!' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '$') {
      pos_ += 2;
      return;
    }
    if (text_[pos_++] == '\n') {
      ++line_;
      lineStart_ = pos_;
    }
  }
}

// Looks for "!?" alone, so other directives in the skipped part have no effect. Unlike a comment,
// a group may run to the end of the text without an error.
void CSyntaxTableBuilder::skipGroup() {
  while (pos_ < text_.size()) {
    if (text_[pos_] == '!' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '?') {
      pos_ += 2;
      return;
    }
    if (text_[pos_++] == '\n') {
      ++line_;
      lineStart_ = pos_;
    }
  }
}

// The result is a view into out_ and holds only until out_ changes.
std::string_view CSyntaxTableBuilder::nameAt(std::size_t offset) const {
  const std::string_view area(out_);
  const auto nul = area.find('\0', offset);
  return area.substr(offset, nul == std::string_view::npos ? std::string_view::npos : nul - offset);
}

// Bytes are compared as unsigned, the order in which CSyntaxTable::lookup decides to stop. Equal
// statement names are allowed and keep their order of definition, so resuming a lookup tries them
// in that order.
void CSyntaxTableBuilder::sortRecords() {
  auto descending = [this](const Record& a, const Record& b) {
    const std::string_view na = nameAt(a.name), nb = nameAt(b.name);
    // The arguments are swapped to sort descending, which puts "PRINTLN" before its beginning
    // "PRINT".
    return std::lexicographical_compare(nb.begin(), nb.end(), na.begin(), na.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  std::stable_sort(statements_.begin(), statements_.end(), descending);
  std::stable_sort(subRules_.begin(), subRules_.end(), descending);
  // Equal names lie side by side after sorting, so comparing neighbours finds each duplicate. The
  // later definition is the one reported.
  for (std::size_t i = 1; i < subRules_.size(); ++i) {
    if (nameAt(subRules_[i].name) == nameAt(subRules_[i - 1].name)) {
      failAtLine(msg::kDuplicateSubRule, subRules_[i].line, lineText(subRules_[i].line));
    }
  }
}

// The order of the parts must match the order in which CSyntaxTable::parse reads them.
std::string CSyntaxTableBuilder::layout() const {
  const std::size_t tables = kTableHeaderBytes + out_.size();
  // Offsets and counts are 16 bits: a larger table would be written with
  // wrapped offsets, so it is refused like an over-long one.
  if (tables > kMaxOffset) throwPlain(messages_, msg::kTooLarge);
  std::string f;
  f.reserve(tables + 2048);
  put16(f, tables);
  f.push_back('\0');
  f += out_;
  for (const auto* list : {&subRules_, &statements_}) {
    put16(f, list->size());
    for (const Record& r : *list) {
      if (r.line > kMaxOffset) throwPlain(messages_, msg::kTooLarge);
      put16(f, r.line);
      put16(f, kTableHeaderBytes + r.name);
      put16(f, kTableHeaderBytes + r.value);
    }
  }
  for (const auto* list : {&subRules_, &statements_}) {
    std::array<std::size_t, kIndexEntries> index;
    index.fill(kNoIndex);
    // Runs backwards so that the lowest record number is written last and stays: with 'P' at
    // records 0 and 1, the entry becomes 1 and then 0.
    for (std::size_t i = list->size(); i-- > 0;) index[static_cast<unsigned char>(out_[(*list)[i].name])] = i;
    for (std::size_t v : index) put16(f, v);
  }
  for (std::size_t s : singles_) put16(f, s == 0 ? 0 : kTableHeaderBytes + s - 1);
  for (const auto& list : lists_) {
    put16(f, list.size());
    for (std::size_t off : list) put16(f, kTableHeaderBytes + off);
  }
  f.push_back(static_cast<char>(kTableEndMark));
  // The loader refuses images above the same limit.
  if (f.size() > kMaxTableBytes) throwPlain(messages_, msg::kTooLarge);
  return f;
}

// Counts lines from the start of the text, as records keep only a line number. A line that does
// not exist gives an empty result.
std::string_view CSyntaxTableBuilder::lineText(std::size_t line) const {
  std::size_t start = 0;
  for (std::size_t n = 1; n < line && start < text_.size(); ++n) {
    const auto lf = text_.find('\n', start);
    if (lf == std::string_view::npos) return {};
    start = lf + 1;
  }
  const auto lf = text_.find('\n', start);
  return text_.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
}

// Reports the line reading has reached, which may lie below the start of the entry at fault.
void CSyntaxTableBuilder::fail(int number) const {
  const std::string_view rest = text_.substr(std::min(lineStart_, text_.size()));
  failAtLine(number, line_, rest.substr(0, rest.find('\n')));
}

void CSyntaxTableBuilder::failAtLine(int number, std::size_t line, std::string_view text) const {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::string out = messages_.errorWord() + " (" + std::to_string(number) + "):  " + messages_.text(number) +
                    "  " + messages_.text(msg::kDefinitionLine) + " " + std::to_string(line) + "  Text: ";
  // Long lines are cut after the leading blanks are gone, and the dots appear only if something
  // was cut.
  out += text.substr(0, kBuilderExcerptChars);
  if (text.size() > kBuilderExcerptChars) out += "...";
  throw CCompilerException(out);
}

}  // namespace compiler
