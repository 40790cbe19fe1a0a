#pragma once
// What the program check collects: labels, parameter definitions and uses
// keyed by name with their cross-reference texts, and the error list. Adds
// are taken only while collecting is on.

#include <map>
#include <string>
#include <vector>

namespace nc {

struct NcLabelEntry {
  int definingLine = -1;  // -1 while the label is only used
  int useCount = 0;
  bool definedTwice = false;
  std::string crossReference;
};

struct NcParameterEntry {
  int firstLine = 0;
  int kind = 0;
  bool conflict = false;  // defined with two different kinds
  std::string crossReference;
};

struct NcCheckError {
  int kind = 0;  // CheckError::kSyntaxKind ...
  int code = 0;
  int line = 0;  // 1-based; -1 for none
  std::string text;
  int column = 0;
};

enum class LabelRole { Definition, Use };

class NcCrossReference {
 public:
  void Clear();
  // Empties the definitions map alone (before the compiler's definitions are read).
  void ClearDefinitions() { definitions_.clear(); }
  void SetCollecting(bool on) { collecting_ = on; }
  bool collecting() const { return collecting_; }

  // A definition when kind is below kUseKindBase, a use otherwise.
  void AddParameter(const std::string& name, int line, int kind);
  void AddDefinition(const std::string& name, int line, int kind);
  void AddUse(const std::string& name, int line, int kind);
  void AddLabel(const std::string& name, int line, LabelRole role);
  void AddError(NcCheckError error);

  // The definition conflicts and label errors of what was collected.
  void AddMapErrors();
  // "name : cross reference" per entry, in name order.
  std::vector<std::string> DefinitionLines() const;
  std::vector<std::string> UseLines() const;
  std::vector<std::string> LabelLines() const;

  const std::map<std::string, NcLabelEntry>& labels() const { return labels_; }
  const std::map<std::string, NcParameterEntry>& definitions() const { return definitions_; }
  const std::map<std::string, NcParameterEntry>& uses() const { return uses_; }
  const std::vector<NcCheckError>& errors() const { return errors_; }

 private:
  std::map<std::string, NcLabelEntry> labels_;
  std::map<std::string, NcParameterEntry> definitions_;
  std::map<std::string, NcParameterEntry> uses_;
  std::vector<NcCheckError> errors_;
  bool collecting_ = false;
};

}  // namespace nc
