#pragma once
// The statement parser: compiles a module line by line against the
// statement records of the syntax table. Each candidate statement's rule is
// interpreted over the rest of the line; the rules read the input, check
// numbers, emit code and call the generator's semantic actions.
//
// Rule language (read left to right):
//   blank           ignored
//   _               optional blank in the input
//   "text"          the input must continue with text ("" is one quote)
//   name            the longest sub-rule name here; its value is interpreted
//   {a|b}  [a|b]    choice, option; ^[n: ...] ^{n: ...} repeated option/choice
//   <w t:min;max>   number field, t one of d i r u x, optional width w
//   @...            code: @<c|s|l|f|d:v> @[hex] @Ab @Ae @Cm(n) @Mr(n) @Mm(n)
//                   @Lj @Ll @Ob(n) @Oe(n) @T(n) @S(n)
//   ^...            input: ^$ ^$a ^&"t" ^# ^#"t" ^n ^s ^<c|s|l|f|d:v>
//
// A failed attempt is undone (input, raw errors, the generator's pending code
// and lists, the registers); of several attempts the one that read farthest,
// succeeded or committed keeps its errors. Once committed (^s, @Mm, a number
// field whose width begins with 0) no other alternative is tried. Rule
// defects throw the fatal rule form.

#include "compiler/core/ActionContext.h"
#include "compiler/core/CCodeGenerator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace compiler {

class CErrorList;
class CSourceText;
class CSyntaxTable;
class Messages;
struct COptionSet;
struct RawError;

// How a text reaches the compiler's client: inserted into its output, or
// shown alone (progress that the next text replaces).
enum class ClientTextKind { kInsert, kOutputOnly };
using ClientTextFn = std::function<void(ClientTextKind, const std::string&)>;

class CLineParser {
 public:
  enum Result { kOk = 0, kFailed = 1 };

  CLineParser(const Messages& messages, const CSyntaxTable& table, CCodeGenerator& generator,
              CErrorList& errors, COptionSet& options);

  // Checked before every line; a set flag ends the compile with text 208.
  void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  void setClientText(ClientTextFn fn) { clientText_ = std::move(fn); }

  // Parses every line of the module; throws on a stop request and on rule defects.
  void parseModule(CSourceText& source, int module);
  // Parses one line of the source set by parseModule or useSource.
  Result parseLine(std::size_t line);
  void useSource(CSourceText& source, int module);

  // The keyword of the last statement parsed.
  const std::string& keyword() const { return keyword_; }
  // The index of the last line parsed (continuations and blocks move it on).
  std::size_t lineIndex() const { return line_; }
  const ActionContext& registers() const { return ctx_; }

 private:
  struct Saved {
    ActionContext ctx;
    std::size_t line;
    std::size_t rawCount;
    bool widthZero;
    CCodeGenerator::Snapshot generator;
  };
  struct Best {
    bool valid = false;
    std::uint64_t reach = 0;
    Result result = kFailed;
    std::vector<RawError> errors;
    const char* input = nullptr;
    std::size_t line = 0;
  };
  enum class GroupKind { kChoice, kOption, kRepeatOption, kRepeatChoice };
  struct NumberField {
    std::string text;  // "<...>" as written in the rule
    int width = -1;
    bool widthZero = false;
    char type = 0;
    long double min = 0, max = 0;
    bool minus = false, plus = false;  // signs the bounds were written with
  };
  class DepthGuard;

  // Lines and attempts (CLineParser.cpp).
  void setLine(std::size_t line);
  void resetLineState();
  Saved save() const;
  void undo(const Saved& s);
  std::uint64_t reach() const;
  void consider(Best& best, Result r, std::size_t rawStart) const;
  void takeBest(const Best& best, std::size_t rawStart);
  Result parseStatement(char* start);
  Result attempt(int record, std::size_t keywordLength, char* start);
  Result parseNestedLine(std::size_t line);
  void convertRawErrors();
  void commitStatement();
  std::size_t offsetOf(const char* p) const;
  void addRaw(const char* at, int message);
  [[noreturn]] void fatal(int number, const char* at) const;

  // Rules (CLineParserRules.cpp).
  Result interpret();
  Result group(GroupKind kind, long rounds, char close);
  Result oneRound(char close, bool& committedInside);
  void skipRestOfGroup(char close);
  char skipAlternative(char close);
  char walkAlternative(char close);
  Result literal();
  Result subRule();
  Result numberField();
  const NumberField& numberFieldAt(const char* at);

  // Commands (CLineParserCommands.cpp).
  Result codeCommand();
  Result inputCommand();
  Result emitValue(const char* at);
  Result hexBytes(const char* at);
  Result sizedCommand(char a, char b, const char* at);
  Result typeOrAction(char a, const char* at);
  Result setRegister(const char* at);
  bool parenNumber(long& n);
  bool intExpression(std::int64_t& value);
  bool realExpression(double& value);
  Result token(const char* at);
  Result tokenUpTo(const char* at);
  Result nestedStatement();
  Result block(const char* at);
  Result continuation();
  Result repeat(const char* at);
  bool markerText(std::string& text, int openError, int longError);

  const Messages& messages_;
  const CSyntaxTable& table_;
  CCodeGenerator& gen_;
  CErrorList& errors_;
  COptionSet& options_;
  const std::atomic<bool>* stop_ = nullptr;
  ClientTextFn clientText_;

  CSourceText* src_ = nullptr;
  int module_ = 0;
  std::size_t line_ = 0;
  ActionContext ctx_;
  const char* rule_ = nullptr;
  std::string keyword_;
  bool defaultStatement_ = false;  // keyword_ is the default statement's name
  bool widthZero_ = false;
  int depth_ = 0;
  std::unordered_map<const char*, NumberField> fields_;
  struct AlternativeEnd {
    const char* end;  // the '|' or closing bracket
    char close;       // the bracket the walk was looking for
  };
  // By rule position, for the module being parsed (the table stays loaded
  // while it is).
  std::unordered_map<const char*, AlternativeEnd> alternativeEnds_;
};

}  // namespace compiler
