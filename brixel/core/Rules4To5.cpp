// The parameter rules for the step from main version 4 to main version 5.
#include <array>
#include <cstring>

#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/ParamCarryOver.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "project/model/Messages.h"

namespace brixel {
namespace {

namespace RR = RulesResult;
using project::model::textById;

// A: old entry "x", B: new entry "x", C: old axis 1, D: new axis 1.
enum File { kA, kB, kC, kD };

// Both arrays are indexed by File, so path[kB] and table[kB] belong together.
struct RuleFiles {
  std::array<std::string, 4> path;
  std::array<CParamDefTabelle, 4> table;
};

// The machine-data file of axis entry i in folder; empty when its name is
// no plain file name.
std::string mdPath(const CProjKonfig& konfig, int entry, const std::string& folder) {
  std::string name;
  if (konfig.GetAchsText(entry, name) != 0 || !platform::fs::isPlainName(name)) return {};
  return folder + platform::fs::diskName(name);
}

int loadAll(RuleFiles& f, ReportList& report) {
  constexpr std::array<int, 3> kUnreadable = {RR::kOldCommonUnreadable, RR::kNewCommonUnreadable,
                                              RR::kOldAxisUnreadable};
  // A failure with one of the first three files does not end the loop, so the report names each
  // unreadable file; the last failure decides the code. An empty path from mdPath counts as
  // unreadable without a call to Load.
  int code = RR::kOk;
  for (int i = kA; i <= kD; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (!f.path[n].empty() && f.table[n].Load(f.path[n]) == 0) continue;
    report.push_back(textById(txt::kNotReadable) + f.path[n]);
    // kUnreadable has three entries, so the fourth file must leave before it is indexed.
    if (i == kD) return RR::kNewAxisUnreadable;
    code = kUnreadable[n];
  }
  return code;
}

// A value and both limits become 0.
int clearParameter(CParamDefTabelle& table, int number) {
  if (SetFLValue(table, number, 0.0) != 0) return number;
  // Not null here: SetFLValue has just found this record, and it returns an error otherwise.
  ParamDefEintrag* record = table.Find(number);
  const std::string zero = FormatWithDecimals(0.0, record->decimals);
  platform::text::copyBounded(record->minText, sizeof record->minText, zero);
  platform::text::copyBounded(record->maxText, sizeof record->maxText, zero);
  return 0;
}

// A code of 2 moves its value up by 12, a code of 1 sets it to 13; then the
// code parameter is cleared. The number of a parameter not written, else 0.
int foldCode(CParamDefTabelle& a, int codeNumber, double code, int valueNumber, double value) {
  // With code 2 a value of 3 becomes 15; with code 1 it becomes 13 whatever it was. Other codes
  // leave the value as it is. If both writes fail, the code parameter's number is the one
  // returned.
  int result = 0;
  if (code == 2 && SetFLValue(a, valueNumber, value + 12) != 0) result = valueNumber;
  if (code == 1 && SetFLValue(a, valueNumber, 13) != 0) result = valueNumber;
  if (clearParameter(a, codeNumber) != 0) result = codeNumber;
  return result;
}

int saveAll(RuleFiles& f, ReportList& report) {
  constexpr std::array<std::pair<int, int>, 4> kOrder = {
      std::pair{kB, RR::kNewCommonUnwritable}, std::pair{kD, RR::kNewAxisUnwritable},
      std::pair{kA, RR::kOldCommonUnwritable}, std::pair{kC, RR::kOldAxisUnwritable}};
  // A failed save does not stop the others, so the new files may be written although an old one
  // was not; the last failure decides the code.
  int code = RR::kOk;
  for (const auto& [file, unwritable] : kOrder) {
    const auto n = static_cast<std::size_t>(file);
    if (f.table[n].Save(f.path[n]) == 0) continue;
    report.push_back(textById(txt::kNotWritable) + f.path[n]);
    code = unwritable;
  }
  return code;
}

}  // namespace

int Apply4To5Rules(const CProjKonfig& konfig, const std::string& oldFolder, const std::string& newFolder,
                   ReportList& report) {
  RuleFiles f;
  f.path = {mdPath(konfig, 0, oldFolder), mdPath(konfig, 0, newFolder), mdPath(konfig, 1, oldFolder),
            mdPath(konfig, 1, newFolder)};
  if (const int code = loadAll(f, report)) return code;
  CParamDefTabelle& a = f.table[kA];
  CParamDefTabelle& b = f.table[kB];
  CParamDefTabelle& c = f.table[kC];
  CParamDefTabelle& d = f.table[kD];
  // The order fixes the indices used below: v[0] to v[3] are 206, 205, 226 and 225 of the old "x"
  // file, v[4] to v[6] are 31, 32 and 69 of old axis 1. All are read before the first change, and
  // one that cannot be read ends the run with its number.
  constexpr std::array<std::pair<int, int>, 7> kReads = {
      std::pair{kA, 206}, std::pair{kA, 205}, std::pair{kA, 226}, std::pair{kA, 225},
      std::pair{kC, 31},  std::pair{kC, 32},  std::pair{kC, 69}};
  std::array<double, 7> v{};
  for (std::size_t i = 0; i < kReads.size(); ++i)
    if (GetFLValue(f.table[static_cast<std::size_t>(kReads[i].first)], kReads[i].second, v[i]) != 0)
      return kReads[i].second;
  int result = 0;
  if (const int r = foldCode(a, 206, v[0], 205, v[1])) result = r;
  if (const int r = foldCode(a, 226, v[2], 225, v[3])) result = r;
  // Parameter 31 picks the target and 32 supplies the value: with 31 at 3, parameter 430 gets it.
  // A value of 31 other than 1 to 4 writes none of the targets.
  constexpr std::array<int, 4> kTargets = {420, 425, 430, 435};
  for (int k = 1; k <= 4; ++k)
    if (v[4] == k && SetFLValue(b, kTargets[static_cast<std::size_t>(k - 1)], v[5]) != 0)
      result = kTargets[static_cast<std::size_t>(k - 1)];
  if (v[6] != 0) {
    if (SetFLValue(d, 2, 1) != 0) return 2;
  } else if (SetFLValue(c, 69, 1) != 0) {
    return 69;
  }
  // Until here the changes exist in memory alone, so a rule that failed leaves all four files as
  // they were.
  if (result != 0) return result;
  return saveAll(f, report);
}

}  // namespace brixel
