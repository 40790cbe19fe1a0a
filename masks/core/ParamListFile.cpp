/*
 * Reads and writes parameter lists, trigger settings and arrange flags in profile files, whose
 * section Allg holds the counts and single values. Lists in one file are told apart by the number
 * k in their key and section names, so writers update the file and do not replace it. A missing
 * file counts as success with nothing to read, while malformed content gives kFailed. Lists and
 * arrange flags also show a message on failure; trigger settings only return the result.
 */
#include "masks/core/ParamListFile.h"

#include "masks/core/DiagConstants.h"
#include "masks/core/DiagFields.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/PathText.h"

namespace masks::diag {

using platform::profile::ProfileDocument;

namespace {

constexpr std::size_t kListFields = 17;
constexpr const char* kAllg = "Allg";

// Keeps a missing file apart from an unreadable one: the first returns true with exists false, the
// second returns false.
bool loadExisting(const std::string& path, ProfileDocument& doc, bool& exists) {
  exists = platform::fs::exists(path);
  if (!exists) return true;
  return doc.load(path) == 0;
}

// The count of a "%d" key, capped by the limit; false when malformed.
bool readCount(const ProfileDocument& doc, const char* section, const std::string& key, std::size_t limit,
               std::size_t& count) {
  long n = 0;
  const std::string v = doc.get(section, key, kEmpty);
  // The sign is tested before the cast, which would turn a negative count into a huge one.
  if (v == kEmpty || !platform::text::scanInt(v, n) || n < 0 || static_cast<std::size_t>(n) > limit)
    return false;
  count = static_cast<std::size_t>(n);
  return true;
}

// Fields 0 to 2 are identifier, number and axis, the layout starts at field 3, and fields 13 to 16
// hold digits, decimals, writable and colour. The layout therefore has room for ten values, and
// the order must match listEntryText.
bool parseListEntry(const std::string& value, int k, AufzeichnungsKanalDef& r, ParaBeschreibung& d) {
  std::vector<std::uint32_t> f;
  if (!parseHexFields(value, kListFields, f)) return false;
  r.identifier = f[0];
  r.number = f[1];
  // The field FFFFFFFF becomes -1 here, which is the axis SelectionKey gives an entry without
  // options.
  r.axis = static_cast<std::int8_t>(static_cast<std::int32_t>(f[2]));
  for (int i = 0; i < kLayoutCount; ++i) d.layout[i] = static_cast<std::int32_t>(f[3 + i]);
  // Narrowing to a byte undoes the sign extension of listEntryText: 255 is written as -1 and comes
  // back as 255.
  d.digits = static_cast<std::uint8_t>(f[13]);
  d.decimals = static_cast<std::uint8_t>(f[14]);
  d.writable = static_cast<std::uint8_t>(f[15]);
  d.colour = static_cast<std::uint8_t>(f[16]);
  // In the flag list a number of 0 makes the entry malformed; other lists accept it.
  return k != kFlagList || r.number != 0;
}

std::string listEntryText(const AufzeichnungsKanalDef& r, const ParaBeschreibung& d) {
  std::vector<std::int64_t> fields = {r.identifier, r.number, r.axis};
  fields.insert(fields.end(), std::begin(d.layout), std::end(d.layout));
  // Digits and decimals are signed bytes in the record: 255 is written as -1.
  for (std::int64_t v : {static_cast<std::int64_t>(static_cast<std::int8_t>(d.digits)),
                         static_cast<std::int64_t>(static_cast<std::int8_t>(d.decimals)),
                         static_cast<std::int64_t>(d.writable), static_cast<std::int64_t>(d.colour)})
    fields.push_back(v);
  std::string out;
  for (std::int64_t v : fields) out.append(out.empty() ? "" : " ").append(hex32(v));
  return out;
}

int readListFrom(const ProfileDocument& doc, const std::string& file, int k, std::uint8_t controller,
                 ParamListe& list) {
  // The file must hold its own name, which the writers set, so a file renamed by hand is refused.
  if (doc.get(kAllg, "Name", kEmpty) != file) return ListFileResult::kFailed;
  // A list that was never written (the file holds only the other list, or
  // only the window layout) is empty, not malformed.
  const std::string countKey = "Anz" + std::to_string(k);
  if (doc.get(kAllg, countKey, kEmpty) == kEmpty) return ListFileResult::kOk;
  std::size_t count = 0;
  if (!readCount(doc, kAllg, countKey, kMaxListEntries, count)) return ListFileResult::kFailed;
  const std::string section = "Par" + std::to_string(k);
  for (std::size_t i = 1; i <= count; ++i) {
    AufzeichnungsKanalDef r;
    ParaBeschreibung d;
    // One malformed entry fails the whole list; ReadParamList then clears the entries already
    // appended.
    if (!parseListEntry(doc.get(section, "Par" + std::to_string(i), kEmpty), k, r, d))
      return ListFileResult::kFailed;
    // The controller is not stored in the file, so the caller's value goes into each reference.
    r.controller = controller;
    list.append(r, d);
  }
  return ListFileResult::kOk;
}

}  // namespace

// An empty folder gives the file name alone; "a" and "a/" both lead to "a/x.ini" for the file
// "x.ini".
std::string joinPath(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  return folder.back() == '/' ? folder + file : folder + "/" + file;
}

void ShowFileMessage(int textId, const std::string& path) {
  project::model::showMessage(project::model::Message{}.text(textId).literal("\n" + path));
}

int ReadParamList(ParamListe& list, const std::string& folder, const std::string& file, int k,
                  std::uint8_t controller) {
  // Cleared before reading so that a missing file gives an empty list, and again after a failure
  // so that no partial list gets out.
  list.clear();
  const std::string path = joinPath(folder, file);
  ProfileDocument doc;
  bool exists = false;
  int result = loadExisting(path, doc, exists) ? ListFileResult::kOk : ListFileResult::kFailed;
  if (exists && result == ListFileResult::kOk) result = readListFrom(doc, file, k, controller, list);
  if (result == ListFileResult::kOk) return result;
  list.clear();
  ShowFileMessage(DiagText::kReadFailed, path);
  return result;
}

int WriteParamList(const ParamListe& list, const std::string& folder, const std::string& file, int k) {
  const std::string path = joinPath(folder, file);
  std::vector<platform::profile::Entry> entries;
  for (std::size_t i = 0; i < list.size(); ++i)
    entries.emplace_back("Par" + std::to_string(i + 1), listEntryText(list.refs[i], list.descs[i]));
  const int rc = platform::profile::update(path, [&](ProfileDocument& doc) {
    doc.set(kAllg, "Name", file);
    doc.set(kAllg, "Anz" + std::to_string(k), std::to_string(list.size()));
    // Removed first so that nothing of a longer earlier list stays behind, such as Par4 and Par5
    // when three entries are left.
    doc.removeSection("Par" + std::to_string(k));
    doc.setSection("Par" + std::to_string(k), entries);
    return true;
  });
  if (rc == 0) return ListFileResult::kOk;
  ShowFileMessage(DiagText::kWriteFailed, path);
  return ListFileResult::kFailed;
}

// A missing file leaves the caller's settings untouched, while an existing one resets them to
// their defaults before loading. A malformed or absent value keeps its default and gives kFailed,
// but the remaining values are still read.
int ReadTriggerSettings(TriggerSettings& out, const std::string& folder, const std::string& file) {
  const std::string path = joinPath(folder, file);
  if (!platform::fs::exists(path)) return ListFileResult::kOk;
  ProfileDocument doc;
  out = TriggerSettings{};
  if (doc.load(path) != 0) return ListFileResult::kFailed;
  int result = ListFileResult::kOk;
  const auto value = [&](const char* key) { return doc.get(kAllg, key, kEmpty, kTriggerChars + 1); };
  double d = 0.0;
  long n = 0;
  if (parseWholeDouble(value("Wert"), d))
    out.wert = d;
  else
    result = ListFileResult::kFailed;
  if (parseWholeDouble(value("Post"), d))
    out.post = d;
  else
    result = ListFileResult::kFailed;
  if (parseWholeInt(value("TArt"), n))
    out.tart = static_cast<int>(n);
  else
    result = ListFileResult::kFailed;
  if (parseWholeInt(value("Abst"), n))
    out.abst = n;
  else
    result = ListFileResult::kFailed;
  return result;
}

int WriteTriggerSettings(const TriggerSettings& in, const std::string& folder, const std::string& file) {
  const int rc = platform::profile::update(joinPath(folder, file), [&](ProfileDocument& doc) {
    doc.set(kAllg, "Name", file);
    doc.set(kAllg, "Wert", platform::text::format("%f", in.wert));
    doc.set(kAllg, "Post", platform::text::format("%f", in.post));
    doc.set(kAllg, "TArt", std::to_string(in.tart));
    doc.set(kAllg, "Abst", std::to_string(in.abst));
    return true;
  });
  return rc == 0 ? ListFileResult::kOk : ListFileResult::kFailed;
}

// Flags are only added here: a non-zero value sets the bit of value 2, while zero or an absent key
// leaves the caller's flags as they are. A malformed key does not stop the other one from being
// read.
int ReadAutoArrange(const std::string& path, std::uint8_t& paramFlags, std::uint8_t& flagFlags) {
  if (!platform::fs::exists(path)) return ListFileResult::kOk;
  ProfileDocument doc;
  bool ok = doc.load(path) == 0;
  for (auto [key, flags] : {std::pair{"AumP", &paramFlags}, std::pair{"AumE", &flagFlags}}) {
    const std::string v = doc.get(kAllg, key, kEmpty);
    if (v == kEmpty) continue;
    std::uint32_t n = 0;
    if (!parseHex32(platform::text::trim(v), n)) {
      ok = false;
      continue;
    }
    if (n != 0) *flags |= 2;
  }
  if (ok) return ListFileResult::kOk;
  ShowFileMessage(DiagText::kReadFailed, path);
  return ListFileResult::kFailed;
}

int WriteAutoArrange(const std::string& path, std::uint8_t paramFlags, std::uint8_t flagFlags) {
  const int rc = platform::profile::update(path, [&](ProfileDocument& doc) {
    // The name goes in without its folder, the form that readListFrom compares with its file
    // argument.
    doc.set(kAllg, "Name", project::model::lastComponent(path));
    // Only the bit of value 2 is stored, as 1 or 0; other flag bits do not reach the file.
    doc.set(kAllg, "AumP", (paramFlags & 2) ? "1" : "0");
    doc.set(kAllg, "AumE", (flagFlags & 2) ? "1" : "0");
    return true;
  });
  if (rc == 0) return ListFileResult::kOk;
  ShowFileMessage(DiagText::kWriteFailed, path);
  return ListFileResult::kFailed;
}

}  // namespace masks::diag
