/*
 * Carries R-parameter texts between the per-language text files and the definition table. Load
 * reads the files and copies the user-interface language's texts into the records. Files builds
 * the new bytes from the table and from what was read, and keeps the same entries in x_pending.
 * Saved makes those entries the new baseline, so it belongs after the writes and before another
 * Load. When a write fails and Saved is not called, the old baseline stays in force.
 */
#include "nc/core/NcDefinitionTexts.h"

#include <cstring>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"

namespace nc {

namespace fs = platform::fs;

namespace {

constexpr std::size_t kPrefixChars = 2;  // "d_", "e_"

// The texts as a record holds them once taken from a text file.
ParamDefEintrag asRecord(const ParamDefTextEntry& e) {
  ParamDefEintrag r;
  paramdef::CopyField(r.text, e.text, paramdef::kTextFileDescriptionChars);
  paramdef::CopyField(r.shortText, e.shortText, paramdef::kShortTextChars);
  paramdef::CopyField(r.controllerText, e.controllerText, paramdef::kControllerTextChars);
  return r;
}

// The caller passes the file's entry through asRecord first, so a difference that the copy into
// the record's fields makes is not taken for an edit by the user.
bool sameTexts(const ParamDefEintrag& a, const ParamDefEintrag& b) {
  return std::strcmp(a.text, b.text) == 0 && std::strcmp(a.shortText, b.shortText) == 0 &&
         std::strcmp(a.controllerText, b.controllerText) == 0;
}

ParamDefTextEntry fromRecord(const ParamDefEintrag& r) {
  return {r.paramNumber, r.text, r.shortText, r.controllerText};
}

}  // namespace

void NcDefinitionTexts::Load(const std::string& definitionPath, const std::string& uiPrefix,
                             CParamDefTabelle& table) {
  x_uiPrefix = uiPrefix;
  x_languages.clear();
  x_pending.clear();
  std::string plain;  // the text file's name without a language prefix
  if (CParamDefTabelle::TextFilePath(definitionPath, "", plain) != 0) return;
  // Without a slash rfind returns npos, and npos + 1 wraps to 0: folder is then empty, name is the
  // whole path and "." is listed.
  const std::string folder = plain.substr(0, plain.rfind('/') + 1);
  const std::string name = plain.substr(folder.size());
  for (const std::string& found : fs::list(folder.empty() ? "." : folder, "??" + name, true, false)) {
    // The pattern leaves both leading characters open, so names whose second one is no underscore
    // are sorted out here.
    if (found[1] != '_') continue;
    Language language;
    language.prefix = found.substr(0, kPrefixChars);
    language.path = folder + found;
    std::string bytes;
    std::vector<ParamDefTextEntry> entries;
    // A failed read or parse leaves whole false. Files and Saved then pass over this language,
    // which keeps incomplete entries from replacing the file.
    language.whole =
        fs::readFile(language.path, bytes) == 0 && paramdef::ParseTextEntries(bytes, entries) == 0;
    // Of two entries with the same number the first one stays, as emplace does not overwrite.
    for (ParamDefTextEntry& e : entries) language.entries.emplace(e.paramNumber, std::move(e));
    x_languages.push_back(std::move(language));
  }
  if (uiPrefix.empty()) return;  // no language of its own: the files as read
  Language* ui = nullptr;
  for (Language& l : x_languages)
    if (platform::text::equalsNoCase(l.prefix, uiPrefix)) ui = &l;
  if (ui == nullptr) {
    Language missing;
    missing.prefix = uiPrefix;
    CParamDefTabelle::TextFilePath(definitionPath, uiPrefix, missing.path);
    // This language has no entries and whole is still true, so the next Files creates its text
    // file from the table's texts alone.
    x_languages.push_back(std::move(missing));
    return;
  }
  for (const auto& [number, entry] : ui->entries) {
    ParamDefEintrag* record = table.Find(number);
    if (record == nullptr) continue;
    const ParamDefEintrag texts = asRecord(entry);
    std::memcpy(record->text, texts.text, sizeof texts.text);
    std::memcpy(record->shortText, texts.shortText, sizeof texts.shortText);
    std::memcpy(record->controllerText, texts.controllerText, sizeof texts.controllerText);
  }
}

std::vector<ParamDefTextEntry> NcDefinitionTexts::EntriesFor(const Language& language,
                                                             const CParamDefTabelle& table) const {
  const bool ui = platform::text::equalsNoCase(language.prefix, x_uiPrefix);
  std::vector<ParamDefTextEntry> out;
  // Walking the table's keys, not the file's entries, lets the texts of a removed definition drop
  // out of the file.
  for (const std::uint16_t key : table.GetKeyList()) {
    const ParamDefEintrag* record = table.Find(key);
    if (record == nullptr) continue;
    const auto read = language.entries.find(record->paramNumber);
    // What the file held stays byte for byte unless the user changed it here.
    const bool keep = read != language.entries.end() && (!ui || sameTexts(*record, asRecord(read->second)));
    out.push_back(keep ? read->second : fromRecord(*record));
  }
  return out;
}

std::vector<NcDefinitionTexts::File> NcDefinitionTexts::Files(const CParamDefTabelle& table) {
  std::vector<File> files;
  // One slot per language, also for those skipped below, because Saved pairs both vectors by
  // index.
  x_pending.assign(x_languages.size(), {});
  for (std::size_t i = 0; i < x_languages.size(); ++i) {
    const Language& language = x_languages[i];
    if (!language.whole) continue;
    x_pending[i] = EntriesFor(language, table);
    files.push_back({language.path, paramdef::FormatTextEntries(x_pending[i])});
  }
  return files;
}

void NcDefinitionTexts::Saved() {
  for (std::size_t i = 0; i < x_languages.size() && i < x_pending.size(); ++i) {
    Language& language = x_languages[i];
    if (!language.whole) continue;
    language.entries.clear();
    for (ParamDefTextEntry& e : x_pending[i]) language.entries.emplace(e.paramNumber, std::move(e));
  }
  x_pending.clear();
}

}  // namespace nc
