// Language text files of a definition file: per parameter its description,
// short text and controller text in one user-interface language.

#include <string>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "records/LineCursor.h"
#include "records/ParamDefConstants.h"
#include "records/ParamDefFields.h"

using namespace paramdef;
namespace text = platform::text;

namespace {

// The next line that holds an entry: empty lines and lines of a carriage
// return are skipped.
bool NextEntryLine(LineCursor& lines, std::string_view& line) {
  while (lines.Next(line)) {
    if (!line.empty() && line[0] != '\r') return true;
  }
  return false;
}

bool SkipLines(LineCursor& lines, int count) {
  std::string_view line;
  for (int i = 0; i < count; ++i) {
    if (!lines.Next(line)) return false;
  }
  return true;
}

}  // namespace

int CParamDefTabelle::TextFilePath(const std::string& definitionPath, const std::string& languagePrefix,
                                   std::string& textPath) {
  const std::string path = platform::fs::fromStored(definitionPath);
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string joined = path.substr(0, nameStart) + languagePrefix + path.substr(nameStart);
  const std::size_t dot = joined.rfind('.');
  if (dot == std::string::npos) return kTextBadExtension;
  const std::string extension = text::toLowerAscii(joined.substr(dot + 1));
  const char* replacement = nullptr;
  if (extension == "md") replacement = "txm";
  if (extension == "fhr") replacement = "txf";
  if (replacement == nullptr) return kTextBadExtension;
  textPath = joined.substr(0, dot + 1) + replacement;
  return 0;
}

int CParamDefTabelle::LoadTextFile(const std::string& definitionPath, const std::string& languagePrefix) {
  std::string textPath;
  if (TextFilePath(definitionPath, languagePrefix, textPath) != 0) return kTextBadExtension;
  const auto real = platform::fs::findExisting(textPath);
  std::string bytes;
  if (!real || platform::fs::readFile(*real, bytes) != 0) return kTextCannotOpen;
  LineCursor lines(bytes, kTextFileLineBytes);
  std::string_view line;
  const long last = lines.Next(line) ? text::toLong(line) : -1;
  for (long entry = 0; entry <= last; ++entry) {
    long number = 0;
    if (!NextEntryLine(lines, line)) return kTextTruncated;
    if (!ScanDecimal(line, number)) return kTextNoNumber;
    ParamDefEintrag* record = Find(static_cast<std::int32_t>(number));
    if (record == nullptr) {
      const bool leftOut =
          filter != nullptr && filter->count(static_cast<std::uint16_t>(number & 0xFFFF)) == 0;
      if (!leftOut) return kTextUnknownNumber;
      if (!SkipLines(lines, 3)) return kTextTruncated;
      continue;
    }
    if (lines.Remaining() < 3) return kTextTruncated;
    lines.Next(line), CopyField(record->text, line, kTextFileDescriptionChars);
    lines.Next(line), CopyField(record->shortText, line, kShortTextChars);
    lines.Next(line), CopyField(record->controllerText, line, kControllerTextChars);
  }
  return 0;
}

int CParamDefTabelle::ExportTextFile(const std::string& definitionPath, const std::string& languagePrefix) {
  std::string textPath;
  if (TextFilePath(definitionPath, languagePrefix, textPath) != 0) return kTextBadExtension;
  const auto real = platform::fs::findExisting(textPath);
  lastIndex = static_cast<std::int32_t>(records.size()) - 1;
  std::string out = text::format("%d\r\n", lastIndex);
  for (const std::uint16_t key : keyList) {
    const auto it = records.find(key);
    if (it == records.end()) continue;
    const ParamDefEintrag& r = *it->second;
    out += text::format("\r\n%d\r\n", r.paramNumber);
    out.append(r.text).append("\r\n");
    out.append(r.shortText).append("\r\n");
    out.append(r.controllerText).append("\r\n");
  }
  if (platform::fs::writeAtomic(real ? *real : textPath, out) != 0) return kTextCannotOpen;
  return 0;
}
