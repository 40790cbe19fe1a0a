/*
 * Moves parameter values from an old definition table into a new one and keeps a report of what
 * could not be taken over unchanged. CarryOverValues loads both tables with their language texts,
 * lets carryRecords match the records by key, puts the new file's own texts back and saves the new
 * table. Numbers and strings go separate ways, through carryNumber and carryText, and both change
 * the new table only. GetFLValue and SetFLValue give access to single numeric records by parameter
 * number, with the same parsing and formatting as the carry-over.
 */
#include "brixel/core/ParamCarryOver.h"

#include <array>
#include <cstring>
#include <map>

#include "brixel/core/BrixelConstants.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "project/model/Messages.h"

namespace brixel {
namespace {

namespace CO = CarryOverResult;
using project::model::textById;
constexpr const char* kParaNo = "Para No. ";

int decimalCount(char decimals) { return decimals >= '0' && decimals <= '9' ? decimals - '0' : 0; }

void setValueText(ParamDefEintrag& record, const std::string& text) {
  platform::text::copyBounded(record.value, sizeof record.value, text);
}

// The value as a number; false when the text is not one (it then counts as 0).
bool numberOf(const char* text, double& value) {
  const std::string_view t = platform::text::trim(text);
  std::size_t used = 0;
  value = 0.0;
  // The scan has to use up the whole trimmed text: "12 mm" is refused although it starts with a
  // number. Blanks around the number do no harm.
  if (!platform::text::scanDouble(t, value, &used) || used != t.size()) {
    value = platform::text::toDouble(t);
    return false;
  }
  return true;
}

void carryNumber(const ParamDefEintrag& from, ParamDefEintrag& to, const std::string& tag,
                 ReportList& report) {
  double v = 0.0;
  if (!numberOf(from.value, v))
    report.push_back(project::model::formatText(textById(txt::kNotANumber), {tag, std::string(from.value)}));
  // The limits are those of the new record; the old record's limits play no part. An old value of
  // 150 with new limits 0 and 100 becomes 100 and adds a report line.
  const double lower = platform::text::toDouble(to.minText);
  const double upper = platform::text::toDouble(to.maxText);
  double result = v;
  if (lower > v) {
    report.push_back(textById(txt::kBelowLower) + kParaNo + tag + textById(txt::kOldValue) + from.value +
                     textById(txt::kNewLimit) + to.minText);
    // The negated comparison in the next branch also catches a NaN, which is neither below nor
    // above a limit; it ends at the upper one.
    result = lower;
  } else if (!(upper >= v)) {
    report.push_back(textById(txt::kAboveUpper) + kParaNo + tag + textById(txt::kOldValue) + from.value +
                     textById(txt::kNewLimit) + to.maxText);
    result = upper;
  }
  // The text is written anew even when the value is within the limits, so it takes the new
  // record's decimals: "5" with decimals '2' becomes "5.00".
  setValueText(to, FormatWithDecimals(result, to.decimals));
}

void carryText(const ParamDefEintrag& from, ParamDefEintrag& to, const std::string& tag, ReportList& report) {
  const std::string old = from.stringValue.GetText();
  // For string records the format field serves as the maximum length in characters.
  const std::size_t maxLength = to.format;
  // Storage is allocated only while the capacity is negative, and before SetText needs it.
  if (to.stringValue.GetCapacity() < 0) to.stringValue.Allocate(static_cast<int>(maxLength));
  std::string carried = old;
  if (old.size() > maxLength) {
    carried = old.substr(0, maxLength);
    report.push_back(project::model::formatText(textById(txt::kTextCut), {tag, old, carried}));
  }
  to.stringValue.SetText(carried.c_str());
}

// Two passes: the first follows the old keys and carries or reports each, the second finds the
// keys that only the new table has. A new record without an old partner, or with one of another
// type, keeps the value from its own file.
void carryRecords(const CParamDefTabelle& oldTable, CParamDefTabelle& newTable, ReportList& report) {
  for (const std::uint16_t key : oldTable.GetKeyList()) {
    const ParamDefEintrag* from = oldTable.Find(key);
    if (from == nullptr) continue;
    const std::string tag = ParameterTag(from->paramNumber, from->text);
    ParamDefEintrag* to = newTable.Find(key);
    if (to == nullptr)
      report.push_back(textById(txt::kOnlyOld) + kParaNo + tag);
    else if (from->IsNumber() && to->IsNumber())
      carryNumber(*from, *to, tag, report);
    else if (from->IsString() && to->IsString())
      carryText(*from, *to, tag, report);
    else
      report.push_back(project::model::formatText(textById(txt::kTypesDiffer), {tag}));
  }
  for (const std::uint16_t key : newTable.GetKeyList()) {
    const ParamDefEintrag* to = newTable.Find(key);
    if (to != nullptr && oldTable.Find(key) == nullptr)
      report.push_back(textById(txt::kOnlyNew) + kParaNo + ParameterTag(to->paramNumber, to->text));
  }
}

// Description, short text and controller text of each record as its
// definition file holds them.
using FileTexts = std::map<std::uint16_t, std::array<std::string, 3>>;

FileTexts textsOf(const CParamDefTabelle& table) {
  FileTexts texts;
  for (const std::uint16_t key : table.GetKeyList())
    if (const ParamDefEintrag* r = table.Find(key)) texts[key] = {r->text, r->shortText, r->controllerText};
  return texts;
}

void restoreTexts(CParamDefTabelle& table, const FileTexts& texts) {
  for (const auto& [key, t] : texts) {
    ParamDefEintrag* r = table.Find(key);
    if (r == nullptr) continue;
    platform::text::copyBounded(r->text, sizeof r->text, t[0]);
    platform::text::copyBounded(r->shortText, sizeof r->shortText, t[1]);
    platform::text::copyBounded(r->controllerText, sizeof r->controllerText, t[2]);
  }
}

// Loads a table and its language text file; the code to remember, 0 for none.
// fileTexts, when given, gets the texts of the definition file itself.
int loadSide(CParamDefTabelle& table, const std::string& path, const std::string& prefix, int unreadable,
             ReportList& report, FileTexts* fileTexts = nullptr) {
  if (table.Load(path) != 0) {
    report.push_back(textById(txt::kNotReadable) + project::model::pathText(path));
    return unreadable;
  }
  // Has to happen before LoadTextFile, which puts the language texts into the same records. After
  // a failed Load the map stays empty and restoreTexts has nothing to do.
  if (fileTexts) *fileTexts = textsOf(table);
  // A missing language text still leaves a loaded table, but the code keeps CarryOverValues from
  // carrying any values.
  return table.LoadTextFile(path, prefix) == 0 ? CO::kOk : CO::kTextFileUnreadable;
}

}  // namespace

std::string ParameterTag(int number, const char* text) {
  return platform::text::format("%3d \"%s\" ", number, text);
}

std::string FormatWithDecimals(double value, char decimals) {
  return platform::text::format("%.*f", decimalCount(decimals), value);
}

int CarryOverValues(const std::string& oldPath, const std::string& newPath, const std::string& languagePrefix,
                    ReportList& report, const std::string& reportedPath) {
  const std::string shownPath = project::model::pathText(reportedPath.empty() ? newPath : reportedPath);
  // Remembers where this block begins, so that its two head lines can be taken off again at the
  // end.
  const std::size_t blockStart = report.size();
  report.push_back(" ");
  report.push_back(textById(txt::kBlockStart) + shownPath);
  int code = CO::kOk;
  CParamDefTabelle oldTable;
  CParamDefTabelle newTable;
  FileTexts newTexts;
  if (const int c = loadSide(oldTable, oldPath, languagePrefix, CO::kOldUnreadable, report)) code = c;
  const int newCode = loadSide(newTable, newPath, languagePrefix, CO::kNewUnreadable, report, &newTexts);
  // When both sides fail, the code of the new side replaces that of the old one; the report has
  // the lines of both.
  if (newCode != 0) code = newCode;
  if (code == CO::kOk) carryRecords(oldTable, newTable, report);
  // Only values are carried: the language texts named the parameters in
  // the report, the file keeps the new version's own texts.
  restoreTexts(newTable, newTexts);
  // A new file that could not be read is left as it is: writing back the
  // part that was read would lose the rest.
  if (newCode != CO::kNewUnreadable && newTable.Save(newPath) != 0) {
    report.push_back(textById(txt::kNotWritable) + shownPath);
    code = CO::kNewUnwritable;
  }
  // Nothing was added after the two head lines, so the block goes. This looks at the lines alone:
  // an unreadable language text adds none, and then only the returned code tells of it.
  if (report.size() == blockStart + 2) report.resize(blockStart);
  return code;
}

int GetFLValue(const CParamDefTabelle& table, int number, double& value) {
  const ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return FLResult::kNoRecord;
  if (!record->IsNumber()) return FLResult::kNotFL;
  // The result of numberOf is not needed, as value is set either way. On the two error returns
  // above, value stays untouched.
  numberOf(record->value, value);
  return FLResult::kOk;
}

int SetFLValue(CParamDefTabelle& table, int number, double value) {
  ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return FLResult::kNoRecord;
  if (!record->IsNumber()) return FLResult::kNotFL;
  setValueText(*record, FormatWithDecimals(value, record->decimals));
  return FLResult::kOk;
}

}  // namespace brixel
