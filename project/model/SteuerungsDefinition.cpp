/*
 * Turns the settings files of the type folders into one numbered catalogue, parses that into
 * records held in memory and answers the queries from them. The order matters: SetProgramDir
 * forgets the catalogue path, BuildAllDefIni chooses it and writes the file where needed, and
 * ReadAllDefIni loads it and refills the lists. The file helpers in the unnamed namespaces report
 * failures as codes, and the two catalogue methods show them as messages. Queries with a type
 * index go through select(), which checks the index, so later calls work on memory and no longer
 * touch the files.
 */
#include "project/model/SteuerungsDefinition.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/progdir/UserIni.h"
#include "platform/text/Text.h"
#include "project/model/ConnectionLine.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/SectionReader.h"
#include "project/model/ShellUtil.h"

namespace fs = platform::fs;

namespace project::model {
namespace {

using platform::profile::ProfileDocument;
using platform::text::toLong;

constexpr const char* kAllDef = "alldef.ini";
constexpr const char* kBaseAllDef = "Basisalldef.ini";
constexpr const char* kTypeFile = "Steuerung.ini";
constexpr const char* kDefinition = "Steuerungsdefinition";

// Text-mode writing turned every line feed into CR LF.
std::string withCrLf(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A feed that already follows a carriage return is left alone, so files with either line
    // ending can be mixed: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  return out;
}

// sscanf("%d%s").
bool countAndStem(const std::string& v, int& count, std::string& stem) {
  int n = 0;
  char buf[kTextChars + 1] = {};
  // Both parts must be present, otherwise count and stem keep the caller's values. "4abc" gives 4
  // and "abc", while "abc" or "4" alone fails. The width 256 must not exceed kTextChars, or sscanf
  // would write past buf.
  if (std::sscanf(v.c_str(), "%d%256s", &n, buf) != 2) return false;
  count = n;
  stem = buf;
  return true;
}

// The text up to the first white space, leading blanks skipped; a blank value gives an empty
// string.
std::string firstToken(const std::string& v) {
  char buf[kTextChars + 1] = {};
  return std::sscanf(v.c_str(), "%256s", buf) == 1 ? std::string(buf) : std::string();
}

// A numbered list "<prefix>1".."<prefix>count"; missing entries keep "leer"
// unless missingCode is set.
int readList(const SectionReader& r, long count, const std::string& prefix, int missingCode,
             std::vector<std::string>& out) {
  // Checked before the loop so that an absurd count in the file cannot fill the list with
  // placeholders; out stays untouched in that case.
  if (count > static_cast<long>(r.keyCount()))
    return missingCode ? missingCode : CatalogueResult::kCountBeyondSection;
  int code = 0;
  for (long i = 1; i <= count; ++i) {
    const std::string v = r.get((prefix + std::to_string(i)).c_str(), kTextChars);
    // A missing entry is still appended, so entry i of the file stays at position i - 1. With a
    // count of 3 and the second key absent, the list has three items and the code is returned
    // after the loop.
    if (v == kLeer && missingCode != 0) code = missingCode;
    out.push_back(v);
  }
  return code;
}

// Fills the firmware list of a type whose name is already read. A name that is not plain skips the
// scan and counts as success with no versions found; a failed scan leaves the type's list as it
// was.
int readFirmware(const std::string& programDir, SteuerungsTyp& typ) {
  std::vector<std::string> versions;
  // The type folder comes from the catalogue: a plain name inside the program folder.
  if (fs::isPlainName(typ.name, kTextChars) && ListFirmwareVersions(programDir + typ.name, versions) != 0)
    return CatalogueResult::kFirmwareScanFailed;
  FilterNewerVersions("", versions);
  typ.firmwareVersionen = std::move(versions);
  return 0;
}

// One [DefSteuerung<n>]; returns the code recorded last (0 none).
int readType(const ProfileDocument& doc, const std::string& programDir, int n, SteuerungsTyp& typ) {
  const SectionReader r{doc, "DefSteuerung" + std::to_string(n)};
  int code = 0;
  // Zero is ignored so that a later success cannot wipe out an earlier failure. Reading goes on
  // after a failure: -7 followed by -15 returns -15.
  const auto record = [&code](int c) {
    if (c != 0) code = c;
  };
  typ.name = r.get("Name", kTextChars);
  // Unusable NC programs are no failure: the type simply has no axes and no stem. The MD programs
  // below are required and do record a code.
  if (!countAndStem(r.get("AnzahlAchsNCProg"), typ.ncAchsanzahl, typ.ncStem)) {
    typ.ncAchsanzahl = 0;
    typ.ncStem.clear();
  }
  const std::string xnc = r.get("AnzahlXNCProg", kTextChars);
  // The marker for a missing key is kept as it is, so it remains distinguishable from a blank
  // value, which becomes empty.
  typ.xNcStem = xnc == kLeer ? xnc : firstToken(xnc);
  if (!countAndStem(r.get("AnzahlAchsMDProg"), typ.mdAchsanzahl, typ.mdStem))
    record(CatalogueResult::kBadMdPrograms);
  typ.xMdStem = r.get("AnzahlXMDProg", kTextChars);
  if (!ParseConnectionLine(r.get("COM"), typ.verbindung, ConnectionRules{false, kBusSettingChars}))
    record(CatalogueResult::kBadConnectionLine);
  const std::string diag = r.get("DefDiagnose", kTextChars);
  typ.defDiagnose = diag == kLeer ? diag : firstToken(diag);
  if (typ.defDiagnose.empty()) record(CatalogueResult::kEmptyDiagnosis);
  record(readFirmware(programDir, typ));
  const long orders = toLong(r.get("AnzahlBestell"));
  // The missing code 0 tolerates gaps among the order numbers, which then read "leer"; a count
  // larger than the section still fails.
  if (orders < 1)
    record(CatalogueResult::kNoOrderNumbers);
  else
    record(readList(r, orders, "Bestellnr", 0, typ.bestellnummern));
  const long rates = toLong(r.get("AnzahlCANBaudrate"));
  // CAN rates are optional: without a count of at least 1 the list stays empty and the current
  // position stays 0. Once a count is given, each numbered key must exist.
  if (rates >= 1) {
    record(readList(r, rates, "CANBaudrate", CatalogueResult::kCanBaudrateMissing, typ.canBaudraten));
    const std::string current = r.get("AktuelleCANBaudrate");
    typ.aktuelleCanBaudrate = current == kLeer ? 0 : static_cast<int>(toLong(current));
  }
  const std::string hidden = r.get("NCHidden", kTextChars);
  // Here a missing key becomes an empty text, so those who query it need not know the marker.
  typ.ncHidden = hidden == kLeer ? "" : hidden;
  const std::string hiddenAktiv = r.get("NCHiddenAktiv", kTextChars);
  typ.ncHiddenAktiv = hiddenAktiv == kLeer ? "" : hiddenAktiv;
  const std::string kind = r.get("Steuerungskennungstyp");
  if (kind == kLeer)
    record(CatalogueResult::kNoIdentifierKind);
  else
    typ.steuerungskennungstyp = static_cast<int>(toLong(kind));
  const std::string menu = r.get("Firmwaremenu");
  if (menu == kLeer)
    record(CatalogueResult::kNoFirmwareMenu);
  else
    typ.firmwaremenu = static_cast<int>(toLong(menu));
  return code;
}

}  // namespace

CSteuerungsDefinition::CSteuerungsDefinition(const std::string& programDir, const std::string& sprache)
    : m_sprache(sprache) {
  SetProgramDir(programDir);
  // The two calls report in opposite senses: building returns 0 for success, reading returns 0 for
  // failure. A failed build skips the reading, so the catalogue stays empty and just one message
  // is shown.
  if (BuildAllDefIni() != 0 || ReadAllDefIni() == 0) m_errorState = kErrorStateCatalogue;
}

void CSteuerungsDefinition::SetProgramDir(const std::string& programDir) {
  m_programDir = withSlash(programDir);
  // Without a path, ReadAllDefIni falls back to the catalogue in the new program folder. Types
  // already read stay in memory until the next reading.
  m_cataloguePath.clear();
}

namespace {

// What a build step failed on: the code, the system error and its path.
struct BuildFailure {
  int code = 0;
  int error = 0;
  std::string path;
  // Overwrites what was recorded before, so the message names the last failure.
  void record(int c, int e, const std::string& p) {
    code = c;
    error = e;
    path = p;
  }
};

// The catalogue text: the base, then one numbered section per type folder
// that holds a "Steuerung.ini"; n receives the number of types.
std::string catalogueText(const std::string& programDir, const std::vector<std::string>& folders,
                          const std::string& base, int& n, BuildFailure& failure) {
  // The added line break keeps the first section header on a line of its own even when the base
  // does not end in one.
  std::string text = withCrLf(base) + "\r\n";
  n = 0;
  for (const auto& folder : folders) {
    const auto files = fs::list(programDir + folder, kTypeFile, true, false);
    if (files.empty()) continue;
    const std::string path = programDir + folder + "/" + files.front();
    std::string content;
    if (const int err = fs::readFile(path, content); err != 0) {
      failure.record(CatalogueResult::kTypeFileUnreadable, err, path);
      // The remaining folders are still visited, but the recorded code makes the caller discard
      // the whole text.
      continue;
    }
    // The number rises only for a file that was read, so sections have no gaps: of three folders
    // where the second lacks the file, the first and third become DefSteuerung1 and DefSteuerung2.
    text += platform::text::format("\r\n[DefSteuerung%d]\r\n", ++n) + withCrLf(content);
  }
  return text;
}

// The program folder's catalogue when it is there or can be made there;
// else a fresh one in the user's data folder (and `fresh` is set).
std::string cataloguePath(const std::string& programDir, bool& fresh) {
  const std::string inProgram = resolvedPath(programDir + kAllDef);
  fresh = false;
  // An existing catalogue wins even in a folder that cannot be written; write access matters only
  // when one has yet to be made.
  if (fs::exists(inProgram) || ::access(programDir.c_str(), W_OK) == 0) return inProgram;
  fresh = true;
  const std::string folder = fs::join(platform::userDataFolder(), platform::kUserSuiteFolder);
  std::error_code ignored;  // a folder that cannot be made shows as the catalogue's write failure
  std::filesystem::create_directories(folder, ignored);
  return fs::join(folder, kAllDef);
}

}  // namespace

int CSteuerungsDefinition::BuildAllDefIni() {
  bool fresh = false;
  const std::string target = cataloguePath(m_programDir, fresh);
  m_cataloguePath = target;
  // A catalogue found in the program folder is taken as it is, so type folders added later do not
  // appear in it until the file is removed. A directory of that name does not count as a
  // catalogue.
  if (!fresh && fs::exists(target) && !fs::isDirectory(target)) return 0;
  std::vector<std::string> folders = fs::list(m_programDir, "*", false, true);
  // Reported as success although nothing is written; whether the path holds a usable catalogue is
  // then decided by ReadAllDefIni.
  if (folders.empty()) return 0;
  // The sorted order fixes the section numbers and with them the type indexes, independent of the
  // order in which the file system lists the folders.
  std::stable_sort(folders.begin(), folders.end(), platform::text::lessNoCase);

  BuildFailure failure;
  const std::string basePath = resolvedPath(m_programDir + kBaseAllDef);
  std::string base;
  if (const int err = fs::readFile(basePath, base); err != 0) {
    failure.record(CatalogueResult::kNoBaseFile, err, basePath);
  } else {
    int n = 0;
    const std::string text = catalogueText(m_programDir, folders, base, n, failure);
    // Built whole or not at all: a partial catalogue would be read forever.
    if (failure.code == 0) {
      ProfileDocument doc = ProfileDocument::parse(text);
      // The number of types is known only after the folders have been walked, so it is set in the
      // parsed document and not in the text.
      doc.set(kDefinition, "Steuerungsanzahl", std::to_string(n));
      if (const int saveErr = doc.save(target); saveErr != 0)
        failure.record(CatalogueResult::kCannotCreate, saveErr, target);
    }
  }
  if (failure.code == 0) return 0;
  showMessage(Message().text(txt::kCatalogueBuildFailed, {failure.code, failure.error, failure.path}));
  return failure.code;
}

int CSteuerungsDefinition::ReadAllDefIni() {
  ProfileDocument doc;
  // The result of loading is not looked at: a file that cannot be read has no version entry and
  // fails at the check below. That early return comes before the lists are cleared, so an earlier
  // reading's languages and types remain.
  doc.load(m_cataloguePath.empty() ? resolvedPath(m_programDir + kAllDef) : m_cataloguePath);
  const SectionReader r{doc, kDefinition};
  int code = 0;
  m_pcSwVersion = r.get("PC-SW-Version");
  if (m_pcSwVersion == kLeer) {
    m_readCode = CatalogueResult::kNoPcSwVersion;
    reportReadFailure(CatalogueResult::kNoPcSwVersion, 0);
    return 0;
  }
  const long types = std::max(0L, toLong(r.get("Steuerungsanzahl")));
  m_maxHw = static_cast<int>(toLong(r.get("MaxHWAnzahl")));
  const long languages = toLong(r.get("Sprachanzahl"));
  if (languages < 1) code = CatalogueResult::kNoLanguages;
  // Limits the loop to the keys the section has; a larger count is then recorded as a bad
  // language.
  const long readable = std::min<long>(languages, static_cast<long>(r.keyCount()));
  if (languages > readable) code = CatalogueResult::kBadLanguage;
  m_sprachen.clear();
  for (long i = 1; i <= readable; ++i) {
    char name[kTextChars + 1] = {}, lang[kLanguageCodeChars + 1] = {};
    const std::string v = r.get(("Sprache" + std::to_string(i)).c_str());
    // The name ends at the first white space and the code takes at most two characters: "Deutsch
    // d_" gives "Deutsch" and "d_". A line that does not match is still appended, with empty text
    // for the parts not read.
    if (std::sscanf(v.c_str(), "%256s%2s", name, lang) != 2) code = CatalogueResult::kBadLanguage;
    m_sprachen.push_back(Sprache{name, lang});
  }
  m_typen.clear();
  // It points into m_typen, whose elements are gone now and move while the vector grows.
  m_current = nullptr;
  int section = 0;
  // Stops after the first section with a failure, which is still appended: if section 3 of 5
  // fails, three types are held and section is 3. After a language failure no type is read and
  // section stays 0.
  for (long n = 1; n <= types && code == 0; ++n) {
    SteuerungsTyp typ;
    section = static_cast<int>(n);
    const int c = readType(doc, m_programDir, section, typ);
    if (c != 0) code = c;
    m_typen.push_back(std::move(typ));
  }
  m_readCode = code;
  if (code == 0) return 1;
  reportReadFailure(code, section);
  return 0;
}

void CSteuerungsDefinition::reportReadFailure(int code, int section) const {
  Message m;
  m.text(txt::kCatalogueReadFailed).literal(std::to_string(code));
  // Both conditions are needed: -14 for missing languages lies below -6 as well but belongs to no
  // type section, and section is 0 then.
  if (code <= CatalogueResult::kSectionFailures && section > 0)
    m.text(txt::kCatalogueSection).literal(std::to_string(section));
  m.icon = MessageIcon::Stop;
  showMessage(m);
}

// Index n is 0 based and stands for section DefSteuerung n + 1. A bad index leaves m_current
// unchanged; the pointer returned holds only until the next reading.
const SteuerungsTyp* CSteuerungsDefinition::select(int n) {
  if (n < 0 || n >= GetTypAnzahl()) return nullptr;
  m_current = &m_typen[static_cast<std::size_t>(n)];
  return m_current;
}

// Added at query time, so SetSprache takes effect without reading again: "d_" and "abc" give
// "d_abc". An empty stem stays empty, so callers can still see that there is none.
std::string CSteuerungsDefinition::prefixed(const std::string& stem) const {
  return stem.empty() ? stem : m_sprache + stem;
}

int CSteuerungsDefinition::GetPCSWVersion(std::string& version) const {
  version = m_pcSwVersion;
  return 0;
}

int CSteuerungsDefinition::GetSprache(int i, std::string& name, std::string& code) const {
  if (i < 0 || i >= GetSprachanzahl()) return CatalogueResult::kBadTypeIndex;
  name = m_sprachen[static_cast<std::size_t>(i)].name;
  code = m_sprachen[static_cast<std::size_t>(i)].code;
  return 0;
}

int CSteuerungsDefinition::GetTypName(int n, std::string& name) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  name = t->name;
  return 0;
}

// Searches from the end, so among equal names the last one is found. The comparison is exact,
// including case, and the selection is left alone.
int CSteuerungsDefinition::FindTyp(const std::string& name) const {
  for (int n = GetTypAnzahl() - 1; n >= 0; --n)
    if (m_typen[static_cast<std::size_t>(n)].name == name) return n;
  return -1;
}

// As in the other queries, a bad index leaves the output arguments untouched, so the return code
// has to be checked before they are used.
int CSteuerungsDefinition::GetNcProgramme(int n, int& count, std::string& stem, std::string& xStem) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  count = t->ncAchsanzahl;
  stem = prefixed(t->ncStem);
  xStem = prefixed(t->xNcStem);
  return 0;
}

int CSteuerungsDefinition::GetMdProgramme(int n, int& count, std::string& stem, std::string& xStem) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  count = t->mdAchsanzahl;
  stem = prefixed(t->mdStem);
  xStem = prefixed(t->xMdStem);
  return 0;
}

int CSteuerungsDefinition::GetDefaultVerbindung(int n, Verbindung& connection) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  connection = t->verbindung;
  return 0;
}

int CSteuerungsDefinition::GetDefDiagnose(int n, std::string& name) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  name = t->defDiagnose;
  return 0;
}

namespace {

// Shared bounds check of the list queries. They select the type first, so a bad type gives -1 even
// if the list index is bad too.
int listEntry(const std::vector<std::string>& list, int i, std::string& out) {
  if (i < 0 || i >= static_cast<int>(list.size())) return CatalogueResult::kBadListIndex;
  out = list[static_cast<std::size_t>(i)];
  return 0;
}

}  // namespace

int CSteuerungsDefinition::GetFirmwareAnzahl(int n, int& count) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  count = static_cast<int>(t->firmwareVersionen.size());
  return 0;
}

int CSteuerungsDefinition::GetFirmwareVersion(int n, int i, std::string& version) {
  const auto* t = select(n);
  return t ? listEntry(t->firmwareVersionen, i, version) : CatalogueResult::kBadTypeIndex;
}

int CSteuerungsDefinition::GetBestellAnzahl(int n, int& count) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  count = static_cast<int>(t->bestellnummern.size());
  return 0;
}

int CSteuerungsDefinition::GetBestellnummer(int n, int i, std::string& number) {
  const auto* t = select(n);
  return t ? listEntry(t->bestellnummern, i, number) : CatalogueResult::kBadTypeIndex;
}

int CSteuerungsDefinition::GetCANBaudrateAnzahl(int n, int& count) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  count = static_cast<int>(t->canBaudraten.size());
  return 0;
}

int CSteuerungsDefinition::GetCANBaudrate(int n, int i, std::string& rate) {
  const auto* t = select(n);
  return t ? listEntry(t->canBaudraten, i, rate) : CatalogueResult::kBadTypeIndex;
}

// The number as it stands in the file, not compared with the length of the rate list; a caller
// must check it before using it as an index.
int CSteuerungsDefinition::GetAktuelleCANBaudrate(int n, int& position) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  position = t->aktuelleCanBaudrate;
  return 0;
}

int CSteuerungsDefinition::GetNCHidden(int n, std::string& text) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  text = t->ncHidden;
  return 0;
}

int CSteuerungsDefinition::GetNCHiddenAktiv(int n, std::string& text) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  text = t->ncHiddenAktiv;
  return 0;
}

int CSteuerungsDefinition::GetSteuerungskennungstyp(int n, int& kind) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  kind = t->steuerungskennungstyp;
  return 0;
}

int CSteuerungsDefinition::GetFirmwaremenu(int n, int& value) {
  const auto* t = select(n);
  if (!t) return CatalogueResult::kBadTypeIndex;
  value = t->firmwaremenu;
  return 0;
}

}  // namespace project::model
