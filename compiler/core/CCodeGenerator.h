#pragma once
// The code generator: collects the bytes the rules emit (pending per
// statement, committed per program), resolves labels, jumps, local jumps,
// blocks and IF levels, keeps debug records and writes the code file.
//
// Code positions count committed bytes first, then pending ones. Values are
// stored most significant byte first; reals for the controller as its 32-bit
// float.

#include "compiler/core/ActionContext.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class CErrorList;
class Messages;
class RParamDefText;
struct COptionSet;

struct DebugRecord {
  int kind;
  std::uint32_t value;
  std::size_t position;
  int module;
};

class CCodeGenerator {
 public:
  struct Snapshot {
    std::size_t pending, reservations, jumpRefs, labels, localJumps, localLabels, blocks, rRefs;
    int ifTop;
  };

  CCodeGenerator(const Messages& messages, COptionSet& options, CErrorList& errors);
  ~CCodeGenerator();

  // Start of a compile.
  void reset();
  void commit();
  void clearPending() { pending_.clear(); }
  Snapshot snapshot() const;
  void restore(const Snapshot& s);
  // Start of a module and after the last one.
  void resetModuleLists();
  // The module being compiled: its ".fhr" numbers the R-parameters.
  void setModulePath(std::string path) { modulePath_ = std::move(path); }
  // The engine's R-parameter table text; without one the generator keeps its own.
  void setRParamText(RParamDefText& text) { rParamText_ = &text; }
  const RParamDefText& rParamText() const { return *rParamText_; }
  // Start of every statement: the byte mark of actions 12 and 13.
  void resetLineState() { byteMark_ = 0; }

  std::size_t codePosition() const { return code_.size() + pending_.size(); }
  std::uint8_t byteAt(std::size_t pos) const;
  const std::vector<std::uint8_t>& committedCode() const { return code_; }
  const std::vector<std::uint8_t>& pendingCode() const { return pending_; }

  // Typed values (c, s, l, f, d).
  void append(char type, std::int64_t value);
  void appendReal(char type, double value);
  void writeAt(std::size_t pos, char type, std::int64_t value);
  void appendBytes(std::string_view bytes);
  void appendFfp(double value);
  // Takes n bytes off the pending code (text 101 when there are fewer).
  void cut(std::size_t n);
  void reserve(std::size_t n);
  void takeReservation(std::size_t n, std::string_view rulePosition);

  // Semantic action n; false when it failed.
  bool action(int n, ActionContext& ctx);

  // Local jumps, labels and blocks of the rule commands @Lj, @Ll, @Ob, @Oe.
  void localJump(const ActionContext& ctx);
  void localLabel(const ActionContext& ctx);
  void blockBegin(int kind, const ActionContext& ctx);
  void blockEnd(int kind, const ActionContext& ctx);
  void resolveLocal();

  // Steps named by the syntax table.
  void kvxInit();
  void kvxBeginnRes() { reserve(4); }
  void jumpOffset();
  void codeSeven();
  void beginnEint();
  bool ifLevel0(int line = 0);
  void returnCheck(std::string_view lastKeyword);
  void progEnd();
  void codeFile(std::string_view baseName);
  // R-parameters, switch tables and the cross reference.
  void rparOffset();
  void crossRefOutput();
  bool jmpSwitch0(int line = 0);
  void jmpSwitchOffset();
  // Before every candidate statement: inside an open switch only the switch
  // statements pass until a case is opened (293 once).
  bool statementCheck(std::string_view keyword, std::size_t linePosition, int line);

  // Runs a step of the table's post-parse or final list by name; false for a
  // name the generator does not know.
  bool runPostParseStep(std::string_view name, std::string_view lastKeyword);
  bool runFinalStep(std::string_view name, std::string_view baseName);

  enum class CrossRefKind { kRParams, kVariables, kLabels };
  const std::vector<std::string>& crossRefLines(CrossRefKind kind) const;

  void addDebugRecord(int kind, std::uint32_t value, int module);
  const std::vector<DebugRecord>& debugRecords() const { return debug_; }
  void clearDebugRecords() { debug_.clear(); }

  bool quiet() const { return quiet_; }
  void setQuiet(bool q) { quiet_ = q; }
  int ifDepth() const { return ifTop_ < 0 ? 0 : ifEntries_[static_cast<std::size_t>(ifTop_)].depth; }
  long innermostIfLabel() const {
    return ifTop_ < 0 ? -1 : ifEntries_[static_cast<std::size_t>(ifTop_)].label;
  }

 private:
  struct Reference {
    std::size_t position;
    std::string name;
    int line;
    bool used;
  };
  struct Block {
    int kind;
    bool begin;
    std::size_t position;
    int line;
    bool matched;
  };
  struct Reservation {
    std::size_t size;
    std::size_t position;
  };
  struct Symbol {
    long number;
    std::string references;  // "X<first line>, <line>, ..."
    int type;
    bool conflict;
  };
  struct RReference {
    long number;
    std::size_t position;
  };
  struct SwitchTable {
    std::string name;
    std::uint8_t opcode;
    std::uint16_t value;
    long caseCount;
    std::vector<std::int64_t> cases;  // count + 1 code positions, 0 the default; -1 unset
    bool used;
    std::size_t pointerPosition;
  };
  static constexpr std::int64_t kUnsetCase = -1;

  std::uint8_t& byteRef(std::size_t pos);
  void addJumpRef(std::string name, const ActionContext& ctx);
  void addLabel(std::string name, const ActionContext& ctx);
  void rawError(const ActionContext& ctx, int message, std::size_t position);
  void rawLineError(int line, int message, std::string subject = {}, int level = 0);
  void writeDistance(const Reference& ref, std::size_t target);
  void resolveBlocks();
  void padTo7();
  [[noreturn]] void fatal(int number, const ActionContext& ctx) const;

  // Action groups.
  bool jumpAction(int n, ActionContext& ctx);
  bool valueAction(int n, ActionContext& ctx);
  bool ifAction(int n, ActionContext& ctx);
  bool inputAction(int n, ActionContext& ctx);
  bool symbolAction(int n, ActionContext& ctx);
  bool switchAction(int n, ActionContext& ctx);
  bool systemWord(ActionContext& ctx);
  bool realAtInput(ActionContext& ctx);
  bool bitAddress(ActionContext& ctx);
  bool bitList(ActionContext& ctx);
  bool halfDistance();
  void useSymbol(std::map<std::string, Symbol>& symbols, std::string name, long number, int type,
                 const ActionContext& ctx);
  bool rParamUse(ActionContext& ctx);
  bool defineSwitch(ActionContext& ctx);
  bool selectSwitch(ActionContext& ctx);
  bool switchCase(long which, bool isDefault, ActionContext& ctx);
  bool switchBreak(ActionContext& ctx);
  bool endSwitch(ActionContext& ctx);
  bool switchWithoutTable(ActionContext& ctx);
  void numberRParams(const std::vector<std::pair<long, int>>& used);

  const Messages& messages_;
  COptionSet& options_;
  CErrorList& errors_;
  std::vector<std::uint8_t> code_, pending_;
  std::vector<Reservation> reservations_;
  std::int64_t headerPosition_ = 0;
  std::size_t headerByte_ = static_cast<std::size_t>(-1);
  std::size_t byteMark_ = 0;
  std::vector<Reference> jumpRefs_, labels_, localJumps_, localLabels_;
  std::vector<Block> blocks_;
  // The open IF statements as a stack whose entries never change once made:
  // an ELSE makes a new top, ENDIF steps back to the parent. A snapshot then
  // keeps only the top's index, which every attempt takes several of.
  struct IfEntry {
    int parent;  // index of the enclosing IF's entry, -1 for none
    int depth;
    bool elseSeen;
    long label;
  };
  std::vector<IfEntry> ifEntries_;
  int ifTop_ = -1;
  bool quiet_ = false;
  std::vector<DebugRecord> debug_;

  std::string modulePath_;
  std::unique_ptr<RParamDefText> ownRParamText_;
  RParamDefText* rParamText_;
  std::map<std::string, Symbol> rSymbols_, variables_;
  std::vector<RReference> rRefs_;
  std::vector<SwitchTable> switches_;
  int currentSwitch_ = -1;
  bool afterCase_ = false;
  bool noCaseReported_ = false;
  // Labels and jumps of the module kept for the cross reference after the
  // jumps were resolved.
  std::vector<Reference> xrefLabels_, xrefJumps_;
  std::vector<std::string> xrefRParams_, xrefVariables_, xrefLabelLines_;
};

// Names of the post-parse and final steps, in index order; -1 when unknown.
int postParseStepIndex(std::string_view name);
int finalStepIndex(std::string_view name);

}  // namespace compiler
