#pragma once
// Builds a syntax table (layout: CSyntaxTable.h) from a syntax definition
// text. The text is plain bytes with directives "!x":
//   !!  an exclamation mark          !.  end of an entry's name
//   !#  end of a statement entry     !*  end of a sub-rule entry
//   !%  end of a macro (name !. value !%), used at identifier boundaries
//   !$ ... !$  comment               ![ ... !?  skipped group
//   !d !k !z !t !i !m  end the define keyword, inline and line comment
//                      markers and the strings t, i, m
//   !r !v !n !e  end one name of the lists r, v, n, e
// A line feed drops the blanks and tabs before it and is not copied itself.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compiler {

class Messages;

class CSyntaxTableBuilder {
 public:
  explicit CSyntaxTableBuilder(const Messages& messages) : messages_(messages) {}

  // Reads the definition file (text mode) and writes the table file.
  void Build(std::string_view definitionFile, std::string_view tableFile);
  // The table image of a definition text (CR LF already made LF).
  std::string BuildImage(std::string_view text);
  void Release();

 private:
  struct Record {
    std::size_t line;
    std::size_t name;  // output offsets
    std::size_t value;
  };

  void reset(std::string_view text);
  void step();
  void directive(char d);
  void newLine();
  void emit(char c);
  void emitText(std::string_view s);
  bool tryMacro();
  bool atBoundary() const;
  void endName();
  void endEntry(std::vector<Record>& list);
  void endMacro();
  void endSingle(int which, int twiceError);
  void endListName(int which, int fullError);
  void skipComment();
  void skipGroup();
  std::string_view nameAt(std::size_t offset) const;
  void sortRecords();
  std::string layout() const;
  std::string_view lineText(std::size_t line) const;
  [[noreturn]] void fail(int number) const;
  [[noreturn]] void failAtLine(int number, std::size_t line, std::string_view lineText) const;

  const Messages& messages_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::string out_;  // the string area, from file offset 3
  std::size_t entry_ = 0;
  std::size_t field_ = 0;
  bool nameEnded_ = false;
  std::vector<Record> statements_, subRules_;
  std::array<std::size_t, 6> singles_{};  // output offset + 1, 0 = not given
  std::array<std::vector<std::size_t>, 4> lists_;
  std::vector<std::pair<std::string, std::string>> macros_;
};

}  // namespace compiler
