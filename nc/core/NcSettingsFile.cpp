/*
 * Keeps the editor's colours, keywords and switches in a settings file, together with window
 * placements and a list of the editors that were open. Editor settings are read once and then held
 * in memory until they are saved as a whole. The list of open editors is not held in memory: each
 * call works on the file, where a count and numbered keys together decide which entries are valid.
 * Recording appends to that list, and reopening goes through it and then removes it.
 */
#include "nc/core/NcSettingsFile.h"

#include <algorithm>
#include <climits>

#include "nc/core/NcKeywordLines.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ReadBurst.h"
#include "platform/text/Text.h"
#include "project/model/PathText.h"

namespace nc {

namespace profile = platform::profile;
namespace text = platform::text;

namespace {

// The numbers of the "F<n>" keys of [Ncaktiv] from 1 to limit, ascending.
std::vector<long> openEntryNumbers(const std::string& path, long limit) {
  std::vector<long> numbers;
  for (const auto& key : profile::keys(path, kOpenEditorSection)) {
    if (key.size() < 2 || (key[0] != 'F' && key[0] != 'f')) continue;
    const std::string digits = key.substr(1);
    // Nine digits at most keep the number within a 32-bit long and int; recordedCount relies on
    // that when it narrows the value.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const long number = text::toLong(digits);
    if (number >= 1 && number <= limit) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  // "F1" and "F01" both give 1, and without this step the entry would be opened twice.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// Appended rather than "F" + number: GCC 12 warns falsely (-Wrestrict) on
// the operator+ form at -O3.
std::string openEntryKey(long number) {
  std::string key = "F";
  key += std::to_string(number);
  return key;
}

long readOpenCount(const std::string& path) {
  return text::toLong(profile::getString(path, kOpenEditorSection, kOpenCountKey, "0"));
}

// "%d,%d" with both numbers within int.
bool parseOpenEntry(const std::string& value, OpenEditorEntry& entry) {
  std::size_t pos = 0;
  long window = 0, slot = 0;
  if (!text::scanNextLong(value, pos, window) || pos >= value.size() || value[pos] != ',') return false;
  ++pos;
  if (!text::scanNextLong(value, pos, slot)) return false;
  if (window < INT_MIN || window > INT_MAX || slot < INT_MIN || slot > INT_MAX) return false;
  entry.window = static_cast<int>(window);
  entry.slot = static_cast<int>(slot);
  return true;
}

// A missing key reads as -1 and so counts as switched on; 0 switches off.
bool readSwitch(const std::string& path, const char* section, const char* key) {
  return profile::getInt(path, section, key, -1) != 0;
}

}  // namespace

NcSettingsPaths NcSettingsFile::BuildSettingsPath(const std::string& projectDir,
                                                  const std::string& controllerFolder) {
  NcSettingsPaths paths;
  paths.folder = project::model::withSlash(project::model::nativePath(projectDir)) + controllerFolder + "/";
  paths.file = paths.folder + kSettingsFileName;
  return paths;
}

void NcSettingsFile::LoadEditorSettings() {
  // Later calls do nothing, which keeps changes made in memory from being overwritten by the file.
  if (loaded_) return;
  loaded_ = true;
  loadColours();
  loadKeywords();
  editor_.labelHilite = readSwitch(path_, kSyntaxSection, kLabelHiliteKey);
  editor_.autoHilite = readSwitch(path_, kSyntaxSection, kAutoHiliteKey);
  editor_.autoParamInfo = readSwitch(path_, kToolTipSection, kAutoParamInfoKey);
}

void NcSettingsFile::loadColours() {
  const std::pair<const char*, NcColour*> colours[] = {{kDefaultKey, &editor_.defaultColour},
                                                       {kCommentKey, &editor_.commentColour},
                                                       {kKeyKey, &editor_.keyColour},
                                                       {kErrorKey, &editor_.errorColour}};
  for (const auto& [key, colour] : colours) {
    // A missing or unreadable colour leaves the current one in place.
    if (const auto read = parseColour(profile::getString(path_, kColourSection, key, ""))) *colour = *read;
  }
}

// Lines are numbered from 1 and reading stops at the first one without words, so a gap in the
// numbering hides everything behind it.
void NcSettingsFile::loadKeywords() {
  std::vector<std::string> keywords;
  const profile::ReadBurst burst;
  for (int line = 1;; ++line) {
    const std::string value =
        profile::getString(path_, kKeywordSection, std::to_string(line), "", kKeywordLineBufferBytes);
    const auto words = splitKeywordLine(value);
    if (words.empty()) break;
    keywords.insert(keywords.end(), words.begin(), words.end());
  }
  // Without a single stored word the editor starts with these three.
  if (keywords.empty()) keywords = {"IF", "JMP", "JSR"};
  editor_.keywords = std::move(keywords);
}

// Goes on after a failed write and returns the first error: results of 0, 5 and 3 give 5.
int NcSettingsFile::SaveEditorSettings() const {
  const std::pair<const char*, NcColour> colours[] = {{kDefaultKey, editor_.defaultColour},
                                                      {kCommentKey, editor_.commentColour},
                                                      {kKeyKey, editor_.keyColour},
                                                      {kErrorKey, editor_.errorColour}};
  int first = 0;
  auto keep = [&first](int err) { first = first != 0 ? first : err; };
  for (const auto& [key, colour] : colours)
    keep(profile::writeString(path_, kColourSection, key, formatColour(colour)));
  // Removes the old lines first, as a shorter list would not cover the higher numbers and an empty
  // one writes nothing at all. After saving an empty list the next load therefore brings back the
  // default keywords.
  keep(profile::deleteSection(path_, kKeywordSection));
  std::vector<profile::Entry> lines;
  // The size before the insertion plus one gives the keys "1", "2" and so on without a gap, as
  // loadKeywords needs them.
  for (const auto& line : packKeywordLines(editor_.keywords))
    lines.emplace_back(std::to_string(lines.size() + 1), line);
  if (!lines.empty()) keep(profile::writeSection(path_, kKeywordSection, lines));
  keep(profile::writeString(path_, kSyntaxSection, kLabelHiliteKey, editor_.labelHilite ? "1" : "0"));
  keep(profile::writeString(path_, kSyntaxSection, kAutoHiliteKey, editor_.autoHilite ? "1" : "0"));
  keep(profile::writeString(path_, kToolTipSection, kAutoParamInfoKey, editor_.autoParamInfo ? "1" : "0"));
  return first;
}

// Passes the same file and window set as WriteWindowPlacement; the two must stay alike for a
// stored placement to be found again.
int NcSettingsFile::ReadWindowPlacement(int window, const std::string& windowPath,
                                        project::model::WindowPlacement& placement, int& extra) const {
  return project::model::ReadWindowPlacement(window, windowPath, placement, extra, path_,
                                             project::model::kNcPosWindows);
}

int NcSettingsFile::WriteWindowPlacement(int window, const std::string& windowPath,
                                         const project::model::WindowPlacement& placement, int extra) const {
  return project::model::WriteWindowPlacement(window, windowPath, placement, extra, path_,
                                              project::model::kNcPosWindows);
}

// The highest entry number that the stored count covers, not the number of entries. With a count
// of 5 and the keys F1 and F3 it is 3, so the next editor is recorded as F4 and the count becomes
// 4.
int NcSettingsFile::recordedCount() const {
  const long count = readOpenCount(path_);
  if (count < 1) return 0;
  const auto numbers = openEntryNumbers(path_, count);
  return numbers.empty() ? 0 : static_cast<int>(numbers.back());
}

int NcSettingsFile::RecordOpenEditor(int window, int slot) const {
  const int count = recordedCount() + 1;
  // The count goes first, since an entry above it would be ignored. If the entry then fails to be
  // written, the count is merely too high, which readers tolerate because they go by the keys
  // present.
  if (const int err = profile::writeString(path_, kOpenEditorSection, kOpenCountKey, std::to_string(count)))
    return err;
  return profile::writeString(path_, kOpenEditorSection, openEntryKey(count),
                              text::format("%d,%d", window, slot));
}

// Opens the entries in the order of their numbers, leaving out unreadable ones and slots without a
// program. The result is 1 once a list existed, even if nothing was opened.
int NcSettingsFile::ReopenEditors(const std::function<bool(int slot)>& hasProgram,
                                  const std::function<void(const OpenEditorEntry&)>& open) const {
  const long count = readOpenCount(path_);
  if (count < 1) return 0;
  // The numbers are collected before the first editor opens, so entries recorded by the open
  // callback do not extend the loop.
  for (const long number : openEntryNumbers(path_, count)) {
    const std::string value =
        profile::getString(path_, kOpenEditorSection, openEntryKey(number), kNoOpenEditor);
    OpenEditorEntry entry;
    if (!parseOpenEntry(value, entry)) continue;
    if (hasProgram(entry.slot)) open(entry);
  }
  // Comes after the loop because the entries are read from the file one by one. It also removes
  // whatever was recorded while the editors were being opened.
  profile::deleteSection(path_, kOpenEditorSection);
  return 1;
}

}  // namespace nc
