// Language text files of a definition file: per parameter its description,
// short text and controller text in one user-interface language.

#include <string>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "records/LineCursor.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"
#include "records/ParamDefTextEntries.h"

using namespace paramdef;
namespace text = platform::text;

namespace {

// The next line that holds an entry: empty lines and lines of a carriage
// return are skipped.
bool NextEntryLine(LineCursor& lines, std::string_view& line) {
  while (lines.Next(line)) {
    // The cursor has already dropped one CR, so a CR still at the front comes, for example, from a
    // line ending in CR CR LF.
    if (!line.empty() && line[0] != '\r') return true;
  }
  return false;
}

}  // namespace

// Puts the prefix before the file name and swaps the extension: "dir/1k4.fhr" with "d_" gives
// "dir/d_1k4.txf". textPath is set only on success.
int CParamDefTabelle::TextFilePath(const std::string& definitionPath, const std::string& languagePrefix,
                                   std::string& textPath) {
  const std::string path = platform::fs::fromStored(definitionPath);
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string joined = path.substr(0, nameStart) + languagePrefix + path.substr(nameStart);
  const std::size_t dot = joined.rfind('.');
  if (dot == std::string::npos) return kTextBadExtension;
  // Compared in lower case, so "FHR" is accepted too; the new extension is lower case in either
  // case.
  const std::string extension = text::toLowerAscii(joined.substr(dot + 1));
  const char* replacement = nullptr;
  if (extension == "md") replacement = "txm";
  if (extension == "fhr") replacement = "txf";
  if (replacement == nullptr) return kTextBadExtension;
  textPath = joined.substr(0, dot + 1) + replacement;
  return 0;
}

int paramdef::ParseTextEntries(std::string_view bytes, std::vector<ParamDefTextEntry>& entries) {
  LineCursor lines(bytes, kTextFileLineBytes);
  std::string_view line;
  // The first line holds the index of the last entry, not the count: "1" announces two entries. A
  // file without lines counts as -1 and gives no entries and no error.
  const long last = lines.Next(line) ? text::toLong(line) : -1;
  for (long entry = 0; entry <= last; ++entry) {
    long number = 0;
    if (!NextEntryLine(lines, line)) return kTextTruncated;
    if (!ScanDecimal(line, number)) return kTextNoNumber;
    // The three texts must follow the number directly. Empty lines are not skipped here, since an
    // empty text is a valid one, and this test ensures that the three Next calls below succeed.
    if (lines.Remaining() < 3) return kTextTruncated;
    ParamDefTextEntry e;
    e.paramNumber = static_cast<std::int32_t>(number);
    lines.Next(line), e.text.assign(line);
    lines.Next(line), e.shortText.assign(line);
    lines.Next(line), e.controllerText.assign(line);
    entries.push_back(std::move(e));
  }
  return 0;
}

std::string paramdef::FormatTextEntries(const std::vector<ParamDefTextEntry>& entries) {
  // The last index again, so an empty list writes "-1", which the parser reads as no entries.
  std::string out = text::format("%d\r\n", static_cast<int>(entries.size()) - 1);
  for (const ParamDefTextEntry& e : entries) {
    // The blank line before each number is for the reader's eye; NextEntryLine skips it when
    // parsing.
    out += text::format("\r\n%d\r\n", e.paramNumber);
    out.append(e.text).append("\r\n");
    out.append(e.shortText).append("\r\n");
    out.append(e.controllerText).append("\r\n");
  }
  return out;
}

// Applies the entries to the loaded records as it goes. A parse fault is returned only at the end,
// after the entries before it have been applied; an unknown number stops at once, and the records
// changed up to then stay changed.
int CParamDefTabelle::LoadTextFile(const std::string& definitionPath, const std::string& languagePrefix) {
  std::string textPath;
  if (TextFilePath(definitionPath, languagePrefix, textPath) != 0) return kTextBadExtension;
  const auto real = platform::fs::findExisting(textPath);
  std::string bytes;
  if (!real || platform::fs::readFile(*real, bytes) != 0) return kTextCannotOpen;
  std::vector<ParamDefTextEntry> entries;
  const int parsed = ParseTextEntries(bytes, entries);
  for (const ParamDefTextEntry& e : entries) {
    ParamDefEintrag* record = Find(e.paramNumber);
    if (record == nullptr) {
      // A number that the filter kept out of the table is expected to have no record and is
      // skipped; without a filter, or if the filter lists it, its absence is an error. The filter
      // holds the low 16 bits, like the table key.
      const bool leftOut =
          filter != nullptr && filter->count(static_cast<std::uint16_t>(e.paramNumber & 0xFFFF)) == 0;
      if (!leftOut) return kTextUnknownNumber;
      continue;
    }
    // Cut to 40 characters here, although the field has room for 80.
    CopyField(record->text, e.text, kTextFileDescriptionChars);
    CopyField(record->shortText, e.shortText, kShortTextChars);
    CopyField(record->controllerText, e.controllerText, kControllerTextChars);
  }
  return parsed;
}

int CParamDefTabelle::ExportTextFile(const std::string& definitionPath, const std::string& languagePrefix) {
  std::string textPath;
  if (TextFilePath(definitionPath, languagePrefix, textPath) != 0) return kTextBadExtension;
  const auto real = platform::fs::findExisting(textPath);
  lastIndex = static_cast<std::int32_t>(records.size()) - 1;
  std::vector<ParamDefTextEntry> entries;
  // Follows the key list, so the file has the table's order; keys without a record are passed
  // over.
  for (const std::uint16_t key : keyList) {
    const auto it = records.find(key);
    if (it == records.end()) continue;
    const ParamDefEintrag& r = *it->second;
    entries.push_back({r.paramNumber, r.text, r.shortText, r.controllerText});
  }
  // Overwrites the file under the name it was found by, or creates it under the derived path. A
  // failed write gives the same code as a file that cannot be opened.
  if (platform::fs::writeAtomic(real ? *real : textPath, FormatTextEntries(entries)) != 0)
    return kTextCannotOpen;
  return 0;
}
