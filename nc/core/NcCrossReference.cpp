/*
 * Gathers labels, parameter definitions and parameter uses into name-sorted maps while collecting
 * is on; each entry's text grows by the line of every occurrence. Errors that show only once the
 * whole program has been seen, such as a label used but not defined, are derived from the maps by
 * AddMapErrors. That call belongs after the last add and once per Clear, since each call appends
 * its findings again. It reports through AddError, so collecting must still be on then.
 */
#include "nc/core/NcCrossReference.h"

#include "nc/core/NcConstants.h"

namespace nc {

namespace {

void addOccurrence(std::string& crossReference, bool defining, int line) {
  if (!crossReference.empty()) crossReference += ", ";
  if (defining) crossReference += 'X';
  crossReference += std::to_string(line);
}

template <typename Map>
std::vector<std::string> listLines(const Map& map) {
  std::vector<std::string> lines;
  lines.reserve(map.size());
  for (const auto& [name, entry] : map) lines.push_back(name + " : " + entry.crossReference);
  return lines;
}

}  // namespace

void NcCrossReference::Clear() {
  labels_.clear();
  definitions_.clear();
  uses_.clear();
  errors_.clear();
}

void NcCrossReference::AddParameter(const std::string& name, int line, int kind) {
  if (kind < kUseKindBase)
    AddDefinition(name, line, kind);
  else
    AddUse(name, line, kind);
}

void NcCrossReference::AddDefinition(const std::string& name, int line, int kind) {
  if (!collecting_) return;
  const auto [it, fresh] = definitions_.try_emplace(name);
  NcParameterEntry& entry = it->second;
  if (fresh) {
    entry.firstLine = line;
    entry.kind = kind;
  } else if (entry.kind != kind) {
    // The first line and kind stay as they are, so the conflict is later reported at the first
    // definition.
    entry.conflict = true;
  }
  addOccurrence(entry.crossReference, true, line);
}

void NcCrossReference::AddUse(const std::string& name, int line, int kind) {
  if (!collecting_) return;
  const auto [it, fresh] = uses_.try_emplace(name);
  if (fresh) {
    it->second.firstLine = line;
    it->second.kind = kind;
  }
  addOccurrence(it->second.crossReference, false, line);
}

void NcCrossReference::AddLabel(const std::string& name, int line, LabelRole role) {
  if (!collecting_) return;
  NcLabelEntry& entry = labels_[name];
  const bool defining = role == LabelRole::Definition;
  // Tested before the next line sets definingLine; the other way round a first definition would
  // already count as the second.
  if (defining && entry.definingLine != -1) entry.definedTwice = true;
  if (defining && entry.definingLine == -1) entry.definingLine = line;
  if (!defining) ++entry.useCount;
  addOccurrence(entry.crossReference, defining, line);
}

void NcCrossReference::AddError(NcCheckError error) {
  if (collecting_) errors_.push_back(std::move(error));
}

void NcCrossReference::AddMapErrors() {
  using namespace CheckError;
  for (const auto& [name, entry] : definitions_) {
    if (entry.conflict) AddError({kDefinitionKind, kDefinitionConflictCode, entry.firstLine, name, 0});
  }
  for (const auto& [name, entry] : labels_) {
    if (entry.definingLine == -1 && entry.useCount > 0)
      AddError({kLabelKind, kLabelUndefinedCode, -1, name, 0});
  }
  for (const auto& [name, entry] : labels_) {
    if (entry.definedTwice) AddError({kLabelKind, kLabelTwiceCode, entry.definingLine, name, 0});
  }
}

std::vector<std::string> NcCrossReference::DefinitionLines() const { return listLines(definitions_); }
std::vector<std::string> NcCrossReference::UseLines() const { return listLines(uses_); }
std::vector<std::string> NcCrossReference::LabelLines() const { return listLines(labels_); }

}  // namespace nc
