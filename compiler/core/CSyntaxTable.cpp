/*
 * Loads a compiled syntax table into memory and finds the records whose names begin a given source
 * text. The image is kept as one string, and records, single strings and lists hold offsets into
 * it rather than copies. Loading checks the layout once, front to back, so that the lookups can
 * use the offsets without checking again. A lookup starts at the record its first byte selects and
 * walks down the sorted names; callers resume after a match to try further candidates.
 */
#include "compiler/core/CSyntaxTable.h"

#include "compiler/core/CBinFile.h"
#include "compiler/core/CompilerConstants.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"

#include <algorithm>
#include <cstring>

namespace compiler {

// Reads the layout with every count and offset checked against the image, so
// that a damaged file fails with 151 instead of reading past its end.
class CSyntaxTable::Reader {
 public:
  Reader(const CSyntaxTable& table, std::string_view image) : table_(table), image_(image) {}

  // Goes through unsigned char because a plain char may be signed and would spread its sign bit
  // over the result. The bytes 0x34 0x12 give 0x1234.
  std::uint16_t u16() {
    need(2);
    const auto lo = static_cast<unsigned char>(image_[pos_]);
    const auto hi = static_cast<unsigned char>(image_[pos_ + 1]);
    pos_ += 2;
    return static_cast<std::uint16_t>(lo | (hi << 8));
  }
  std::uint8_t u8() {
    need(1);
    return static_cast<std::uint8_t>(image_[pos_++]);
  }
  // A string offset: 0 or inside the string area and NUL-terminated there.
  std::uint16_t offset(std::size_t areaEnd) {
    // Zero is passed on as "not given"; a caller that needs a string must refuse it itself.
    const std::uint16_t off = u16();
    if (off == 0) return 0;
    if (off < kTableHeaderBytes || off >= areaEnd) table_.fail();
    if (!std::memchr(image_.data() + off, '\0', areaEnd - off)) table_.fail();
    return off;
  }
  void seek(std::size_t pos) { pos_ = pos; }
  std::size_t pos() const { return pos_; }

 private:
  void need(std::size_t n) const {
    if (pos_ + n > image_.size()) table_.fail();
  }
  const CSyntaxTable& table_;
  std::string_view image_;
  std::size_t pos_ = 0;
};

void CSyntaxTable::fail() const { throwPlain(messages_, msg::kBadTable); }

// A file that is too large is refused before LoadImage runs, so the table loaded earlier survives
// that. A failure inside LoadImage leaves no table.
void CSyntaxTable::Load(std::string_view path) {
  CBinFile file(path, open::kReadExisting);
  const std::size_t size = file.Length();
  if (size > kMaxTableBytes) fail();
  std::string image(size, '\0');
  image.resize(file.Read(image.data(), size));
  file.Close();
  LoadImage(std::move(image));
}

// The two byte indexes keep their old values; with no records, lookup has nothing to walk,
// whatever they hold.
void CSyntaxTable::Release() {
  image_.clear();
  subRules_.clear();
  statements_.clear();
  for (auto& l : lists_) l.clear();
  singles_.fill(0);
  defaultIndex_ = -1;
}

void CSyntaxTable::LoadImage(std::string image) {
  Release();
  if (image.size() > kMaxTableBytes) fail();
  // Must come before parse, which reads through image_ and resolves names in it.
  image_ = std::move(image);
  try {
    parse();
  } catch (...) {
    Release();
    throw;
  }
}

void CSyntaxTable::parse() {
  Reader r(*this, image_);
  const std::size_t areaEnd = r.u16();
  if (areaEnd < kTableHeaderBytes || areaEnd > image_.size()) fail();
  r.seek(areaEnd);
  for (auto* records : {&subRules_, &statements_}) {
    const std::uint16_t count = r.u16();
    // Tests the count before memory is taken for it: each record has three 16-bit fields, so 3
    // records need 18 more bytes.
    if (r.pos() + 6u * count > image_.size()) fail();
    records->resize(count);
    for (Record& rec : *records) {
      rec.line = r.u16();
      rec.name = r.offset(areaEnd);
      rec.value = r.offset(areaEnd);
      if (rec.name == 0 || rec.value == 0) fail();
      // The length can be counted without a limit because offset() found a NUL inside the string
      // area.
      rec.nameLength = static_cast<std::uint32_t>(std::strlen(str(rec.name)));
    }
  }
  // Index values are not checked here, since lookup compares them with the record count before
  // using them.
  for (auto* index : {&subRuleIndex_, &statementIndex_})
    for (auto& entry : *index) entry = r.u16();
  for (auto& s : singles_) s = r.offset(areaEnd);
  for (auto& list : lists_) {
    const std::uint16_t count = r.u16();
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint16_t off = r.offset(areaEnd);
      // Names beyond the limit are still read, though not kept, so that the reader stands at the
      // next list.
      if (list.size() < kMaxListNames && off != 0) list.push_back(off);
    }
  }
  // The mark is met only if the counts before it led to the right place.
  if (r.u8() != kTableEndMark) fail();
  defaultIndex_ = -1;
  for (int i = 0; i < statementCount(); ++i) {
    if (std::strcmp(statementName(i), kDefaultStatementName) == 0) {
      defaultIndex_ = i;
      break;
    }
  }
}

// With the names "PRINTLN", "PRINT", "IF" and the text "PRINT X", the index for 'P' gives 0,
// record 0 fails and record 1 matches with length 5. Resuming at 2 meets "IF", whose first byte is
// smaller, and ends without a match.
std::optional<TableMatch> CSyntaxTable::lookup(const std::vector<Record>& records,
                                               const std::array<std::uint16_t, 256>& index, const char* text,
                                               int resume) const {
  const auto c = static_cast<unsigned char>(text[0]);
  // The larger value wins, so resuming never goes back before the first name with this byte. The
  // entry 0xFFFF lies past the last record and skips the loop.
  const int start = std::max<int>(index[c], resume);
  const int count = static_cast<int>(records.size());
  for (int i = start; i < count; ++i) {
    const char* name = str(records[i].name);
    // Descending order: past the names that begin with c nothing can match.
    if (static_cast<unsigned char>(name[0]) < c) break;
    const std::size_t n = records[i].nameLength;
    // The comparison stops at the text's NUL, so a text shorter than the name is not read past its
    // end.
    if (std::strncmp(name, text, n) == 0) return TableMatch{i, n};
  }
  return std::nullopt;
}

std::optional<TableMatch> CSyntaxTable::statementLookup(const char* text, int resume) const {
  if (static_cast<unsigned char>(text[0]) == kDefaultStatementByte) return std::nullopt;
  return lookup(statements_, statementIndex_, text, resume);
}

// A keyword other than the default name starts the run at its first record; once the keyword is
// the default name, resume decides where to go on. Passing the last index + 1 therefore walks the
// run record by record.
std::optional<TableMatch> CSyntaxTable::defaultStatementLookup(std::string& keyword, int resume) const {
  if (defaultIndex_ < 0) return std::nullopt;
  const int start = keyword != kDefaultStatementName ? defaultIndex_ : std::max(resume, defaultIndex_);
  // Records of one name lie together, so the first other name ends the run.
  if (start >= statementCount() || std::strcmp(statementName(start), kDefaultStatementName) != 0)
    return std::nullopt;
  keyword = kDefaultStatementName;
  return TableMatch{start, 0};
}

std::optional<TableMatch> CSyntaxTable::subRuleLookup(const char* text) const {
  return lookup(subRules_, subRuleIndex_, text, 0);
}

}  // namespace compiler
