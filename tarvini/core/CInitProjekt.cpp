/*
 * Parses the project file into controller records and answers questions about the selected one.
 * SetProjectFile has to accept a path before Read can load it; Open does both and then selects a
 * controller. The queries about a controller go through x_current, which is -1 until the records
 * are loaded, and fall back to neutral results without a record. A code from Read does not mean
 * that nothing was loaded: after an error inside a controller section the records stay and the
 * first one is current.
 */
#include "tarvini/core/CInitProjekt.h"

#include <algorithm>
#include <new>

#include "platform/fs/Fs.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/Text.h"
#include "project/model/BlockedCommands.h"
#include "project/model/ConnectionLine.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ProjectSections.h"
#include "project/model/SectionReader.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {
namespace {

namespace R = ReadResult;
using platform::profile::ProfileDocument;
using platform::text::toLong;
using project::model::SectionReader;

constexpr std::string_view kExtension = "._pr";

// The synchronous-run section is read by the shell's reader, with its codes.
static_assert(R::kGroupTooLarge == project::model::ProjKonfigResult::kGroupTooLarge);
static_assert(R::kNoParticipant == project::model::ProjKonfigResult::kParticipantMissing);
static_assert(R::kBadAddressList == project::model::ProjKonfigResult::kAddressListShort);

// One [Steuerung<n>] section; the code it met (0 none). Axis entries are
// read only while no code has been set, here or before.
int readController(const ProfileDocument& doc, int n, InitSteuerungsDaten& rec, bool failedBefore) {
  // Sections count from 1 and records from 0: Read passes n + 1, so record 0 comes from
  // [Steuerung1].
  const SectionReader r{doc, "Steuerung" + std::to_string(n)};
  int code = R::kOk;
  rec.steuerungstyp = r.get("Steuerungstyp", kTextChars);
  rec.bestellnummer = r.get("Bestellnummer", kTextChars);
  rec.swVersion = r.get("SW-VersionsNr.", kTextChars);
  rec.hauptvers = r.get("Hauptvers", kTextChars);
  if (r.missing(rec.hauptvers)) rec.hauptvers.clear();
  rec.datumskennung = r.get("Datumskennung", kShortTextChars);
  rec.adresse = r.get("Adresse", kTextChars);
  rec.name = r.get("Name", kShortTextChars);
  rec.ordnername = r.get("Name Inhaltsverzeichnis", kTextChars);
  // The folder name becomes a path inside the project folder.
  if (!platform::fs::isPlainName(rec.ordnername, kTextChars)) code = R::kBadFolderName;
  rec.comPort = r.get("COM", kTextChars);
  const long com = toLong(rec.comPort);
  // A port outside the range sets no code; it is replaced by "1".
  if (com < kMinComPort || com > kMaxComPort) rec.comPort.assign(1, '1');
  project::model::ConnectionRules rules;
  rules.stopBitsChars = kStopBitsChars;
  if (!project::model::ParseConnectionLine(r.get("Kommunikation", kTextChars), rec.verbindung, rules))
    code = R::kBadConnection;
  rec.defDiagnose = r.get("DefDiagnose", kTextChars);
  rec.achsanzahl = r.get("Achsanzahl", kTextChars);
  const long axes = std::max(0L, toLong(rec.achsanzahl));
  // Leaves before achsen is sized and replaces any code set above. The record then has no entries,
  // so GetAchsanzahl gives -1 for it, and HasNcProgram and GetMdFile refuse every axis number.
  if (axes > kMaxAxes) return R::kBadAxisCount;
  // One entry more than the axis count: "3" gives entries 0 to 3, and a negative count still gives
  // entry 0.
  rec.achsen.assign(static_cast<std::size_t>(axes + 1), InitAchsDaten{});
  if (failedBefore || code != R::kOk) return code;
  for (std::size_t i = 0; i < rec.achsen.size(); ++i) project::model::ReadAxisEntry(r, i, rec.achsen[i]);
  return code;
}

}  // namespace

CInitProjekt::CInitProjekt() { ClearGleichlauf(x_gleichlauf); }

// All checks come before the first assignment, so a refused path leaves the earlier one in force.
// A bare file name without a folder is refused, and the length test keeps the substr position from
// wrapping below zero. "/a/Demo._PR" passes, with "/a/" as folder and "Demo._PR" as file name.
bool CInitProjekt::SetProjectFile(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  if (slash == std::string::npos || path.size() <= kExtension.size()) return false;
  if (!platform::text::equalsNoCase(std::string_view(path).substr(path.size() - kExtension.size()),
                                    kExtension))
    return false;
  x_file = path;
  x_dir = project::model::withSlash(project::model::nativePath(path.substr(0, slash)));
  x_fileName = path.substr(slash + 1);
  return true;
}

int CInitProjekt::Read() {
  // Emptied first, so that each early return below leaves no records and no current controller.
  x_controllers.clear();
  x_current = -1;
  ClearGleichlauf(x_gleichlauf);
  if (x_file.empty()) return R::kBadProjectFile;
  ProfileDocument doc;
  doc.load(project::model::nativePath(x_file));
  const SectionReader project{doc, "Projekt"};
  x_projectName = project.get("Projektname", kProjectNameChars);
  if (project.missing(x_projectName)) return R::kNoProjectName;
  x_versionNumber = project.get("VersionsNr.COM-SW PC", kTextChars);
  x_countText = project.get("Steuerungsanzahl", kTextChars);
  const long count = toLong(x_countText);
  // Tested before the resize, so a number from the file cannot ask for more than kMaxControllers
  // records.
  if (count < 1 || count > kMaxControllers) return R::kBadCount;
  int code = R::kOk;
  try {
    x_controllers.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return R::kNoMemory;
  }
  for (int n = 0; n < count; ++n) {
    // The loop goes on after a failure so that later records still get their basic fields. The
    // last code wins: kBadConnection from the first controller and kBadFolderName from the second
    // give kBadFolderName.
    const int c = readController(doc, n + 1, x_controllers[static_cast<std::size_t>(n)], code != R::kOk);
    if (c != R::kOk) code = c;
  }
  x_current = 0;
  const int group = project::model::ReadGleichlaufSection(doc, x_gleichlauf);
  // The group's code goes before a controller's and is returned untranslated, which is why the
  // static_asserts above tie the two sets of codes together.
  return group != R::kOk ? group : code;
}

// Any code from Read returns before the selection. A number out of range also leaves controller 0
// current: with two controllers, 0 and 1 are accepted and 2 gives kNoSuchController.
int CInitProjekt::Open(const std::string& path, int n) {
  if (!SetProjectFile(path)) return R::kBadProjectFile;
  if (const int code = Read()) return code;
  return SelectController(n) == SelectResult::kOk ? R::kOk : R::kNoSuchController;
}

// The pointer leads into x_controllers, so the next Read makes it invalid.
const InitSteuerungsDaten* CInitProjekt::Controller(int n) const {
  if (n < 0 || n >= GetControllerCount()) return nullptr;
  return &x_controllers[static_cast<std::size_t>(n)];
}

InitSteuerungsDaten* CInitProjekt::current() {
  if (x_current < 0 || x_current >= GetControllerCount()) return nullptr;
  return &x_controllers[static_cast<std::size_t>(x_current)];
}

int CInitProjekt::SelectController(int n) {
  if (n < 0 || n >= GetControllerCount()) return SelectResult::kOutOfRange;
  x_current = n;
  return SelectResult::kOk;
}

void CInitProjekt::SetAdresse(int address) {
  if (auto* rec = current()) rec->adresse = std::to_string(address);
}

void CInitProjekt::SetComPort(int port) {
  if (auto* rec = current()) rec->comPort = std::to_string(port);
}

int CInitProjekt::GetAchsanzahl() const {
  return Current() ? static_cast<int>(Current()->achsen.size()) - 1 : 0;
}

int CInitProjekt::HasNcProgram(int axis) const {
  if (!Current() || axis < 0 || axis > GetAchsanzahl()) return AxisResult::kOutOfRange;
  const InitAchsDaten& a = Current()->achsen[static_cast<std::size_t>(axis)];
  if (a.name.empty()) return AxisResult::kNoProgram;
  // Only a flag of exactly 1 means send; any other value counts as not sent.
  return a.aktiv == 1 ? AxisResult::kSend : AxisResult::kNotSent;
}

int CInitProjekt::GetMdFile(int axis, std::string& name) const {
  if (!Current() || axis < 0 || axis > GetAchsanzahl()) return AxisResult::kNoProgram;
  name = Current()->achsen[static_cast<std::size_t>(axis)].mdText;
  return 0;
}

std::string CInitProjekt::GetControllerDir() const {
  if (!Current()) return x_dir;
  return project::model::controllerFolder(x_dir, Current()->ordnername);
}

// Returns a reference, so the case without a controller needs an empty string that outlives the
// call. Kind 1 takes the serial stem, any other kind the bus stem.
const std::string& CInitProjekt::libraryStem() const {
  static const std::string kNone;
  if (!Current()) return kNone;
  const auto& v = Current()->verbindung;
  return v.kind == 1 ? v.serialStem : v.busStem;
}

std::string CInitProjekt::GetInterfaceTextPath(const std::string& prefix) const {
  const std::string& stem = libraryStem();
  // The prefix comes from the caller, so the joined name is tested as well as the stem; "e_" and
  // "abc" give "e_abc.txt" in the controller's folder.
  if (!platform::fs::isPlainName(stem) || !platform::fs::isPlainName(prefix + stem)) return {};
  return GetControllerDir() + prefix + stem + ".txt";
}

std::string CInitProjekt::GetLibraryPath(const std::string& programDir) const {
  const std::string& stem = libraryStem();
  if (!platform::fs::isPlainName(stem)) return {};
  return project::model::withSlash(programDir) + stem + ".dll";
}

std::vector<std::uint32_t> CInitProjekt::ReadMenuItems() const {
  if (!Current()) return {};
  return project::model::ReadBlockedMenuCommands(GetControllerDir() + "version.txt");
}

bool CInitProjekt::ReadProjectWindowPlacement(project::model::WindowPlacement& placement, int& value) const {
  return project::model::ReadWindowPlacement(1, "PJ", placement, value, x_dir + "pj.ini") == 1;
}

}  // namespace tarvini
