/*
 * Loads a definition file into a table keyed by the low 16 bits of the parameter number and writes
 * it back in the new layout. Load parses the header line, ReadRecords then takes one record at a
 * time from a line cursor, and Append enters those the filter lets through. The map owns the
 * records, the key list gives their order, and the text list points into the records at the same
 * positions, so the three change together. Group positions index the key list, so BuildGroupIndex
 * has to follow Add or Remove before the group map is used. With a filter set, Save merges the
 * records into the complete file.
 */
#include "records/CParamDefTabelle.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <new>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/LineCursor.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"

using namespace paramdef;
namespace text = platform::text;

namespace {

constexpr const char* kDefaultVersion = "V3";
constexpr const char* kLineEnd = "\r\n";

// Parameter numbers that differ by a multiple of 65536 share a key: 65541 gives 5, and -1 gives
// 65535.
std::uint16_t KeyOf(std::int32_t number) { return static_cast<std::uint16_t>(number & 0xFFFF); }

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const auto real = platform::fs::findExisting(path);
  if (!real) return false;
  return platform::fs::readFile(*real, bytes) == 0;
}

// Writes onto the existing spelling of the name when the file exists in
// another letter case (files come from Windows).
std::string TargetPath(const std::string& path) {
  const auto real = platform::fs::findExisting(path);
  return real ? *real : path;
}

// The header's last position and version; new layout "-3 <last> <version>",
// old layout "<last>".
void ParseHeader(std::string_view line, long long& last, std::string& version, bool& newLayout) {
  // Set first, so it stands for the old layout and for a new header without a version.
  version = kDefaultVersion;
  const long first = text::toLong(line);
  newLayout = first == kNewLayoutMarker;
  if (!newLayout) {
    last = first;
    return;
  }
  // In "-3 120 V3" the number is read from index 2 on, the search from index 3 finds the blank at
  // index 6, and the rest is "V3". A line of two characters gives 0, which announces one record.
  last = line.size() > 2 ? text::toLong(line.substr(2)) : 0;
  const std::size_t blank = line.size() > 3 ? line.find(' ', 3) : std::string_view::npos;
  if (blank == std::string_view::npos) return;
  const std::string_view rest = line.substr(blank + 1);
  const std::string_view versionText = rest.substr(0, rest.find('\0'));
  if (!versionText.empty()) version = std::string(versionText);
}

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kLineEnd);
}

void AppendChar(std::string& out, char c) {
  out.push_back(c);
  out.append(kLineEnd);
}

// ReadRecord takes these fifteen lines back by position alone, so a line added, dropped or moved
// here needs the same change there and in the lines-per-record constant.
void AppendRecord(std::string& out, const ParamDefEintrag& r) {
  AppendChar(out, r.idText[0]);
  AppendLine(out, text::format("%d", r.number));
  AppendLine(out, r.text);
  AppendLine(out, text::format("%d", r.paramNumber));
  AppendLine(out, r.controllerText);
  AppendLine(out, r.group);
  AppendChar(out, r.access);
  AppendLine(out, r.type);
  // For a string the format field is the buffer length and goes out in hexadecimal, 26 as "1A";
  // for other types it is a single character.
  if (r.IsString()) {
    AppendLine(out, text::format("%X", static_cast<unsigned>(r.format)));
  } else {
    AppendChar(out, static_cast<char>(r.format));
  }
  AppendChar(out, r.decimals);
  AppendLine(out, r.minText);
  AppendLine(out, r.maxText);
  AppendLine(out, r.IsString() ? r.stringValue.GetText() : r.value);
  AppendChar(out, r.transferMark);
  AppendChar(out, r.extraMark);
}

}  // namespace

CParamDefTabelle::CParamDefTabelle() : version(kDefaultVersion) {}
CParamDefTabelle::~CParamDefTabelle() = default;
// Moving keeps the pointers in the text list valid: the records stay where they are on the heap
// and just change owner.
CParamDefTabelle::CParamDefTabelle(CParamDefTabelle&&) noexcept = default;
CParamDefTabelle& CParamDefTabelle::operator=(CParamDefTabelle&&) noexcept = default;

// The text list and the ordered list point into the records, so they are emptied with them.
// Version, string list and filter stay, so a reload still applies the filter.
void CParamDefTabelle::ClearRecords() {
  records.clear();
  keyList.clear();
  textList.clear();
  groupList.clear();
  groupMap.clear();
  ordered.clear();
  lastIndex = -1;
}

void CParamDefTabelle::RemoveAll() {
  ClearRecords();
  stringList.clear();
}

int CParamDefTabelle::Load(const std::string& path) {
  // The old records are gone even when the file then cannot be opened.
  ClearRecords();
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return kLoadCannotOpen;
  LineCursor lines(bytes, kDefinitionLineBytes);
  std::string_view header;
  if (!lines.Next(header)) return kLoadMissingRecords;
  long long last = -1;
  bool newLayout = false;
  ParseHeader(header, last, version, newLayout);
  try {
    return ReadRecords(lines, last, newLayout);
  } catch (const std::bad_alloc&) {
    return kLoadOutOfMemory;
  }
}

int CParamDefTabelle::ReadRecords(LineCursor& lines, long long last, bool newLayout) {
  // The header's count is not trusted: reading stops at the end of the data.
  const std::size_t perRecord = newLayout ? kLinesPerRecordNew : kLinesPerRecordOld;
  // With 13 lines per record and 130 lines left, present is 10. A header announcing last position
  // 99 then reserves min(99, 9) + 1 = 10 records, and one announcing -1 reserves none.
  const long long present = static_cast<long long>(lines.Remaining() / perRecord);
  // last may be the largest long: compare before counting.
  records.reserve(static_cast<std::size_t>(std::max(std::min(last, present - 1) + 1, 0LL)));
  // The header gives a last position, not a count, so 0 still means one record. If the data ends
  // sooner, the error from ReadRecord ends the loop.
  for (long long position = 0; position <= last; ++position) {
    auto record = NewParamDefEintrag();
    bool kept = false;
    const int result = ReadRecord(lines, newLayout, *record, kept);
    if (result != kLoadOk) return result;
    if (!kept) continue;
    // Append needs a free key: with a taken one the map would refuse the record, while the text
    // list kept a pointer to its freed text.
    if (records.count(KeyOf(record->paramNumber)) != 0) return kLoadRepeatedNumber;
    Append(std::move(record));
  }
  return kLoadOk;
}

int CParamDefTabelle::ReadRecord(LineCursor& lines, bool newLayout, ParamDefEintrag& r, bool& kept) {
  const std::size_t needed = newLayout ? kLinesPerRecordNew : kLinesPerRecordOld;
  if (lines.AtEnd()) return kLoadMissingRecords;
  // Checked once for the whole record, so the reads below need no test of their own.
  if (lines.Remaining() < needed) return kLoadTruncatedRecord;
  std::string_view l;
  lines.Next(l), CopyField(r.idText, l, kIdTextChars);
  lines.Next(l), r.number = ToInt32(l);
  lines.Next(l), CopyField(r.text, l, kTextChars);
  lines.Next(l), r.paramNumber = ToInt32(l);
  kept = filter == nullptr || filter->count(KeyOf(r.paramNumber)) != 0;
  if (!kept) {
    // Four lines are used up, which leaves 9 in the old layout and 11 in the new. Reading past
    // them puts the cursor on the next record.
    for (std::size_t i = 4; i < needed; ++i) lines.Next(l);
    return kLoadOk;
  }
  lines.Next(l), CopyField(r.controllerText, l, kControllerTextChars);
  lines.Next(l), CopyField(r.group, l, 2);
  lines.Next(l), r.access = FirstChar(l);
  lines.Next(l), CopyField(r.type, l, 2);
  // The type has to be read before this line, as it decides whether the line is a string length or
  // a format character.
  lines.Next(l), r.format = r.IsString() ? StringLength(l) : static_cast<unsigned char>(FirstChar(l));
  lines.Next(l), r.decimals = FirstChar(l);
  lines.Next(l), SignedText(r.minText, l);
  lines.Next(l), SignedText(r.maxText, l);
  lines.Next(l);
  if (r.IsString()) {
    // The length from the format line sizes the buffer, so this comes before the text is set.
    r.stringValue.Allocate(r.format);
    r.stringValue.SetText(std::string(text::trim(l)).c_str());
  } else {
    SignedText(r.value, l);
  }
  // Old files end before these two lines, so the values stand; the new layout overwrites both.
  r.transferMark = '1';
  r.extraMark = '0';
  if (newLayout) {
    lines.Next(l), r.transferMark = FirstChar(l);
    lines.Next(l), r.extraMark = FirstChar(l);
  }
  r.changed = 0;
  r.shortText[0] = '\0';
  return kLoadOk;
}

// lastIndex rises before the group is entered, so the first record gets position 0. The map takes
// the record last, because the move empties the pointer that the other steps still use.
void CParamDefTabelle::Append(std::unique_ptr<ParamDefEintrag> record) {
  const std::uint16_t key = KeyOf(record->paramNumber);
  keyList.push_back(key);
  textList.push_back(record->text);
  ++lastIndex;
  EnterGroup(static_cast<std::uint16_t>(text::toLong(record->group)), static_cast<std::uint16_t>(lastIndex));
  records.emplace(key, std::move(record));
}

// Groups arriving as 3, 1, 3 give the group list 1, 3, with positions 0 and 2 under group 3 and
// position 1 under group 1. The list grows just when a group first appears, and lower_bound keeps
// it ascending.
void CParamDefTabelle::EnterGroup(std::uint16_t groupNumber, std::uint16_t position) {
  auto it = groupMap.find(groupNumber);
  if (it != groupMap.end()) {
    it->second.push_back(position);
    return;
  }
  groupMap.emplace(groupNumber, std::vector<std::uint16_t>{position});
  groupList.insert(std::lower_bound(groupList.begin(), groupList.end(), groupNumber), groupNumber);
}

int CParamDefTabelle::Save(const std::string& path) {
  // The filter set at this moment decides. Clearing it after a partial load would replace the
  // whole file with just the loaded records.
  if (filter != nullptr) return SaveFiltered(path);
  if (platform::fs::writeAtomic(TargetPath(path), FileBytes()) != 0) return kSaveCannotCreate;
  return 0;
}

std::string CParamDefTabelle::FileBytes() {
  // Serialize puts lastIndex in the header line, so it is first matched to the map: three records
  // announce last position 2.
  lastIndex = static_cast<std::int32_t>(records.size()) - 1;
  return Serialize();
}

// A table loaded in part updates its records within the whole file, so the
// file keeps every parameter.
int CParamDefTabelle::SaveFiltered(const std::string& path) {
  // This second table has no filter, so it loads the whole file and its Save writes directly
  // instead of coming back here. The version written is the one found in the file.
  CParamDefTabelle full;
  const int result = full.Load(path);
  if (result != kLoadOk) return result;
  for (const std::uint16_t key : keyList) {
    const auto own = records.find(key);
    if (own == records.end()) continue;
    ParamDefEintrag* target = full.Find(key);
    // Leaves before anything is written, so the file stays as it was.
    if (target == nullptr) return kSaveRecordMissing;
    CopyRecord(*target, *own->second);
  }
  return full.Save(path);
}

std::string CParamDefTabelle::Serialize() const {
  std::string out;
  out.reserve(64 + records.size() * 160);
  AppendLine(out, text::format("%d %d %s", static_cast<int>(kNewLayoutMarker), lastIndex, version.c_str()));
  for (const std::uint16_t key : keyList) {
    const auto it = records.find(key);
    if (it != records.end()) AppendRecord(out, *it->second);
  }
  return out;
}

// Reads no further than the header: "-3 41 V3" gives 42, whether or not that many records follow.
int CParamDefTabelle::CountDefinitionLines(const std::string& path) {
  const auto real = platform::fs::findExisting(path);
  if (!real) return 0;
  std::ifstream in(*real, std::ios::binary);
  std::string header;
  if (!in || !std::getline(in, header)) return 0;
  // getline cuts at the line feed and leaves the carriage return of a Windows line end.
  if (!header.empty() && header.back() == '\r') header.pop_back();
  long long last = -1;
  std::string version;
  bool newLayout = false;
  ParseHeader(header, last, version, newLayout);
  return static_cast<int>(
      std::clamp(last + 1, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

int CParamDefTabelle::Add(const ParamDefEintrag* source, std::int32_t paramNumber, const char* idText) {
  std::unique_ptr<ParamDefEintrag> record;
  try {
    record = source ? std::make_unique<ParamDefEintrag>(*source) : NewParamDefEintrag();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // A copied source brings its own number and texts; paramNumber and idText count just for a new
  // record.
  if (source == nullptr) {
    ParamDefEintrag& r = *record;
    r.number = '0';
    CopyField(r.controllerText, "................", kControllerTextChars);
    CopyField(r.group, "00", 2);
    r.access = '0';
    r.format = 'E';
    r.decimals = '0';
    CopyField(r.minText, "0", kNumberTextChars);
    CopyField(r.maxText, "0", kNumberTextChars);
    CopyField(r.value, "0", kNumberTextChars);
    r.transferMark = '0';
    r.extraMark = '0';
    // An id text takes precedence over paramNumber: the number is derived from it, and it also
    // serves as the descriptive text.
    if (idText != nullptr) {
      CopyField(r.idText, idText, kIdTextChars);
      CopyField(r.text, idText, kTextChars);
      r.paramNumber = ParamDefKeyFromId(0, idText);
    } else {
      r.paramNumber = paramNumber;
      CopyField(r.text, text::format("%d", paramNumber), kTextChars);
    }
  }
  const std::uint16_t key = KeyOf(record->paramNumber);
  // A key the table holds anywhere keeps its record: the map and the key
  // list must never disagree (a loaded table is in file order, not sorted).
  if (records.count(key) != 0) {
    // Seen from the end, the distance to rend is the index plus one: in a list of five, a key at
    // index 3 is 4 away, and 3 is returned.
    const auto it = std::find(keyList.rbegin(), keyList.rend(), key);
    return static_cast<int>(keyList.rend() - it) - 1;
  }
  // Walks back over larger keys, so a sorted list stays sorted: 25 goes to position 2 in 10, 20,
  // 30. In an unsorted 30, 10, 20 it stops at once and 25 goes to the end.
  std::size_t position = keyList.size();
  while (position > 0 && keyList[position - 1] > key) --position;
  keyList.insert(keyList.begin() + static_cast<std::ptrdiff_t>(position), key);
  textList.insert(textList.begin() + static_cast<std::ptrdiff_t>(position), record->text);
  ++lastIndex;
  records.emplace(key, std::move(record));
  return static_cast<int>(position);
}

void CParamDefTabelle::Remove(std::int32_t paramNumber, const char* idText) {
  const std::uint16_t key = KeyOf(ParamDefKeyFromId(paramNumber, idText));
  const auto it = records.find(key);
  if (it == records.end()) return;
  const auto pos = std::find(keyList.rbegin(), keyList.rend(), key);
  if (pos != keyList.rend()) {
    const auto index = static_cast<std::ptrdiff_t>(keyList.rend() - pos) - 1;
    // Both lists lose the same index, before the record that the text pointer refers to is
    // destroyed.
    keyList.erase(keyList.begin() + index);
    textList.erase(textList.begin() + index);
    --lastIndex;
  }
  records.erase(it);
}

// The table keeps ownership; the pointer holds until the record is removed or the table is cleared
// or reloaded.
ParamDefEintrag* CParamDefTabelle::Find(std::int32_t paramNumber, const char* idText) {
  const auto it = records.find(KeyOf(ParamDefKeyFromId(paramNumber, idText)));
  return it == records.end() ? nullptr : it->second.get();
}

const ParamDefEintrag* CParamDefTabelle::Find(std::int32_t paramNumber, const char* idText) const {
  const auto it = records.find(KeyOf(ParamDefKeyFromId(paramNumber, idText)));
  return it == records.end() ? nullptr : it->second.get();
}

int CParamDefTabelle::BuildGroupIndex() {
  groupMap.clear();
  groupList.clear();
  int result = 0;
  for (std::size_t position = 0; position < keyList.size(); ++position) {
    const auto it = records.find(keyList[position]);
    if (it == records.end()) {
      // The key is skipped but still uses up its position, so later positions keep matching the
      // key list.
      result = 1;
      continue;
    }
    EnterGroup(static_cast<std::uint16_t>(text::toLong(it->second->group)),
               static_cast<std::uint16_t>(position));
  }
  return result;
}

const std::vector<ParamDefEintrag*>& CParamDefTabelle::GetInFileOrder() {
  ordered.clear();
  for (const std::uint16_t key : keyList) {
    const auto it = records.find(key);
    if (it == records.end()) {
      // A list with gaps would no longer line up with the key list, so one missing record empties
      // it.
      ordered.clear();
      break;
    }
    ordered.push_back(it->second.get());
  }
  return ordered;
}

void CParamDefTabelle::CopyRecord(ParamDefEintrag& destination, const ParamDefEintrag& source) {
  if (&destination == &source) return;
  destination = source;
  // A destination that held a string before must not keep a text buffer once its type is no longer
  // a string.
  if (!source.IsString()) destination.stringValue.Free();
}
