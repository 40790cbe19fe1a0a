/*
 * Fills a syntax definition from the keyed values and arrays of a definition file, until one
 * attempt succeeds. Read only fetches the bytes; ReadBytes clears the fields, then takes the
 * keyword strings, the patterns and the language parts through one line reader. That order
 * matters, because the pattern step looks at the version the keyword step has just read. loaded_
 * is set only after both mandatory steps, so a failed attempt can be repeated.
 */
#include "nc/core/NcSyntaxDefinition.h"

#include "nc/core/SdfLineReader.h"
#include "platform/fs/Fs.h"
#include "project/model/PathText.h"

namespace nc {

namespace {

bool readValueKey(const SdfLineReader& reader, const char* key, std::string& value) {
  std::size_t line = 0;
  return reader.findKey(key, line) && reader.readValue(line, value);
}

bool readArrayKey(const SdfLineReader& reader, const std::string& key, std::vector<std::string>& values) {
  std::size_t line = 0;
  return reader.findKey(key, line) && reader.readArray(line, values);
}

}  // namespace

// An unreadable file returns 0 before anything is cleared.
int NcSyntaxDefinition::Read(const std::string& path, const std::string& prefix) {
  if (loaded_) return 1;
  std::string bytes;
  if (platform::fs::readFile(project::model::nativePath(path), bytes) != 0) return 0;
  return ReadBytes(bytes, prefix);
}

int NcSyntaxDefinition::ReadBytes(const std::string& bytes, const std::string& prefix) {
  if (loaded_) return 1;
  // An earlier failed attempt may have left some fields filled; they must not mix with the new
  // bytes.
  clearRead();
  const SdfLineReader reader(bytes);
  readKeywordStrings(reader);
  if (!readPatterns(reader)) return 0;
  if (!readLanguageParts(reader, prefix)) return 0;
  loaded_ = true;
  return 1;
}

void NcSyntaxDefinition::clearRead() {
  nc_b.clear();
  nc_rb.clear();
  nc_sb.clear();
  version.clear();
  nc_syntax.clear();
  nc_SubString.clear();
  nc_Kommentar.clear();
  ncRParamNrBereich.clear();
  ncFehlerTexte.clear();
  ncRParamDefault.clear();
  ncParameterInfo.clear();
  ncBeschreibung.clear();
}

// The keyword strings and the version are optional: a failure among the
// keyword strings skips the rest of them and the version.
bool NcSyntaxDefinition::readKeywordStrings(const SdfLineReader& reader) {
  if (!readValueKey(reader, "char *nc_b", nc_b)) return false;
  if (!readValueKey(reader, "char *nc_rb", nc_rb)) return false;
  if (!readValueKey(reader, "char *nc_sb", nc_sb)) return false;
  version.clear();
  readValueKey(reader, "char *version", version);
  return true;
}

// Statement patterns only matter to the editor's own check, which runs only
// for definitions without a version.
bool NcSyntaxDefinition::readPatterns(const SdfLineReader& reader) {
  // With a version the arrays are not even looked up, so a file without them still loads; without
  // one, both must be readable.
  if (!version.empty()) {
    nc_syntax.clear();
    nc_SubString.clear();
    return true;
  }
  return readArrayKey(reader, "char *nc_syntax[]", nc_syntax) &&
         readArrayKey(reader, "char *nc_SubString[]", nc_SubString);
}

bool NcSyntaxDefinition::readLanguageParts(const SdfLineReader& reader, const std::string& prefix) {
  // With the prefix "d_" the error texts are looked up as "char *d_ncFehlerTexte[]". The first two
  // keys below carry no prefix. The chain stops at the first failure, leaving the later fields
  // cleared.
  const std::string lead = "char *" + prefix;
  return readValueKey(reader, "char *nc_Kommentar", nc_Kommentar) &&
         readValueKey(reader, "char *ncRParamNrBereich", ncRParamNrBereich) &&
         readArrayKey(reader, lead + "ncFehlerTexte[]", ncFehlerTexte) &&
         readArrayKey(reader, lead + "ncRParamDefault[]", ncRParamDefault) &&
         readArrayKey(reader, lead + "ncParameterInfo[]", ncParameterInfo) &&
         readArrayKey(reader, lead + "ncBeschreibung[]", ncBeschreibung);
}

}  // namespace nc
