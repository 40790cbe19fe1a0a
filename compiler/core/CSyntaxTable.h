#pragma once
// A loaded syntax table (".pro"). Table encoding, all u16 little-endian:
//
//   0      u16 S (offset of the tables), one byte 0
//   3..S   string area: NUL-terminated names, values, markers, step names;
//          every offset below counts from the start of the file
//   S      sub-rule records: u16 count, per record u16 line, name, value
//          statement records: the same
//          sub-rule index, statement index: 256 x u16 first record whose
//          name begins with that byte, 0xFFFF for none
//          6 x u16 single strings k, z, t, d, i, m (0 = not given)
//          lists r, v, n, e: u16 count, then that many u16 offsets
//          end mark: one byte 4
//
// Records are sorted by name descending byte by byte, so that of two names
// where one begins the other the longer comes first; a lookup takes the first
// record whose name begins the text, and resuming at index + 1 yields the next
// shorter candidate.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class Messages;

struct TableMatch {
  int index;
  std::size_t length;
};

class CSyntaxTable {
 public:
  enum Single { kInlineComment, kLineComment, kStringT, kDefineKeyword, kStringI, kStringM, kSingleCount };
  enum List { kListR, kPreprocessing, kPostParse, kFinal, kListCount };

  explicit CSyntaxTable(const Messages& messages) : messages_(messages) {}

  // Reads the table file (deny write); more than 130000 bytes or a broken
  // layout fails with message 151.
  void Load(std::string_view path);
  // Takes a table image as read from a file.
  void LoadImage(std::string image);
  void Release();
  bool loaded() const { return !image_.empty(); }

  std::optional<TableMatch> statementLookup(const char* text, int resume = 0) const;
  // The next record named by the default statement name; keyword becomes
  // that name. Match length 0.
  std::optional<TableMatch> defaultStatementLookup(std::string& keyword, int resume) const;
  std::optional<TableMatch> subRuleLookup(const char* text) const;

  int statementCount() const { return static_cast<int>(statements_.size()); }
  int subRuleCount() const { return static_cast<int>(subRules_.size()); }
  const char* statementName(int i) const { return str(statements_[i].name); }
  const char* statementRule(int i) const { return str(statements_[i].value); }
  int statementLine(int i) const { return statements_[i].line; }
  const char* subRuleName(int i) const { return str(subRules_[i].name); }
  const char* subRuleValue(int i) const { return str(subRules_[i].value); }
  int defaultStatementIndex() const { return defaultIndex_; }

  // nullptr when not given.
  const char* single(Single which) const { return singles_[which] ? str(singles_[which]) : nullptr; }
  const char* inlineCommentMarker() const { return single(kInlineComment); }
  const char* lineCommentMarker() const { return single(kLineComment); }
  const char* defineKeyword() const { return single(kDefineKeyword); }
  int listCount(List which) const { return static_cast<int>(lists_[which].size()); }
  const char* listName(List which, int i) const { return str(lists_[which][i]); }

 private:
  struct Record {
    std::uint16_t line;
    std::uint16_t name;
    std::uint16_t value;
    std::uint32_t nameLength;  // counted once at load: every line looks names up
  };
  class Reader;

  const char* str(std::uint16_t offset) const { return image_.data() + offset; }
  std::optional<TableMatch> lookup(const std::vector<Record>& records,
                                   const std::array<std::uint16_t, 256>& index, const char* text,
                                   int resume) const;
  void parse();
  [[noreturn]] void fail() const;

  const Messages& messages_;
  std::string image_;
  std::vector<Record> subRules_, statements_;
  std::array<std::uint16_t, 256> subRuleIndex_{}, statementIndex_{};
  std::array<std::uint16_t, kSingleCount> singles_{};
  std::array<std::vector<std::uint16_t>, kListCount> lists_;
  int defaultIndex_ = -1;
};

}  // namespace compiler
