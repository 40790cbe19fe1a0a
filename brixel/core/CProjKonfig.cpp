/*
 * Reads the controller records of a project file into memory and answers questions about one of
 * them, the current one. Read loads the document once, takes the head values from [Projekt] and
 * has readController fill one record per numbered section, with readCanList and readAxis doing the
 * lists. The getters for a controller's data work on the record x_current selects, so they give
 * empty texts, 0 or an error code until Read has succeeded. The setters change memory alone;
 * WriteVersion has to follow to bring the two version texts into the file.
 */
#include "brixel/core/CProjKonfig.h"

#include <cstdio>

#include "brixel/core/BrixelConstants.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/ConnectionLine.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/SectionReader.h"

namespace brixel {
namespace {

namespace R = ProjectResult;
using platform::profile::ProfileDocument;
using platform::text::toLong;
using project::model::SectionReader;

constexpr std::size_t kValueChars = project::model::kTextChars;

// Positions count from 0 in the code and from 1 in the file: position 0 is "Steuerung1".
std::string sectionOf(int position) { return "Steuerung" + std::to_string(position + 1); }

// Entry 0 is the one written with "x": i = 0 gives "MD Achse x", i = 2 gives "MD Achse 2".
std::string axisKey(const char* prefix, std::size_t i) {
  return std::string(prefix) + (i == 0 ? std::string("x") : std::to_string(i));
}

// "%s%d": a name and a mark, else the entry stays empty and unmarked.
void readAxis(const SectionReader& r, std::size_t i, AchsDaten& a) {
  const std::string nc = r.get(axisKey("NC-Prog. Achse ", i), kValueChars);
  char name[kValueChars + 1] = {};
  int mark = 0;
  // The width 256 is a literal and must not exceed kValueChars, or sscanf could write past the end
  // of name. "P100 1" gives the name "P100" and the mark 1; "P100" alone converts one item only,
  // so the entry keeps its defaults. "%s" ends at white space, so a name cannot contain a blank.
  if (!r.missing(nc) && std::sscanf(nc.c_str(), "%256s%d", name, &mark) == 2) {
    a.name = name;
    a.aktiv = mark;
  }
  const std::string md = r.get(axisKey("MD Achse ", i), kValueChars);
  if (!r.missing(md)) a.mdText = md;
}

int readCanList(const SectionReader& r, SteuerungsDaten& rec) {
  const std::string countText = r.get("AnzahlCANBaudrate");
  const long count = r.missing(countText) ? 0 : toLong(countText);
  // The numbered keys stand in the section; more than it holds cannot be there.
  if (count > static_cast<long>(r.keyCount())) return R::kCanBaudrateMissing;
  // The numbers run from 1 without a gap: with a count of 3, a missing "CANBaudrate2" fails the
  // whole read. A count of 0 or less leaves the list empty and is no error.
  for (long i = 1; i <= count; ++i) {
    const std::string v = r.get("CANBaudrate" + std::to_string(i), kValueChars);
    if (r.missing(v)) return R::kCanBaudrateMissing;
    rec.canBaudraten.push_back(v);
  }
  const std::string current = r.get("AktuelleCANBaudrate");
  rec.aktuelleCanBaudrate = r.missing(current) ? 0 : static_cast<int>(toLong(current));
  return R::kOk;
}

std::string orEmpty(const SectionReader& r, const char* key) {
  const std::string v = r.get(key, kValueChars);
  return r.missing(v) ? std::string() : v;
}

int readController(const ProfileDocument& doc, int position, SteuerungsDaten& rec) {
  const SectionReader r{doc, sectionOf(position)};
  rec.steuerungstyp = r.get("Steuerungstyp", kValueChars);
  rec.bestellnummer = r.get("Bestellnummer", kValueChars);
  rec.swVersion = r.get("SW-VersionsNr.", kValueChars);
  rec.hauptvers = r.get("Hauptvers", kValueChars);
  if (r.missing(rec.hauptvers)) rec.hauptvers = platform::text::cut(rec.swVersion, kVersionChars);
  rec.datumskennung = r.get("Datumskennung", kValueChars);
  rec.adresse = r.get("Adresse", kValueChars);
  rec.name = r.get("Name", kNameChars);
  rec.ordnername = r.get("Name Inhaltsverzeichnis", kValueChars);
  // The folder name becomes a path inside the project folder.
  if (!platform::fs::isPlainName(rec.ordnername, kFolderNameChars)) return R::kBadFolderName;
  rec.comPort = r.get("COM", kValueChars);
  const long com = toLong(rec.comPort);
  // A port number outside 1 to kMaxComPort does not fail the read; the record takes port 1
  // instead.
  if (com < 1 || com > kMaxComPort) rec.comPort.assign(1, '1');  // assign: GCC warns falsely (-Wrestrict) at -O3 on = "1"
  if (!project::model::ParseConnectionLine(r.get("Kommunikation"), rec.verbindung)) return R::kBadConnection;
  rec.defDiagnose = r.get("DefDiagnose", kValueChars);
  rec.achsanzahl = r.get("Achsanzahl", kValueChars);
  const std::string menu = r.get("Firmwaremenu");
  // A missing entry counts as 1 here, whereas GetFirmwareMenu gives 0 when there is no current
  // controller.
  rec.firmwaremenu = r.missing(menu) ? 1 : static_cast<int>(toLong(menu));
  if (const int can = readCanList(r, rec)) return can;
  rec.ncHidden = orEmpty(r, "NCHidden");
  rec.ncHiddenAktiv = orEmpty(r, "NCHiddenAktiv");
  const std::string kind = r.get("Steuerungskennungstyp");
  rec.steuerungskennungstyp = r.missing(kind) ? 0 : static_cast<int>(toLong(kind));
  const long axes = std::max(0L, toLong(rec.achsanzahl));
  if (axes > kMaxAxes) return R::kBadAxisCount;
  // One entry more than there are axes, because entry 0 is the "x" one: "3" gives four entries,
  // and a negative count, raised to 0 above, still gives one. GetAchsanzahl relies on this when it
  // subtracts 1.
  rec.achsen.assign(static_cast<std::size_t>(axes + 1), AchsDaten{});
  for (std::size_t i = 0; i < rec.achsen.size(); ++i) readAxis(r, i, rec.achsen[i]);
  return R::kOk;
}

}  // namespace

std::string CProjKonfig::GetProjectDir() const {
  // Either kind of slash ends the folder part; a bare file name stands for the working directory.
  const auto slash = x_file.find_last_of("/\\");
  if (slash == std::string::npos) return "./";
  return project::model::withSlash(project::model::nativePath(x_file.substr(0, slash)));
}

int CProjKonfig::Read() {
  // The old records go first, so after a failure there is no current controller. The project name
  // and the count text may by then already be those of the new file.
  x_controllers.clear();
  x_current = -1;
  ProfileDocument doc;
  doc.load(x_file);
  const SectionReader project{doc, "Projekt"};
  x_projectName = project.get("Projektname", kValueChars);
  if (project.missing(x_projectName)) return R::kNoProjectName;
  x_versionNumber = project.get("VersionsNr.COM-SW PC", kValueChars);
  x_countText = project.get("Steuerungsanzahl", kValueChars);
  const long count = toLong(x_countText);
  if (count < 1 || count > kMaxControllers) return R::kBadCount;
  // The list was emptied above, so each record starts out fresh; readCanList appends to its record
  // and depends on that.
  x_controllers.resize(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    if (const int code = readController(doc, n, x_controllers[static_cast<std::size_t>(n)])) {
      x_controllers.clear();
      return code;
    }
  }
  x_current = 0;
  return R::kOk;
}

int CProjKonfig::WriteVersion() {
  const SteuerungsDaten* rec = current();
  if (rec == nullptr) return R::kNoCurrent;
  const std::string section = sectionOf(x_current);
  // Both keys in one locked change: the file never holds one without the other.
  const int err = platform::profile::update(x_file, [&](ProfileDocument& doc) {
    doc.set(section, "SW-VersionsNr.", rec->swVersion);
    doc.set(section, "Hauptvers", rec->hauptvers);
    return true;
  });
  return err == 0 ? R::kOk : R::kWriteFailed;
}

std::string CProjKonfig::GetCurrentSection() const { return sectionOf(x_current); }

bool CProjKonfig::SelectController(int n) {
  if (n < 0 || n >= GetControllerCount()) return false;
  x_current = n;
  return true;
}

// The pointer leads into x_controllers and must not be kept across a Read, which empties and
// refills the list.
const SteuerungsDaten* CProjKonfig::Controller(int n) const {
  if (n < 0 || n >= GetControllerCount()) return nullptr;
  return &x_controllers[static_cast<std::size_t>(n)];
}

const SteuerungsDaten* CProjKonfig::current() const { return Controller(x_current); }

SteuerungsDaten* CProjKonfig::current() {
  if (x_current < 0 || x_current >= GetControllerCount()) return nullptr;
  return &x_controllers[static_cast<std::size_t>(x_current)];
}

#define BRIXEL_TEXT_GETTER(Name, field) \
  std::string CProjKonfig::Name() const { return current() ? current()->field : std::string(); }
BRIXEL_TEXT_GETTER(GetSteuerungstyp, steuerungstyp)
BRIXEL_TEXT_GETTER(GetBestellnummer, bestellnummer)
BRIXEL_TEXT_GETTER(GetSWVersion, swVersion)
BRIXEL_TEXT_GETTER(GetHauptversion, hauptvers)
BRIXEL_TEXT_GETTER(GetAdresse, adresse)
BRIXEL_TEXT_GETTER(GetName, name)
BRIXEL_TEXT_GETTER(GetOrdnername, ordnername)
BRIXEL_TEXT_GETTER(GetComPort, comPort)
#undef BRIXEL_TEXT_GETTER

void CProjKonfig::SetSWVersion(const std::string& version) {
  if (auto* rec = current()) rec->swVersion = version;
}

void CProjKonfig::SetHauptversion(const std::string& version) {
  if (auto* rec = current()) rec->hauptvers = version;
}

int CProjKonfig::GetAchsanzahl() const {
  return current() ? static_cast<int>(current()->achsen.size()) - 1 : 0;
}

int CProjKonfig::GetFirmwareMenu() const { return current() ? current()->firmwaremenu : 0; }

int CProjKonfig::GetAchse(int i, std::string& name) const {
  // Without a current controller GetAchsanzahl gives 0 and i = 0 would pass the range check, so
  // current() is tested as well. On -2 name is left alone, on -1 it comes back empty.
  if (i < 0 || i > GetAchsanzahl() || !current()) return -2;
  const AchsDaten& a = current()->achsen[static_cast<std::size_t>(i)];
  name = a.name;
  if (name.empty()) return -1;
  return a.aktiv == 1 ? 1 : 0;
}

int CProjKonfig::GetAchsText(int i, std::string& text) const {
  if (i < 0 || i > GetAchsanzahl() || !current()) return -1;
  text = current()->achsen[static_cast<std::size_t>(i)].mdText;
  return 0;
}

}  // namespace brixel
