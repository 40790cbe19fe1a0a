#include "nc/core/NcDefinitionTakeOver.h"

#include <set>
#include <vector>

#include "nc/core/NcRParamTemplate.h"
#include "nc/core/NcSyntaxDefinition.h"
#include "records/CParamDefTabelle.h"

namespace nc {
namespace {

// The record's kind: its kind digit as a number.
int kindOf(const ParamDefEintrag& record) { return record.number - '0'; }

bool hasOwnTemplate(const NcSyntaxDefinition& syntax, int kind) {
  return kind >= 0 && static_cast<std::size_t>(kind) < syntax.ncRParamDefault.size();
}

void removeUnseenCompilerRecords(CParamDefTabelle& table, const std::set<std::int32_t>& seen, int& result) {
  std::vector<std::int32_t> gone;
  for (const ParamDefEintrag* record : table.GetInFileOrder()) {
    const std::int32_t key = ParamDefKeyFromId(record->paramNumber, nullptr);
    if (record->transferMark == kMadeByCompiler && seen.count(key) == 0) gone.push_back(key);
  }
  for (std::int32_t key : gone) table.Remove(key, nullptr);
  if (!gone.empty() && result == TakeOver::kUnchanged) result = TakeOver::kRemovedOnly;
}

}  // namespace

int TakeOverDefinitions(const NcSyntaxDefinition& syntax, CParamDefTabelle& table,
                        const std::function<void(const std::string& name)>& addFailed) {
  int result = TakeOver::kUnchanged;
  std::set<std::int32_t> seen;
  for (const auto& [name, entry] : syntax.crossReference().definitions()) {
    const std::int32_t number = ParamDefKeyFromId(0, name.c_str());
    const std::string& templateText = RParamTemplateForKind(syntax, entry.kind);
    if (ParamDefEintrag* record = table.Find(number)) {
      // Only a kind with a template of its own makes a new record: the
      // first template would give the old kind again, and the record with
      // everything entered into it would be made anew at every compile.
      if (entry.kind != 0 && entry.kind != kindOf(*record) && hasOwnTemplate(syntax, entry.kind)) {
        CParamDefTabelle::CopyRecord(*record, *ParamDefFromTemplate(name, templateText));
        result = TakeOver::kKindChanged;
      }
      record->transferMark = kMadeByCompiler;
      seen.insert(number);
      continue;
    }
    auto made = ParamDefFromTemplate(name, templateText);
    made->transferMark = kMadeByCompiler;
    if (table.Add(made.get(), number, nullptr) < 0) {
      if (addFailed) addFailed(name);
      result = TakeOver::kAddFailed;
      continue;
    }
    seen.insert(number);
    result = TakeOver::kAdded;
  }
  removeUnseenCompilerRecords(table, seen, result);
  return result;
}

}  // namespace nc
