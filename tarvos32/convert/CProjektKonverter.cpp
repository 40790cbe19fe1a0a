/*
 * Carries machine data from old parameter tables into new ones, in two independent ways. The merge
 * matches records by parameter number, takes over each old value as far as the new record's type,
 * limits or length allow, and writes only the new file. The fixed conversion works on four or six
 * tables at once: it loads them all, reads the old values its rules need, applies the rules in
 * memory and then saves old and new tables alike. A stage runs only when the one before it
 * returned 0, so a failed rule leaves every file as it was. Readable messages collect in the
 * caller's notes list, while the return code carries one failure.
 */
#include "tarvos32/convert/CProjektKonverter.h"

#include <utility>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"

using namespace paramdef;
using namespace project::paramdef;
namespace text = platform::text;

namespace {

constexpr const char* kNoteLabel = "MD No. ";

}  // namespace

CProjektKonverter::CProjektKonverter(ParamDefHost& hostIn, std::string prefix, int kind)
    : host(hostIn), languagePrefix(std::move(prefix)), conversionKind(kind) {}

std::string CProjektKonverter::Text(int id) const { return host.LoadText(id); }

// The number is padded to three places, so parameter 31 gives a leading space and then 31. The
// trailing blank separates the reference from text appended after it, as MergeNumber does.
std::string CProjektKonverter::Reference(const ParamDefEintrag& record) const {
  return text::format("%3d \"%s\" ", record.paramNumber, record.text);
}

// On failure value keeps what the caller put there, so the return code has to be checked first.
int CProjektKonverter::GetFloatValue(const CParamDefTabelle& table, std::int32_t number, double& value) {
  const ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return -1;
  if (!record->IsNumber()) return -2;
  value = text::toDouble(record->value);
  return 0;
}

// The record's own decimals decide the stored precision: 12.5 with two decimals becomes 12.50. The
// limits are not consulted here; MergeNumber clamps before it writes.
int CProjektKonverter::SetFloatValue(CParamDefTabelle& table, std::int32_t number, double value) {
  ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return -1;
  if (!record->IsNumber()) return -2;
  FormatNumberText(record->value, value, record->decimals);
  return 0;
}

int CProjektKonverter::SetMinimumText(CParamDefTabelle& table, std::int32_t number, double value) {
  ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return -1;
  FormatNumberText(record->minText, value, record->decimals);
  return 0;
}

int CProjektKonverter::SetMaximumText(CParamDefTabelle& table, std::int32_t number, double value) {
  ParamDefEintrag* record = table.Find(number);
  if (record == nullptr) return -1;
  FormatNumberText(record->maxText, value, record->decimals);
  return 0;
}

int CProjektKonverter::MergeMachineData(const std::string& oldPath, const std::string& newPath,
                                        Notes& notes) const {
  // The blank entry and the heading go in first and are taken out again at the end if nothing
  // follows them.
  notes.emplace_back(" ");
  notes.push_back(Text(kNoteFileStart) + platform::fs::textName(newPath));
  const std::size_t startNotes = notes.size();
  int result = 0;
  CParamDefTabelle oldTable;
  CParamDefTabelle newTable;
  // A failure on the old side does not stop the run; the new file is still loaded, so its own
  // problems are reported too. The old language texts are needed only for conversion kind 0.
  if (oldTable.Load(oldPath) != kLoadOk) {
    result = -1;
    notes.push_back(Text(kNoteNotLoaded) + platform::fs::textName(oldPath));
  } else if (conversionKind == 0 && oldTable.LoadTextFile(oldPath, languagePrefix) != 0) {
    result = -4;
  }
  if (newTable.Load(newPath) != kLoadOk) {
    // A new file that did not load is never written.
    notes.push_back(Text(kNoteNotLoaded) + platform::fs::textName(newPath));
    result = -2;
  } else {
    // This overrides an earlier -1, so the code names the latest failure while the notes keep the
    // earlier one.
    if (newTable.LoadTextFile(newPath, languagePrefix) != 0) result = -4;
    // Merging needs both tables and their texts complete. After any earlier failure the new table
    // is saved with the values it was loaded with.
    if (result == 0) MergeTables(oldTable, newTable, notes);
    if (newTable.Save(newPath) != 0) {
      result = -3;
      notes.push_back(Text(kNoteNotWritten) + platform::fs::textName(newPath));
    }
  }
  // Drops the blank entry and the heading. A text file that failed to load adds no note, so such a
  // run can leave the list unchanged and still return -4.
  if (notes.size() == startNotes) notes.resize(startNotes - 2);
  return result;
}

void CProjektKonverter::MergeTables(CParamDefTabelle& oldTable, CParamDefTabelle& newTable,
                                    Notes& notes) const {
  // The old table drives the first pass, so notes follow the order of the old file. A record
  // missing in the new table is only reported, never added to it.
  for (ParamDefEintrag* oldRecord : oldTable.GetInFileOrder()) {
    ParamDefEintrag* newRecord = newTable.Find(oldRecord->paramNumber);
    if (newRecord == nullptr) {
      notes.push_back(Text(kNoteMissingInNew) + kNoteLabel + Reference(*oldRecord));
      continue;
    }
    MergeRecord(*oldRecord, *newRecord, notes);
  }
  // Records known only to the new table keep their own values; this pass just reports them.
  for (ParamDefEintrag* newRecord : newTable.GetInFileOrder()) {
    if (oldTable.Find(newRecord->paramNumber) == nullptr) {
      notes.push_back(Text(kNoteMissingInOld) + kNoteLabel + Reference(*newRecord));
    }
  }
}

void CProjektKonverter::MergeRecord(const ParamDefEintrag& oldRecord, ParamDefEintrag& newRecord,
                                    Notes& notes) const {
  if (oldRecord.IsNumber() && newRecord.IsNumber()) {
    MergeNumber(oldRecord, newRecord, notes);
    return;
  }
  // Reached when the two are not both numbers, so a number facing a string ends here and the new
  // record keeps its value.
  if (!oldRecord.IsString() || !newRecord.IsString()) {
    notes.push_back(text::fillPlaceholders(Text(kNoteTypeMismatch), {Reference(oldRecord)}));
    return;
  }
  const std::string oldText = GetParamDefValueText(&oldRecord);
  // For a string record, format is the longest text it takes. With format 8, a text of 8
  // characters is copied whole and one of 12 keeps its first 8, with a note showing both versions.
  const std::size_t length = newRecord.format;
  if (oldText.size() <= length) {
    newRecord.stringValue.SetText(oldText.c_str());
    return;
  }
  const std::string cut = oldText.substr(0, length);
  newRecord.stringValue.SetText(cut.c_str());
  notes.push_back(text::fillPlaceholders(Text(kNoteTextCut), {Reference(oldRecord), oldText, cut}));
}

void CProjektKonverter::MergeNumber(const ParamDefEintrag& oldRecord, ParamDefEintrag& newRecord,
                                    Notes& notes) const {
  const double oldValue = text::toDouble(oldRecord.value);
  const double minimum = text::toDouble(newRecord.minText);
  const double maximum = text::toDouble(newRecord.maxText);
  double value = oldValue;
  // The limits are those of the new record. An old value of 150 against a new maximum of 100 is
  // stored as 100 and noted; a value equal to a limit passes unchanged and without a note.
  if (minimum > oldValue) {
    notes.push_back(Text(kNoteBelowMinimum) + kNoteLabel + Reference(oldRecord) + Text(kNoteOldValue) +
                    oldRecord.value + Text(kNoteNewLimit) + newRecord.minText);
    value = minimum;
  } else if (maximum < oldValue) {
    notes.push_back(Text(kNoteAboveMaximum) + kNoteLabel + Reference(oldRecord) + Text(kNoteOldValue) +
                    oldRecord.value + Text(kNoteNewLimit) + newRecord.maxText);
    value = maximum;
  }
  // Formatting uses the new record's decimals, so a value within the limits can still lose places:
  // 2.25 with one decimal keeps only one.
  FormatNumberText(newRecord.value, value, newRecord.decimals);
}

// The six tables of one conversion and the old values its rules depend on.
struct CProjektKonverter::ConversionTables {
  bool twoAxes = false;
  CParamDefTabelle ox, o1, o2, nx, n1, n2;
  struct Value {
    const CParamDefTabelle* table;
    int number;
    double value;
  };
  // Each entry identifies its table by address, so the struct must stay where it is once this list
  // is filled; a copy's entries would still point at the original's tables.
  std::vector<Value> values;

  // Returns the value as read, whatever the rules have since written to the table. A pair not
  // listed in ReadOldValues yields 0.0, just like a stored zero, so a new rule must add its
  // parameter there first.
  double Old(const CParamDefTabelle& table, int number) const {
    for (const Value& v : values) {
      if (v.table == &table && v.number == number) return v.value;
    }
    return 0.0;
  }
};

// Only model 2 brings in the second axis. The old paths are written as well, so pass copies if the
// original files must survive.
int CProjektKonverter::ConvertMachineData(Notes& notes, int model, const AxisFiles& oldFiles,
                                          const AxisFiles& newFiles) const {
  ConversionTables t;
  t.twoAxes = model == 2;
  int result = LoadConversionTables(t, oldFiles, newFiles, notes);
  if (result == 0) result = ReadOldValues(t);
  if (result == 0) result = ApplyRules(t);
  if (result == 0) result = SaveConversionTables(t, oldFiles, newFiles, notes);
  return result;
}

int CProjektKonverter::LoadConversionTables(ConversionTables& t, const AxisFiles& oldFiles,
                                            const AxisFiles& newFiles, Notes& notes) const {
  int result = 0;
  // Every file is tried, so each one that fails gets its note, while the code is that of the last
  // failure: with the old x file and the new axis 1 file both missing, the result is -4 with two
  // notes.
  auto load = [&](CParamDefTabelle& table, const std::string& path, int code) {
    if (table.Load(path) == kLoadOk) return true;
    notes.push_back(Text(kNoteNotLoaded) + path);
    result = code;
    return false;
  };
  load(t.ox, oldFiles.x, -1);
  load(t.nx, newFiles.x, -2);
  load(t.o1, oldFiles.axis1, -3);
  load(t.n1, newFiles.axis1, -4);
  if (t.twoAxes) {
    load(t.o2, oldFiles.axis2, -3);
    load(t.n2, newFiles.axis2, -4);
  }
  return result;
}

// The first old value that cannot be read ends the conversion with its
// parameter number.
int CProjektKonverter::ReadOldValues(ConversionTables& t) {
  using V = ConversionTables::Value;
  t.values = {{&t.ox, 206, 0}, {&t.ox, 205, 0}, {&t.ox, 226, 0},
              {&t.ox, 225, 0}, {&t.o1, 31, 0},  {&t.o1, 32, 0}};
  if (t.twoAxes) t.values.insert(t.values.end(), {V{&t.o2, 31, 0}, V{&t.o2, 32, 0}});
  t.values.push_back({&t.o1, 69, 0});
  if (t.twoAxes) t.values.insert(t.values.end(), {V{&t.o2, 69, 0}, V{&t.o1, 105, 0}, V{&t.o2, 105, 0}});
  for (V& v : t.values) {
    // A missing parameter and one that is not a number both end here. The number does not tell the
    // axis: 31 can come from either one.
    if (GetFloatValue(*v.table, v.number, v.value) != 0) return v.number;
  }
  return 0;
}

// A parameter that cannot be written becomes the result; the rules go on.
int CProjektKonverter::ApplyRules(ConversionTables& t) {
  int result = 0;
  auto set = [&](CParamDefTabelle& table, int number, double value) {
    if (SetFloatValue(table, number, value) != 0) result = number;
  };
  // Setting value, minimum and maximum to 0 leaves zero as the only value within the limits.
  auto clearWithLimits = [&](CParamDefTabelle& table, int number) {
    set(table, number, 0);
    if (SetMinimumText(table, number, 0) != 0 || SetMaximumText(table, number, 0) != 0) result = number;
  };
  // With 206 at 2 and 205 at 3, parameter 205 becomes 15. Clearing 206 afterwards is harmless
  // because conditions read the stored old values; 226 and 225 follow the same pattern.
  if (t.Old(t.ox, 206) == 2) set(t.ox, 205, t.Old(t.ox, 205) + 12);
  clearWithLimits(t.ox, 206);
  if (t.Old(t.ox, 226) == 2) set(t.ox, 225, t.Old(t.ox, 225) + 12);
  clearWithLimits(t.ox, 226);

  // Parameter 31 of an old axis (1 to 4) selects which new drive parameter takes its parameter 32.
  static constexpr int kDriveParameters[] = {420, 425, 430, 435};
  // With parameter 31 at 3 and parameter 32 at 7, new parameter 430 becomes 7. A value of 31
  // outside 1 to 4 writes nothing.
  auto carryDrive = [&](const CParamDefTabelle& axis) {
    for (int slot = 1; slot <= 4; ++slot) {
      if (t.Old(axis, 31) == slot) set(t.nx, kDriveParameters[slot - 1], t.Old(axis, 32));
    }
  };
  carryDrive(t.o1);
  // Axis 2 comes second, so its value stands if both axes select the same slot.
  if (t.twoAxes) carryDrive(t.o2);

  // A non-zero old value sets parameter 2 in the new axis table; a zero is instead replaced by 1
  // in the old table, which is why the old files are saved too.
  if (t.Old(t.o1, 69) != 0)
    set(t.n1, 2, 1);
  else
    set(t.o1, 69, 1);
  if (!t.twoAxes) return result;
  if (t.Old(t.o2, 69) != 0)
    set(t.n2, 2, 1);
  else
    set(t.o2, 69, 1);
  ApplyAxisModes(t.nx, t.Old(t.o1, 105), t.Old(t.o2, 105), result);
  return result;
}

// Model 2: parameters 415 and 416 of the new x axis follow from parameter 105
// of the two old axes.
void CProjektKonverter::ApplyAxisModes(CParamDefTabelle& nx, double axis1, double axis2, int& result) {
  struct Mode {
    double axis1, axis2, p415, p416;
  };
  static constexpr Mode kModes[] = {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, {0, 1, 1, 2}, {0, 2, 2, 2}};
  // Combinations not listed, such as 1 and 1, leave both parameters as the new file had them.
  // Modes 2 and 0 give 415 = 2 and 416 = 1. The result is touched only on failure, so an earlier
  // error code survives.
  for (const Mode& m : kModes) {
    if (m.axis1 != axis1 || m.axis2 != axis2) continue;
    if (SetFloatValue(nx, 415, m.p415) != 0) result = 415;
    if (SetFloatValue(nx, 416, m.p416) != 0) result = 416;
  }
}

// Every file is written even after a failure; each failure sets its code.
int CProjektKonverter::SaveConversionTables(ConversionTables& t, const AxisFiles& oldFiles,
                                            const AxisFiles& newFiles, Notes& notes) const {
  int result = 0;
  // The last failure decides the code, so if both axis 2 files fail the result is -11. Files
  // already written stay written; the notes name each one that was not.
  auto save = [&](CParamDefTabelle& table, const std::string& path, int code) {
    if (table.Save(path) == 0) return;
    result = code;
    notes.push_back(Text(kNoteNotWritten) + path);
  };
  save(t.nx, newFiles.x, -5);
  save(t.n1, newFiles.axis1, -6);
  save(t.ox, oldFiles.x, -7);
  save(t.o1, oldFiles.axis1, -8);
  if (t.twoAxes) {
    save(t.n2, newFiles.axis2, -12);
    save(t.o2, oldFiles.axis2, -11);
  }
  return result;
}
