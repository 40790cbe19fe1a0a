// Reading and writing the project file ("._pr") of CProjKonfig.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/ConnectionLine.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectSections.h"
#include "project/model/SectionReader.h"
#include "project/model/ShellUtil.h"

namespace project::model {
namespace {

using platform::profile::ProfileDocument;
using platform::text::toLong;

constexpr const char* kProjekt = "Projekt";
constexpr const char* kVersionKey = "VersionsNr.COM-SW PC";
constexpr std::size_t kNewSectionKeys = 48;  // room for a controller with every axis and CAN rate

std::string sectionOf(int n) {
  std::string s = "Steuerung";
  AppendControllerNumber(s, n);
  return s;
}

// "NC-Prog. Achse " / "MD Achse " and "x" for entry 0, else the entry number.
std::string axisKey(const char* prefix, std::size_t i) {
  std::string key(prefix);
  key.append(i == 0 ? std::string("x") : std::to_string(i));
  return key;
}

// The CAN baud-rate block; kCanBaudrateMissing when a numbered key is missing.
int readCanBlock(const SectionReader& r, SteuerungsDaten& rec, bool failureSoFar) {
  const std::string countText = r.get("AnzahlCANBaudrate");
  const long count = r.missing(countText) ? 0 : toLong(countText);
  if (count < 1) return 0;
  // The numbered keys must be in the section; a count beyond its keys cannot be.
  if (static_cast<std::size_t>(count) > r.doc.keys(r.section).size())
    return ProjKonfigResult::kCanBaudrateMissing;
  rec.canBaudraten.assign(static_cast<std::size_t>(count), std::string());
  int result = 0;
  for (long i = 1; i <= count && !failureSoFar && result == 0; ++i) {
    const std::string v = r.get(("CANBaudrate" + std::to_string(i)).c_str(), kTextChars);
    if (r.missing(v))
      result = ProjKonfigResult::kCanBaudrateMissing;
    else
      rec.canBaudraten[static_cast<std::size_t>(i - 1)] = v;
  }
  const std::string current = r.get("AktuelleCANBaudrate");
  rec.aktuelleCanBaudrate = r.missing(current) ? 0 : static_cast<int>(toLong(current));
  return result;
}

// One [Steuerung<n>] section; returns the code it records (0 none).
int readController(const ProfileDocument& doc, int n, SteuerungsDaten& rec, bool failureSoFar) {
  const SectionReader r{doc, sectionOf(n)};
  int code = 0;
  rec.steuerungstyp = r.get("Steuerungstyp", kTextChars);
  rec.bestellnummer = r.get("Bestellnummer", kTextChars);
  rec.swVersion = r.get("SW-VersionsNr.", kTextChars);
  rec.hauptvers = r.get("Hauptvers", kTextChars);
  if (r.missing(rec.hauptvers)) rec.hauptvers.clear();
  rec.datumskennung = r.get("Datumskennung", kTextChars);
  rec.adresse = r.get("Adresse", kTextChars);
  rec.name = r.get("Name", kDisplayNameChars);
  rec.ordnername = r.get("Name Inhaltsverzeichnis", kTextChars);
  // The folder name becomes a path inside the project folder: a plain name only.
  if (!platform::fs::isPlainName(rec.ordnername, kTextChars)) code = ProjKonfigResult::kBadFolderName;
  rec.comPort = r.get("COM", kTextChars);
  const long com = r.missing(rec.comPort) ? 0 : toLong(rec.comPort);
  if (com < 1 || com > 128) rec.comPort = "1";
  if (!ParseConnectionLine(r.get("Kommunikation"), rec.verbindung))
    code = ProjKonfigResult::kBadConnectionLine;
  rec.defDiagnose = r.get("DefDiagnose", kTextChars);
  rec.achsanzahl = r.get("Achsanzahl", kTextChars);
  const int can = readCanBlock(r, rec, failureSoFar || code != 0);
  if (can != 0) code = can;
  const std::string hidden = r.get("NCHidden", kTextChars);
  rec.ncHidden = r.missing(hidden) ? "" : hidden;
  const std::string hiddenAktiv = r.get("NCHiddenAktiv", kTextChars);
  rec.ncHiddenAktiv = r.missing(hiddenAktiv) ? "" : hiddenAktiv;
  const std::string kind = r.get("Steuerungskennungstyp");
  rec.steuerungskennungstyp = r.missing(kind) ? 0 : static_cast<int>(toLong(kind));
  const std::string menu = r.get("Firmwaremenu");
  rec.firmwaremenu = r.missing(menu) ? 1 : static_cast<int>(toLong(menu));
  const long axes = std::max(0L, toLong(rec.achsanzahl));
  if (axes > kMaxAxisCount) return ProjKonfigResult::kAxisCountTooLarge;
  rec.achsen.assign(static_cast<std::size_t>(axes + 1), AchsDaten{});
  if (failureSoFar || code != 0) return code;
  for (std::size_t i = 0; i < rec.achsen.size(); ++i) ReadAxisEntry(r, i, rec.achsen[i]);
  return code;
}

// Decimal numbers one after the other, each after optional white space; a
// position without a number gives kAddressListShort and the next try starts there again.
int readAddressList(const std::string& list, int count, std::int32_t* out) {
  int result = 0;
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    long value = 0;
    if (!platform::text::scanNextLong(list, pos, value)) {
      result = ProjKonfigResult::kAddressListShort;
      continue;
    }
    out[i] = static_cast<std::int32_t>(value);
  }
  return result;
}

int capAt4(long v) { return static_cast<int>(v > kMaxGroupSlots ? kMaxGroupSlots : v); }

void writeGleichlauf(ProfileDocument& doc, const GleichlaufDaten& g) {
  const auto put = [&](const std::string& key, const std::string& v) { doc.set(kGleichlauf, key, v); };
  put("MaxAnzahlAchsen", std::to_string(g.maxAnzahlAchsen));
  put("Version", std::to_string(g.version));
  put("AnzahlTeilnehmer", std::to_string(g.anzahlTeilnehmer));
  put("Master", GroupName(g.master));
  put("MasterAdresse", std::to_string(g.masterAdresse));
  put("Modus", std::to_string(g.modus));
  for (int i = 0; i < g.anzahlTeilnehmer && i < kMaxGroupSlots; ++i)
    put("Teilnehmer" + std::to_string(i + 1), GroupName(g.teilnehmer[i]));
  put("AnzahlAdresse", std::to_string(g.anzahlAdresse));
  std::string list;
  for (int i = 0; i < g.anzahlAdresse && i < kMaxGroupSlots; ++i) {
    if (i > 0) list.append(" ");
    list.append(std::to_string(g.adressen[i]));
  }
  put("AdressListe", list);
  put("Baudrate", std::to_string(g.baudrate));
}

// The controller's keys in file order, each handed to put(key, value).
template <typename Put>
void controllerEntries(const SteuerungsDaten& rec, const Put& put) {
  put("Steuerungstyp", rec.steuerungstyp);
  put("Bestellnummer", rec.bestellnummer);
  put("SW-VersionsNr.", rec.swVersion);
  put("Hauptvers", rec.hauptvers);
  put("Datumskennung", rec.datumskennung);
  put("Adresse", rec.adresse);
  put("Name", rec.name);
  put("Name Inhaltsverzeichnis", rec.ordnername);
  put("COM", rec.comPort);
  put("Kommunikation", ComposeConnectionLine(rec.verbindung));
  put("DefDiagnose", rec.defDiagnose);
  put("Achsanzahl", rec.achsanzahl);
  const std::size_t entries =
      std::min(rec.achsen.size(), static_cast<std::size_t>(std::max(0L, toLong(rec.achsanzahl)) + 1));
  for (std::size_t i = 0; i < entries; ++i)
    if (!rec.achsen[i].name.empty())
      put(axisKey("NC-Prog. Achse ", i), rec.achsen[i].name + " " + std::to_string(rec.achsen[i].aktiv));
  for (std::size_t i = 0; i < entries; ++i)
    if (!rec.achsen[i].mdText.empty()) put(axisKey("MD Achse ", i), rec.achsen[i].mdText);
  if (!rec.canBaudraten.empty()) {
    put("AnzahlCANBaudrate", std::to_string(rec.canBaudraten.size()));
    for (std::size_t i = 0; i < rec.canBaudraten.size(); ++i)
      put("CANBaudrate" + std::to_string(i + 1), rec.canBaudraten[i]);
    put("AktuelleCANBaudrate", std::to_string(rec.aktuelleCanBaudrate));
  }
  // Written for every controller: left out, a serial controller would read
  // back identifier kind 0 and firmware menu 1 after the next rewrite.
  put("Steuerungskennungstyp", std::to_string(rec.steuerungskennungstyp));
  put("Firmwaremenu", std::to_string(rec.firmwaremenu));
  put("NCHidden", rec.ncHidden);
  put("NCHiddenAktiv", rec.ncHiddenAktiv);
}

// Into a document read from a file: keys the file spells otherwise or that
// this program does not write stay as they are.
void writeController(ProfileDocument& doc, int n, const SteuerungsDaten& rec) {
  const std::string section = sectionOf(n);
  controllerEntries(rec, [&](const std::string& key, const std::string& v) { doc.set(section, key, v); });
}

// Into a new document: the section is written whole in one step.
void writeNewController(ProfileDocument& doc, int n, const SteuerungsDaten& rec) {
  std::vector<platform::profile::Entry> entries;
  entries.reserve(kNewSectionKeys);
  controllerEntries(rec, [&](const std::string& key, const std::string& v) { entries.emplace_back(key, v); });
  doc.setSection(sectionOf(n), entries);
}

using Entries = std::vector<platform::profile::Entry>;

// Keys of a section by their lower-case name, the first of a name counting,
// with the key as spelt and its value.
using KeyTable = std::map<std::string, platform::profile::Entry>;

KeyTable keyTable(const Entries& section) {
  KeyTable keys;
  for (auto& entry : section) keys.emplace(platform::text::toLowerAscii(entry.first), entry);
  return keys;
}

std::set<std::string> sectionSet(const ProfileDocument& doc) {
  std::set<std::string> names;
  for (const auto& name : doc.sectionNames()) names.insert(platform::text::toLowerAscii(name));
  return names;
}

// One section as the file has it now (theirs), with what this program
// changed from base to mine (a key it set or removed) and everything else as
// the file has it; in this program's key order, other programs' keys after
// them. Nothing when this program changed nothing.
std::optional<Entries> mergeEntries(const Entries& base, const Entries& mine, const Entries& theirs) {
  // Most sections are as this program last read or wrote them: nothing to merge.
  if (mine == base) return std::nullopt;
  const KeyTable before = keyTable(base);
  const KeyTable now = keyTable(theirs);
  std::set<std::string> mineKeys;
  Entries entries;
  bool changed = false;
  for (const auto& [key, value] : mine) {
    const std::string fold = platform::text::toLowerAscii(key);
    if (!mineKeys.insert(fold).second) continue;
    const auto was = before.find(fold);
    if (was == before.end() || was->second.second != value) {
      changed = true;
      entries.emplace_back(key, value);
    } else if (const auto there = now.find(fold); there != now.end()) {
      entries.push_back(there->second);
    }
  }
  for (const auto& [fold, entry] : before) changed = changed || !mineKeys.count(fold);
  if (!changed) return std::nullopt;
  for (const auto& entry : theirs) {
    const std::string fold = platform::text::toLowerAscii(entry.first);
    if (!before.count(fold) && mineKeys.insert(fold).second) entries.push_back(entry);
  }
  return entries;
}

// An unchanged section is not touched.
void applySection(const std::string& section, const ProfileDocument& base, const ProfileDocument& mine,
                  ProfileDocument& file) {
  if (mine.sameSection(section, base, section)) return;
  if (auto merged = mergeEntries(base.section(section), mine.section(section), file.section(section)))
    file.setSection(section, *merged);
}

// A section this program adds goes where it writes it (the group before the
// controllers): when the file's order of this program's sections differs,
// the file is laid out in that order, other programs' sections after them.
void keepSectionOrder(const ProfileDocument& mine, ProfileDocument& file) {
  const std::set<std::string> mineSections = sectionSet(mine);
  std::vector<std::string> inFile;
  for (const auto& name : file.sectionNames())
    if (mineSections.count(platform::text::toLowerAscii(name)))
      inFile.push_back(platform::text::toLowerAscii(name));
  std::vector<std::string> written;
  for (const auto& name : mine.sectionNames()) written.push_back(platform::text::toLowerAscii(name));
  if (inFile == written) return;
  ProfileDocument ordered;
  for (const auto& name : mine.sectionNames()) ordered.setSection(name, file.section(name));
  for (const auto& name : file.sectionNames())
    if (!mineSections.count(platform::text::toLowerAscii(name))) ordered.setSection(name, file.section(name));
  file = ordered;
}

std::size_t controllerCount(const ProfileDocument& doc) {
  const long count = toLong(doc.get(kProjekt, "Steuerungsanzahl", ""));
  return static_cast<std::size_t>(std::clamp(count, 0L, static_cast<long>(kMaxControllers)));
}

// The controllers' folder names in the file's order: what tells one
// controller from another when their section numbers change.
std::vector<std::string> controllerFolders(const ProfileDocument& doc) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < controllerCount(doc); ++i)
    names.push_back(doc.get(sectionOf(static_cast<int>(i)), "Name Inhaltsverzeichnis", "", kTextChars + 1));
  return names;
}

// Folder names compare as the disk finds them: without regard to case.
std::vector<std::string> folded(std::vector<std::string> names) {
  for (auto& name : names) name = platform::text::toLowerAscii(name);
  return names;
}

// The section of the controller with that folder name: the n-th when it is
// that controller, else wherever the file has it now; empty when the file
// has no such controller (another program removed or renamed it).
std::string sectionNamed(const ProfileDocument& doc, const std::string& folder, int n) {
  const std::string wanted = platform::text::toLowerAscii(folder);
  const auto named = [&](std::size_t i) {
    return platform::text::toLowerAscii(doc.get(sectionOf(static_cast<int>(i)), "Name Inhaltsverzeichnis",
                                                kLeer, kTextChars + 1)) == wanted;
  };
  const std::size_t count = controllerCount(doc);
  if (n >= 0 && static_cast<std::size_t>(n) < count && named(static_cast<std::size_t>(n)))
    return sectionOf(n);
  for (std::size_t i = 0; i < count; ++i)
    if (named(i)) return sectionOf(static_cast<int>(i));
  return {};
}

std::string listText(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text.append(text.empty() ? "" : ", ").append(name);
  return text;
}

// Each controller section of mine merged with the section of the same
// controller (found by its folder name, or the name it had before this
// program renamed it) in base and in the file, whatever its number there;
// a controller this program added is written whole. The file holds the
// controllers base holds, in base's order.
void applyControllers(const ProfileDocument& base, const ProfileDocument& mine,
                      const std::map<std::string, std::string>& renamedFrom, ProfileDocument& file) {
  const std::vector<std::string> before = folded(controllerFolders(base));
  const std::vector<std::string> after = folded(controllerFolders(mine));
  std::vector<std::optional<Entries>> merged(after.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    const std::string section = sectionOf(static_cast<int>(k));
    const auto renamed = renamedFrom.find(after[k]);
    const std::string identity = renamed == renamedFrom.end() ? after[k] : renamed->second;
    // Its own number first: a file that names one folder twice keeps each in its place.
    const auto at = k < before.size() && before[k] == identity
                        ? before.begin() + static_cast<std::ptrdiff_t>(k)
                        : std::find(before.begin(), before.end(), identity);
    if (at == before.end()) {
      merged[k] = mine.section(section);
      continue;
    }
    const auto j = static_cast<std::size_t>(at - before.begin());
    const std::string was = sectionOf(static_cast<int>(j));
    // Most controllers are as this program last read or wrote them.
    if (!mine.sameSection(section, base, was))
      merged[k] = mergeEntries(base.section(was), mine.section(section), file.section(was));
    // Unchanged under its own number: the file's section stays as it is.
    if (!merged[k] && j != k) merged[k] = file.section(was);
  }
  for (std::size_t j = after.size(); j < before.size(); ++j)
    file.removeSection(sectionOf(static_cast<int>(j)));
  for (std::size_t k = 0; k < after.size(); ++k)
    if (merged[k]) file.setSection(sectionOf(static_cast<int>(k)), *merged[k]);
}

// Puts into the file, as it is now, what this program changed since it last
// read or wrote the file (base against mine): what another program changed
// meanwhile stays as it left it.
void applyChanges(const ProfileDocument& base, const ProfileDocument& mine,
                  const std::map<std::string, std::string>& renamedFrom, ProfileDocument& file) {
  std::set<std::string> controllers;
  for (std::size_t i = 0; i < std::max(controllerCount(base), controllerCount(mine)); ++i)
    controllers.insert(platform::text::toLowerAscii(sectionOf(static_cast<int>(i))));
  for (const auto& section : mine.sectionNames())
    if (!controllers.count(platform::text::toLowerAscii(section))) applySection(section, base, mine, file);
  const std::set<std::string> mineSections = sectionSet(mine);
  for (const auto& section : sectionSet(base))
    if (!mineSections.count(section) && !controllers.count(section)) file.removeSection(section);
  applyControllers(base, mine, renamedFrom, file);
  keepSectionOrder(mine, file);
}

}  // namespace

// sscanf("%s%d"): a name and a number, else an empty, inactive entry.
void ReadAxisEntry(const SectionReader& r, std::size_t i, AchsDaten& a) {
  const std::string nc = r.get(axisKey("NC-Prog. Achse ", i).c_str());
  char name[kAxisNameChars + 1] = {};
  int flag = 0;
  static_assert(kAxisNameChars == 259, "the formats below hold the field width");
  if (!r.missing(nc) && std::sscanf(nc.c_str(), "%259s%d", name, &flag) == 2) {
    a.name = name;
    a.aktiv = flag;
  }
  const std::string md = r.get(axisKey("MD Achse ", i).c_str());
  char text[kAxisNameChars + 1] = {};
  if (!r.missing(md) && std::sscanf(md.c_str(), "%259s", text) == 1) a.mdText = text;
}

int ReadGleichlaufSection(const ProfileDocument& doc, GleichlaufDaten& g) {
  const SectionReader r{doc, kGleichlauf};
  const std::string max = r.get("MaxAnzahlAchsen");
  if (r.missing(max)) {
    ClearGleichlauf(g);
    return 0;
  }
  int result = 0;
  const auto number = [&](const char* key) { return toLong(r.get(key)); };
  g.maxAnzahlAchsen = capAt4(toLong(max));
  g.version = static_cast<std::int32_t>(number("Version"));
  g.anzahlTeilnehmer = capAt4(number("AnzahlTeilnehmer"));
  g.modus = static_cast<std::int32_t>(number("Modus"));
  g.masterAdresse = static_cast<std::int32_t>(number("MasterAdresse"));
  SetGroupName(g.master, r.get("Master", kGroupNameChars));
  g.anzahlAdresse = capAt4(number("AnzahlAdresse"));
  if (readAddressList(r.get("Adressliste"), g.anzahlAdresse, g.adressen) != 0)
    result = ProjKonfigResult::kAddressListShort;
  for (int i = 0; i < g.maxAnzahlAchsen && i < kMaxGroupSlots; ++i) SetGroupName(g.teilnehmer[i], "");
  for (int i = 0; i < g.anzahlTeilnehmer; ++i) {
    const std::string name = r.get(("Teilnehmer" + std::to_string(i + 1)).c_str(), kGroupNameChars);
    if (r.missing(name))
      result = ProjKonfigResult::kParticipantMissing;
    else
      SetGroupName(g.teilnehmer[i], name);
  }
  g.baudrate = static_cast<std::int32_t>(number("Baudrate"));
  if (g.anzahlTeilnehmer > g.maxAnzahlAchsen || g.anzahlAdresse > g.maxAnzahlAchsen)
    result = ProjKonfigResult::kGroupTooLarge;
  return result;
}

int CProjKonfig::ReadProjectFile() {
  m_projectFile = m_env.GetProjectFile();
  ProfileDocument doc;
  doc.load(resolvedPath(m_projectFile));
  x_written = std::make_unique<ProfileDocument>(doc);
  x_writtenPath = resolvedPath(m_projectFile);
  const SectionReader r{doc, kProjekt};
  m_projectName = r.get("Projektname");
  if (r.missing(m_projectName)) return ProjKonfigResult::kNoProjectName;
  m_versionNumber = r.get(kVersionKey);
  m_countText = r.get("Steuerungsanzahl");
  const long count = toLong(m_countText);
  if (count < 1 || count > kMaxControllers) return ProjKonfigResult::kBadControllerCount;
  int code = 0;
  for (long i = 0; i < count; ++i) {
    auto rec = std::make_unique<SteuerungsDaten>();
    const int c = readController(doc, static_cast<int>(i), *rec, code != 0);
    if (c != 0) code = c;
    m_list.push_back(std::move(rec));
  }
  m_countText = std::to_string(m_list.size());
  m_index = 0;
  m_current = m_list.front().get();
  if (code != 0) return code;
  return ReadGleichlaufSection(doc, *m_gleichlauf);
}

int CProjKonfig::ReadVersionNumber() {
  m_projectFile = m_env.GetProjectFile();
  const std::string v = platform::profile::getString(resolvedPath(m_projectFile), kProjekt, kVersionKey,
                                                     kLeer, kDefaultValueChars + 1);
  if (v == kLeer) return ProjKonfigResult::kNoVersionNumber;
  m_versionNumber = v;
  return 0;
}

int CProjKonfig::ReReadVersions(int n) {
  ProfileDocument doc;
  doc.load(resolvedPath(m_env.GetProjectFile()));
  if (doc.get(kProjekt, "Projektname", kLeer) == kLeer) return ProjKonfigResult::kFileHasNoProjectName;
  if (n < 0 || n >= GetControllerCount()) return ProjKonfigResult::kNoSuchController;
  // Found by its folder name: another program may have removed a controller before it.
  const std::string section = sectionNamed(doc, m_list[static_cast<std::size_t>(n)]->ordnername, n);
  if (section.empty()) return ProjKonfigResult::kNoSuchController;
  m_current = m_list[static_cast<std::size_t>(n)].get();
  const SectionReader r{doc, section};
  m_current->swVersion = r.get("SW-VersionsNr.", kTextChars);
  m_current->hauptvers = r.get("Hauptvers", kTextChars);
  return 0;
}

int CProjKonfig::UpdateDatumskennung(int n, const std::string& path, int afterConversion) {
  if (m_current == nullptr) return ProjKonfigResult::kNoSuchController;
  if (m_current->steuerungskennungstyp == 1) {
    if (afterConversion != 1) return 0;
    // Type and main version come from the project file: plain names only.
    const std::string folder = "ver" + m_current->hauptvers;
    if (!platform::fs::isPlainName(m_current->steuerungstyp, kTextChars) ||
        !platform::fs::isPlainName(folder, kTextChars))
      return ProjKonfigResult::kNoVersionFile;
    const std::string file =
        resolvedPath(m_env.GetProgramDir() + platform::fs::diskName(m_current->steuerungstyp) + "/" +
                     platform::fs::diskName(folder) + "/version.txt");
    if (!platform::fs::exists(file) || platform::fs::isDirectory(file))
      return ProjKonfigResult::kNoVersionFile;
    const std::string id =
        platform::profile::getString(file, "Version", "Steuerungskennung", kLeer, kTextChars + 1);
    if (id == kLeer) return ProjKonfigResult::kNoControllerId;
    m_current->datumskennung = id;
  } else {
    int date = 0, time = 0;
    if (GetDateTimeStamp(date, time) != 0) {
      showMessage(Message().text(txt::kNoDateTime));
      return ProjKonfigResult::kNoDateTime;
    }
    m_current->datumskennung = std::to_string(date) + std::to_string(time);
  }
  const std::string file = resolvedPath(path);
  if (platform::profile::getString(file, kProjekt, "Projektname", kLeer) == kLeer)
    return ProjKonfigResult::kFileHasNoProjectName;
  if (n < 0 || n >= GetControllerCount()) return ProjKonfigResult::kNoSuchController;
  m_current = m_list[static_cast<std::size_t>(n)].get();
  // Into the section of this controller, wherever another program's change has put it.
  bool found = false;
  const int err = platform::profile::update(file, [&](ProfileDocument& doc) {
    const std::string section = sectionNamed(doc, m_current->ordnername, n);
    found = !section.empty();
    if (found) doc.set(section, "Datumskennung", m_current->datumskennung);
    return found;
  });
  if (err != 0) return ProjKonfigResult::kIdNotWritten;
  return found ? ProjKonfigResult::kOk : ProjKonfigResult::kNoSuchController;
}

ProfileDocument CProjKonfig::fileDocument() const {
  ProfileDocument doc;
  doc.set(kProjekt, "Projektname", m_projectName);
  doc.set(kProjekt, kVersionKey, m_versionNumber);
  doc.set(kProjekt, "Steuerungsanzahl", m_countText);
  if (m_gleichlauf->anzahlTeilnehmer != 0) writeGleichlauf(doc, *m_gleichlauf);
  for (int i = 0; i < GetControllerCount(); ++i)
    writeNewController(doc, i, *m_list[static_cast<std::size_t>(i)]);
  return doc;
}

int CProjKonfig::WriteProjectFile() {
  m_projectFile = m_env.GetProjectFile();
  const std::string path = resolvedPath(m_projectFile);
  ProfileDocument mine = fileDocument();
  // Other programs (and other windows of this suite) write the file too: under
  // its lock, the file as it is now takes only what this program changed. A
  // file this configuration was not read from, or one without its project, is
  // written whole. Either way it is put in place in one atomic step.
  const bool sameFile = x_written && x_writtenPath == path;
  std::string name;
  std::vector<std::string> read, there;
  const int err = platform::profile::update(path, [&](ProfileDocument& file) {
    if (!sameFile || !file.find(kProjekt, "Projektname", name)) {
      file = mine;
      return true;
    }
    // Another program added, removed or renamed a controller: what this
    // program changed cannot be told apart from another controller's data.
    read = controllerFolders(*x_written);
    there = controllerFolders(file);
    if (folded(read) != folded(there)) return false;
    applyChanges(*x_written, mine, x_renamedFrom, file);
    return true;
  });
  if (err != 0) {
    m_env.SetErrorState(kErrorStateProjectFileWrite);
    return ProjKonfigResult::kWriteFailed;
  }
  if (folded(read) != folded(there)) {
    showMessage(Message().text(txt::kControllersChanged, {pathText(path), listText(there), listText(read)}));
    return ProjKonfigResult::kControllersChanged;
  }
  x_written = std::make_unique<ProfileDocument>(std::move(mine));
  x_writtenPath = path;
  x_renamedFrom.clear();
  renameLegacyFolders();
  return ProjKonfigResult::kOk;
}

void CProjKonfig::renameLegacyFolders() const {
  // A folder that stays under its old name is still found; the next write tries again.
  for (const auto& rec : m_list) platform::fs::renameToDiskName(m_env.GetProjectDir(), rec->ordnername);
}

int CProjKonfig::WriteControllerSection(int n, const SteuerungsDaten& record, const std::string& path) {
  // One locked read-change-write: a project file that cannot be read is
  // never replaced by this one section.
  const int err = platform::profile::update(resolvedPath(path), [&](ProfileDocument& doc) {
    writeController(doc, n, record);
    return true;
  });
  return err == 0 ? ProjKonfigResult::kOk : ProjKonfigResult::kWriteFailed;
}

int CProjKonfig::RemoveControllerRecord(int n) {
  if (n < 0 || n >= GetControllerCount()) return ProjKonfigResult::kNoSuchController;
  m_list.erase(m_list.begin() + n);
  m_countText = std::to_string(m_list.size());
  // The stored group named the removed controller: cleared before the file
  // is written, so the file never keeps a stale group.
  ClearGleichlauf(*m_gleichlauf);
  if (m_list.empty()) {
    m_current = nullptr;
    m_index = 0;
  } else {
    if (m_index > n) --m_index;
    m_index = std::min(m_index, GetControllerCount() - 1);
    m_current = m_list[static_cast<std::size_t>(m_index)].get();
  }
  return WriteProjectFile();
}

}  // namespace project::model
