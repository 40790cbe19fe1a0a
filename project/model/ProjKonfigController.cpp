// Adding, changing and removing the controllers of CProjKonfig. Each keeps
// the list, the count text, the controller folders and the project file in
// step: a step that fails undoes what the operation changed before it.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/DateiHilfe.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"
#include "project/model/ShellUtil.h"
#include "project/model/SteuerungsDefinition.h"

namespace project::model {
namespace {

namespace R = ControllerResult;
using platform::text::toLong;

// The catalogue's stems carry the language prefix in front.
std::string withoutLanguage(const std::string& stem) {
  return stem.size() > kLanguageCodeChars ? stem.substr(kLanguageCodeChars) : std::string();
}

void fillAxisTable(CSteuerungsDefinition& catalogue, int t, SteuerungsDaten& r) {
  int ncCount = 0, mdCount = 0;
  std::string s, x, m, y;
  catalogue.GetNcProgramme(t, ncCount, s, x);
  catalogue.GetMdProgramme(t, mdCount, m, y);
  ncCount = std::clamp(ncCount, 0, kMaxAxisCount);
  s = withoutLanguage(s);
  x = withoutLanguage(x);
  m = withoutLanguage(m);
  y = withoutLanguage(y);
  r.achsanzahl = std::to_string(ncCount);
  r.achsen.assign(static_cast<std::size_t>(ncCount) + 1, AchsDaten{});
  r.achsen[0].name = x.empty() ? "" : "x" + x;
  r.achsen[0].mdText = y.empty() ? "" : "x" + y;
  for (int i = 1; i <= ncCount; ++i) {
    AchsDaten& a = r.achsen[static_cast<std::size_t>(i)];
    if (!s.empty()) a.name = std::to_string(i) + s;
    if (!m.empty() && i <= mdCount) a.mdText = std::to_string(i) + m;
  }
}

// NCHiddenAktiv of digits and blanks: the entries it names start active.
void applyHiddenActive(SteuerungsDaten& r) {
  if (r.ncHiddenAktiv.empty() || CProjKonfig::CheckNumberList(r.ncHiddenAktiv) != 0) return;
  const long axes = toLong(r.achsanzahl);
  std::size_t pos = 0;
  long k = 0;
  while (platform::text::scanNextLong(r.ncHiddenAktiv, pos, k)) {
    if (k >= 0 && k <= axes && static_cast<std::size_t>(k) < r.achsen.size())
      r.achsen[static_cast<std::size_t>(k)].aktiv = 1;
  }
}

std::string versionFolder(const std::string& programDir, const SteuerungsDaten& r, const char* prefix) {
  return programDir + platform::fs::diskName(r.steuerungstyp) + "/" + prefix +
         platform::fs::diskName(r.hauptvers) + "/";
}

// Where a controller folder of that name goes (or is) in the project folder.
std::string newFolder(const std::string& projectDir, const std::string& folderText) {
  return projectDir + platform::fs::diskName(folderText) + "/";
}

// The folder that the settings dialog created for a set-up that then failed.
void discardEmptyFolder(const std::string& folder) {
  // Only an empty folder goes: removeFolder leaves one that holds anything.
  const auto found = platform::fs::findExisting(withoutSlash(folder));
  if (found && platform::fs::isDirectory(*found)) platform::fs::removeFolder(*found);
}

// 16153 with the version folder and the controller folder, in this order.
Message notFilled(const std::string& versionFolder, const std::string& controllerFolder) {
  return Message().text(txt::kFolderNotFilled, {pathText(versionFolder), pathText(controllerFolder)});
}

void showNotWritten(const std::string& file) {
  showMessage(Message().text(txt::kProjectFileNotWritten).literal(file));
}

// What marks a controller folder whose removal has begun: a file beside
// it in the project folder, named after it.
constexpr std::string_view kRemovalSuffix = ".removal";

std::string removalMarker(const std::string& projectDir, const std::string& folderName) {
  return projectDir + "." + folderName + std::string(kRemovalSuffix);
}

// The folder name a marker file names; empty for any other file.
std::string removedFolderOf(const std::string& entry) {
  if (entry.size() <= kRemovalSuffix.size() + 1 || entry.front() != '.' || !entry.ends_with(kRemovalSuffix))
    return {};
  const std::string name = entry.substr(1, entry.size() - 1 - kRemovalSuffix.size());
  return platform::fs::isPlainName(name) ? name : std::string();
}

// The entry that keeps a folder, as a file error after the message.
void appendKept(Message& m, const std::string& kept) {
  m.literal("\n\n");
  for (const MessagePart& part : FileErrorMessage(kept, platform::fs::kAccessDenied).parts)
    m.parts.push_back(part);
}

// The first entry of the tree at which a removal entry by entry would stop:
// a read-only file, a folder its owner may not write, a hidden folder (that
// removal leaves it). Empty when it takes the tree whole; links go as links.
std::string firstKeptEntry(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if ((st.st_mode & S_IWUSR) == 0) return folder;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string path = entry.path().string();
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      if (entry.path().filename().string().front() == '.') return path;
      if (std::string kept = firstKeptEntry(path); !kept.empty()) return kept;
    } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
      return path;
    }
  }
  return {};
}

}  // namespace

bool IsValidFolderName(const std::string& name) { return platform::fs::isPlainName(name, kFolderNameChars); }

int ReadVersionTxt(const std::string& path, std::string& version, std::string& mainVersion) {
  const std::string file = resolvedPath(path);
  const auto read = [&file](const char* key, std::string& out) {
    const std::string v = platform::profile::getString(file, "Version", key, kProfileLeer, kTextChars + 1);
    if (!v.empty() && v != kProfileLeer) out = v;
  };
  read("Vers", version);
  read("HauptVers", mainVersion);
  return 0;
}

void CProjKonfig::SetControllerServices(CSteuerungsDefinition* catalogue, ControllerDialogs* dialogs,
                                        RParamWindowBuilder* rparam) {
  x_catalogue = catalogue;
  x_dialogs = dialogs;
  x_rparam = rparam;
}

int CProjKonfig::CheckNumberList(const std::string& text) {
  return text.find_first_not_of("0123456789 ") == std::string::npos ? 0 : 1;
}

int CProjKonfig::ReadVersionTxt(const std::string& path, std::string& version,
                                std::string& mainVersion) const {
  return project::model::ReadVersionTxt(path, version, mainVersion);
}

int CProjKonfig::chooseType(const NeuProjektVorgabe& v, int& t, std::string& typeName) {
  if (v.flag == 1) {
    t = x_catalogue->FindTyp(v.typName);
    if (t < 0) return R::kRefused;
    typeName = v.typName;
    return 0;
  }
  if (!x_dialogs || !x_dialogs->ChooseControllerType(t)) return R::kCancelled;
  return x_catalogue->GetTypName(t, typeName) == 0 ? 0 : R::kCancelled;
}

void CProjKonfig::fillFromCatalogue(int t, const std::string& typeName, SteuerungsDaten& r) {
  CSteuerungsDefinition& cat = *x_catalogue;
  r.steuerungstyp = typeName;
  cat.GetBestellnummer(t, 0, r.bestellnummer);
  cat.GetFirmwareVersion(t, 0, r.hauptvers);
  // Filled, not assigned from "1": GCC 12 at -O3 warns falsely (-Wrestrict) there.
  r.adresse.assign(1, '1');
  r.ordnername = textById(txt::kPlaceholderFolder);
  r.comPort.assign(1, '1');
  cat.GetDefaultVerbindung(t, r.verbindung);
  cat.GetDefDiagnose(t, r.defDiagnose);
  fillAxisTable(cat, t, r);
  int canCount = 0;
  cat.GetCANBaudrateAnzahl(t, canCount);
  for (int i = 0; i < canCount; ++i) {
    std::string rate;
    if (cat.GetCANBaudrate(t, i, rate) == 0) r.canBaudraten.push_back(rate);
  }
  if (cat.GetAktuelleCANBaudrate(t, r.aktuelleCanBaudrate) != 0) r.aktuelleCanBaudrate = 0;
  cat.GetNCHidden(t, r.ncHidden);
  cat.GetNCHiddenAktiv(t, r.ncHiddenAktiv);
}

int CProjKonfig::AskControllerSettings(SteuerungsDaten& r, int t, const NeuProjektVorgabe& v) {
  const std::string programDir = m_env.GetProgramDir();
  if (v.flag == 1) {
    r.hauptvers = platform::text::cut(v.hauptvers, kTextChars);
    r.ordnername = platform::text::cut(v.ordnername, kTextChars);
    project::model::ReadVersionTxt(versionFolder(programDir, r, "Ver") + "version.txt", r.swVersion,
                                   r.hauptvers);
    r.name.clear();
    return 0;
  }
  if (!x_dialogs || !x_catalogue) return R::kCancelled;
  SteuerungDlgResult chosen;
  if (!x_dialogs->RunControllerSettings(SteuerungDlgMode::Add, t, r.steuerungstyp, r, chosen))
    return R::kCancelled;
  int result = x_catalogue->GetBestellnummer(t, chosen.bestellPosition, r.bestellnummer);
  const int kind = x_dialogs->ConversionKind();
  if (kind == 1 || kind == 2)
    r.hauptvers = kConversionFirmware;
  else
    result = x_catalogue->GetFirmwareVersion(t, chosen.firmwarePosition, r.hauptvers);
  std::string mainVersion;
  project::model::ReadVersionTxt(versionFolder(programDir, r, "Ver") + "version.txt", r.swVersion,
                                 mainVersion);
  r.comPort = std::to_string(chosen.comPort);
  r.ordnername = chosen.ordnername;
  r.name.clear();
  r.adresse = std::to_string(chosen.adresse);
  if (chosen.canPosition > 0) r.aktuelleCanBaudrate = chosen.canPosition;
  return result;
}

int CProjKonfig::makeDateIdentifier(const NeuProjektVorgabe& v, SteuerungsDaten& r) {
  if (v.flag == 1) {
    r.datumskennung = platform::text::cut(v.datumskennung, kTextChars);
    return 0;
  }
  if (r.steuerungskennungstyp == 1) {
    const std::string file = resolvedPath(versionFolder(m_env.GetProgramDir(), r, "ver") + "version.txt");
    if (!platform::fs::exists(file) || platform::fs::isDirectory(file)) return R::kNoVersionFile;
    const std::string id =
        platform::profile::getString(file, "Version", "Steuerungskennung", kLeer, kTextChars + 1);
    if (id == kLeer) return R::kNoControllerId;
    r.datumskennung = id;
    return 0;
  }
  int date = 0, time = 0;
  const int code = GetDateTimeStamp(date, time);
  if (code != 0) {
    showMessage(Message().text(txt::kNoDateTime));
    return code;
  }
  r.datumskennung = std::to_string(date) + std::to_string(time);
  return 0;
}

void CProjKonfig::insertRecord(int position, std::unique_ptr<SteuerungsDaten> record) {
  m_current = record.get();
  m_list.insert(m_list.begin() + position, std::move(record));
}

int CProjKonfig::SetupController(int n, const NeuProjektVorgabe& v) {
  int count = static_cast<int>(toLong(m_countText));
  if (n == -2) {
    if (!m_list.empty()) return R::kRefused;
    count = 0;
  } else if (n < -2 || count >= kMaxControllers || n >= count || count != GetControllerCount()) {
    return R::kRefused;
  }
  if (!x_catalogue) return R::kRefused;
  int t = -1;
  std::string typeName;
  const int chosen = chooseType(v, t, typeName);
  if (chosen != 0) return chosen;
  auto temp = std::make_unique<SteuerungsDaten>();
  InitSteuerungsDaten(*temp);
  fillFromCatalogue(t, typeName, *temp);
  applyHiddenActive(*temp);
  const int asked = AskControllerSettings(*temp, t, v);
  const std::string target = newFolder(m_env.GetProjectDir(), temp->ordnername);
  if (asked != 0) {
    if (asked != R::kCancelled && v.flag == 0) discardEmptyFolder(target);
    return asked;
  }
  // Folder name and firmware version become paths: plain names only.
  if (!IsValidFolderName(temp->ordnername) || !platform::fs::isPlainName("ver" + temp->hauptvers)) {
    showMessage(Message().text(txt::kBadFolderName, {temp->ordnername}));
    return R::kBadName;
  }
  if (x_catalogue->GetFirmwaremenu(t, temp->firmwaremenu) != 0) temp->firmwaremenu = 0;
  if (x_catalogue->GetSteuerungskennungstyp(t, temp->steuerungskennungstyp) != 0)
    temp->steuerungskennungstyp = 0;
  const std::string source = versionFolder(m_env.GetProgramDir(), *temp, "ver");
  const int dated = makeDateIdentifier(v, *temp);
  if (dated != 0) {
    if (v.flag == 0) discardEmptyFolder(target);
    // A version folder without its description cannot start a controller.
    if (dated == R::kNoVersionFile || dated == R::kNoControllerId) showMessage(notFilled(source, target));
    return dated;
  }
  const int position = n < 0 ? 0 : n + 1;
  insertRecord(position, std::move(temp));
  m_countText = std::to_string(count + 1);
  return fillControllerFolder(position, count);
}

// Steps after the record is in the list: folder, conversion, project file.
int CProjKonfig::fillControllerFolder(int position, int count) {
  const std::string target = newFolder(m_env.GetProjectDir(), m_current->ordnername);
  const std::string source = versionFolder(m_env.GetProgramDir(), *m_current, "ver");
  // One box says what failed: the file error and the conversion's code go into it.
  const FileErrorCapture fileError;
  Message failed = notFilled(source, target);
  int result = CDateiHilfe().CopyFolder(m_current->ordnername, source, target);
  if (result == 0) {
    const int converted = ConvertOldFirmware();
    if (converted != 0) {
      failed.literal("\n\n" +
                     platform::text::format("Error %d by converting old firmware to TARVOS 5_07", converted));
      result = R::kConversionFailed;
    }
  }
  if (result != 0) {
    undoSetup(position, count, target);
    fileError.AppendTo(failed);
    showMessage(failed);
    return result;
  }
  const int written = WriteProjectFile();
  if (written != 0) {
    // Undone like a failed folder fill, so that tree, list and file agree.
    undoSetup(position, count, target);
    if (written != ProjKonfigResult::kControllersChanged) showNotWritten(m_env.GetProjectFile());
    return R::kNotWritten;
  }
  return R::kOk;
}

void CProjKonfig::undoSetup(int position, int count, const std::string& target) {
  CDateiHilfe files;
  if (files.FolderExists(target)) {
    files.DeleteFiles(target + "*.*");
    files.RemoveFolder(target);
  }
  m_countText = std::to_string(count);
  m_list.erase(m_list.begin() + position);
  m_current = nullptr;
  if (!m_list.empty()) SelectController(std::min(m_index, GetControllerCount() - 1));
}

int CProjKonfig::renameControllerFolder(const std::string& from, const std::string& to) {
  const std::string dir = m_env.GetProjectDir();
  const std::string source = withoutSlash(controllerFolder(dir, from));
  if (!platform::fs::isDirectory(source)) return -1;
  const std::string target = withoutSlash(newFolder(dir, to));
  // Another entry of that name (in any letter case) is never replaced.
  const auto existing = platform::fs::findExisting(target);
  if (existing && *existing != source) return -1;
  return platform::fs::renamePath(source, target) == 0 ? 0 : -1;
}

void CProjKonfig::noteRename(const std::string& from, const std::string& to) {
  const std::string old = platform::text::toLowerAscii(from);
  const auto earlier = x_renamedFrom.find(old);
  const std::string inFile = earlier == x_renamedFrom.end() ? old : earlier->second;
  if (earlier != x_renamedFrom.end()) x_renamedFrom.erase(earlier);
  x_renamedFrom[platform::text::toLowerAscii(to)] = inFile;
}

int CProjKonfig::EditController() {
  if (!m_current || !x_dialogs) return R::kCancelled;
  SteuerungsDaten temp = *m_current;
  for (AchsDaten& a : temp.achsen) a.aktiv = a.aktiv == 1 ? 1 : 0;
  SteuerungDlgResult chosen;
  if (!x_dialogs->RunControllerSettings(SteuerungDlgMode::Edit, -1, temp.steuerungstyp, temp, chosen))
    return R::kCancelled;
  if (chosen.changed == 0) return R::kCancelled;
  if (!IsValidFolderName(chosen.ordnername)) {
    showMessage(Message().text(txt::kBadFolderName, {chosen.ordnername}));
    return R::kRenameFailed;
  }
  const SteuerungsDaten before = *m_current;
  const bool rename = chosen.ordnername != m_current->ordnername;
  if (rename && renameControllerFolder(m_current->ordnername, chosen.ordnername) != 0) {
    showMessage(Message().text(txt::kFolderNotRenamed, {chosen.ordnername}));
    return R::kRenameFailed;
  }
  if (rename) {
    m_current->name.clear();
    noteRename(before.ordnername, chosen.ordnername);
  }
  m_current->ordnername = chosen.ordnername;
  m_current->adresse = std::to_string(chosen.adresse);
  m_current->comPort = std::to_string(chosen.comPort);
  if (chosen.canPosition > 0) m_current->aktuelleCanBaudrate = chosen.canPosition;
  const std::size_t axes = std::min(temp.achsen.size(), m_current->achsen.size());
  for (std::size_t i = 0; i < axes; ++i) m_current->achsen[i].aktiv = temp.achsen[i].aktiv;
  const int written = WriteProjectFile();
  if (written != 0) {
    // The file keeps the old settings, and so do the record and the folder.
    if (rename) {
      renameControllerFolder(chosen.ordnername, before.ordnername);
      x_renamedFrom.erase(platform::text::toLowerAscii(chosen.ordnername));
    }
    *m_current = before;
    if (written != ProjKonfigResult::kControllersChanged) showNotWritten(m_env.GetProjectFile());
    return R::kEditNotWritten;
  }
  return R::kOk;
}

int CProjKonfig::RemoveController(int n) {
  const int count = static_cast<int>(toLong(m_countText));
  if (count <= 1) return R::kLastController;
  // Checked before anything changes.
  if (n < 0 || n >= count || n >= GetControllerCount() || count > kMaxControllers) return R::kBadIndex;
  const std::string folderName = m_list[static_cast<std::size_t>(n)]->ordnername;
  const std::string dir = m_env.GetProjectDir();
  const auto folder = IsValidFolderName(folderName)
                          ? platform::fs::findExisting(withoutSlash(controllerFolder(dir, folderName)))
                          : std::nullopt;
  // Nothing is deleted unless all of it can be.
  if (folder && !platform::fs::isSymbolicLink(*folder)) {
    const std::string kept = firstKeptEntry(*folder);
    if (!kept.empty()) {
      Message m = Message().text(txt::kFolderKept, {pathText(*folder)});
      appendKept(m, kept);
      showMessage(m);
      return R::kFolderKept;
    }
  }
  // Until the folder is gone the marker says that it goes: a removal cut
  // short after the project file no longer names the controller is finished
  // when the project is next opened.
  const std::string marker = folder ? removalMarker(dir, lastComponent(*folder)) : std::string();
  if (folder) platform::fs::writeMarker(marker, folderName);
  auto saved = std::make_unique<SteuerungsDaten>(*m_list[static_cast<std::size_t>(n)]);
  const GleichlaufDaten group = *m_gleichlauf;
  const int index = m_index;
  if (RemoveControllerRecord(n) != 0) {
    // The old file is whole: so are the list and the group.
    if (folder) platform::fs::removeFile(marker);
    insertRecord(n, std::move(saved));
    *m_gleichlauf = group;
    m_countText = std::to_string(count);
    SelectController(index);
    return R::kRemoveNotWritten;
  }
  if (!IsValidFolderName(folderName)) return R::kFolderNotRemoved;
  if (!folder) return R::kOk;
  const int removed = removeControllerFolder(*folder);
  if (removed == R::kOk) platform::fs::removeFile(marker);
  return removed;
}

int CProjKonfig::removeControllerFolder(const std::string& folder) const {
  CDateiHilfe files;
  // A folder that is a link goes as a link: what it points to is not the project's.
  if (platform::fs::isSymbolicLink(folder)) {
    const int err = platform::fs::removeFile(folder);
    if (err != 0) files.ShowFileError(folder, err);
    return err == 0 ? R::kOk : R::kFolderNotRemoved;
  }
  if (!platform::fs::isDirectory(folder)) return R::kOk;
  // The folder goes out of sight at once; freeing its files' space need not
  // hold up the user. One that holds what needs telling goes entry by entry.
  if (platform::fs::removeTreeInBackground(folder) == 0) return R::kOk;
  // The user was told that all the controller's data go: sub-folders too.
  files.DeleteTree(folder + "/*.*");
  return files.RemoveFolder(folder) == 0 ? R::kOk : R::kFolderNotRemoved;
}

void CProjKonfig::FinishInterruptedRemovals() {
  const std::string dir = m_env.GetProjectDir();
  for (const std::string& entry : platform::fs::list(withoutSlash(dir), "*", true, false)) {
    const std::string name = removedFolderOf(entry);
    if (name.empty()) continue;
    const std::string marker = dir + entry;
    const bool inProject = std::any_of(m_list.begin(), m_list.end(), [&](const auto& rec) {
      return platform::text::toLowerAscii(platform::fs::existingDiskName(dir, rec->ordnername)) ==
             platform::text::toLowerAscii(name);
    });
    // The project file still names it: the removal never got that far.
    if (inProject) {
      platform::fs::removeFile(marker);
      continue;
    }
    if (const auto folder = platform::fs::findExisting(dir + name)) {
      const std::string kept = firstKeptEntry(*folder);
      const FileErrorCapture fileError;
      if (!kept.empty() || removeControllerFolder(*folder) != R::kOk) {
        // Left as it is, and named each time the project is opened.
        Message m = Message().text(txt::kRemovedFolderLeft, {pathText(*folder)});
        if (kept.empty())
          fileError.AppendTo(m);
        else
          appendKept(m, kept);
        showMessage(m);
        continue;
      }
    }
    platform::fs::removeFile(marker);
  }
}

int CProjKonfig::ConvertOldFirmware() {
  if (!m_current) return FirmwareConversionResult::kNoDataLevel;
  const std::string folder = controllerFolder(m_env.GetProjectDir(), m_current->ordnername);
  const std::string store =
      m_env.GetProgramDir() + "Convert/" + platform::fs::diskName(m_current->steuerungstyp) + "/";
  return ConvertFirmwareFolder(folder, store, x_rparam, *this);
}

}  // namespace project::model
