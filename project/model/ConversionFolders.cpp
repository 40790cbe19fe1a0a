#include "project/model/ConversionFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "project/model/PathText.h"

namespace project::model::conversion {

namespace fs = platform::fs;

namespace {

constexpr const char* kJournalSection = "Conversion";
constexpr const char* kAbsent = "leer";
constexpr const char* kStageNames[] = {"working", "swapping", "done"};

std::string in(const std::string& projectFolder, const std::string& name) {
  return withSlash(projectFolder) + name;
}

std::string markerOf(const std::string& folder) { return withSlash(folder) + kWorkMarker; }

// The controller folder as it is named on disk: name is the project file's
// text (Windows-1252), the folder's name its UTF-8 form in the letter case
// found (projects come from Windows).
std::string controllerIn(const std::string& projectFolder, const std::string& name) {
  return withoutSlash(controllerFolder(projectFolder, name));
}

// Only the entry itself counts: a link is never looked through.
bool isEntry(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Folders without write access are opened first, so that their files can go.
void makeFoldersWritable(const std::string& folder) {
  std::error_code ec;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ec);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
}

// A folder's contents (links as links), its marker last, then the folder.
int removeContents(const std::string& folder) {
  makeFoldersWritable(folder);
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  for (const std::string& name : names) {
    if (name == kWorkMarker) continue;
    const std::string path = fs::join(folder, name);
    const int err = isLink(path) || isRegularFile(path) ? fs::removeFileForced(path) : fs::removeTree(path);
    if (err != fs::kOk) return err;
  }
  if (isEntry(markerOf(folder))) {
    if (const int err = fs::removeFileForced(markerOf(folder))) return err;
  }
  return fs::removeFolder(folder);
}

// One entry of a sub-folder tree: a folder with its mode and contents, a
// link as a link, a file as copyFile copies it.
int copyEntry(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return fs::winErrorFromErrno(errno);
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    std::filesystem::copy_symlink(from, to, ec);
    return ec ? fs::winErrorFromErrno(ec.value()) : fs::kOk;
  }
  if (!S_ISDIR(st.st_mode)) return fs::copyFile(from, to, false);
  if (const int err = fs::makeFolder(to)) return err;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if (const int err = copyEntry(entry.path().string(), fs::join(to, name))) return err;
  }
  if (ec) return fs::winErrorFromErrno(ec.value());
  // The mode last, so that a folder without write access is filled first.
  return ::chmod(to.c_str(), st.st_mode & 07777) == 0 ? fs::kOk : fs::winErrorFromErrno(errno);
}

// The old controller folder when the converted one holds the controller's
// name: beside it under the aside name, or under the new work name after a
// swap in one step.
std::string oldFolderBeside(const std::string& projectFolder) {
  const std::string aside = in(projectFolder, kAsideFolder);
  if (isEntry(aside)) return aside;
  const std::string work = in(projectFolder, kNewWorkFolder);
  if (isEntry(work) && !HasMarker(work)) return work;
  return {};
}

// The old folder, unmarked, goes like a marked one: renamed aside, removed;
// a link goes as a link.
void removeOldFolder(const std::string& folder) {
  if (folder.empty()) return;
  if (isLink(folder)) {
    fs::removeFileForced(folder);
    return;
  }
  const std::string aside = fs::tempNameFor(withoutSlash(folder));
  if (fs::renamePath(folder, aside) != fs::kOk) return;
  removeContents(aside);
}

// The converted folder's marker goes also where the folder has no write
// access: it took the old folder's mode in the swap.
void removeMarkerFrom(const std::string& folder) {
  const std::string marker = markerOf(folder);
  struct stat st {};
  if (!isEntry(marker) || ::stat(folder.c_str(), &st) != 0) return;
  const mode_t mode = st.st_mode & 07777;
  const bool opened = (mode & S_IWUSR) == 0 && ::chmod(folder.c_str(), mode | S_IWUSR) == 0;
  fs::removeFileForced(marker);
  if (opened) ::chmod(folder.c_str(), mode);
}

// The project file holds the versions the run writes: the run completed.
bool versionsWritten(const std::string& projectFolder, const Journal& j) {
  if (j.projectFile.empty() || j.section.empty() || !fs::isPlainName(j.projectFile)) return false;
  const std::string file = in(projectFolder, j.projectFile);
  return platform::profile::getString(file, j.section, "SW-VersionsNr.", kAbsent) == j.vers &&
         platform::profile::getString(file, j.section, "Hauptvers", kAbsent) == j.hauptvers;
}

}  // namespace

std::optional<Journal> ReadJournal(const std::string& backupFolder) {
  const std::string file = markerOf(backupFolder);
  if (!isRegularFile(file)) return std::nullopt;
  const auto value = [&](const char* key) {
    return platform::profile::getString(file, kJournalSection, key, kAbsent);
  };
  const std::string stage = value("Stage");
  Journal j;
  if (stage == kStageNames[1])
    j.stage = Stage::kSwapping;
  else if (stage == kStageNames[2])
    j.stage = Stage::kDone;
  else if (stage != kStageNames[0])
    return std::nullopt;
  j.controller = value("Controller");
  j.projectFile = value("ProjectFile");
  j.section = value("Section");
  j.vers = value("Vers");
  j.hauptvers = value("Hauptvers");
  if (!fs::isPlainName(j.controller)) return std::nullopt;
  return j;
}

std::string JournalText(const Journal& j) {
  std::string text = std::string("[") + kJournalSection + "]\r\n";
  text += std::string("Stage=") + kStageNames[static_cast<int>(j.stage)] + "\r\n";
  text += "Controller=" + j.controller + "\r\nProjectFile=" + j.projectFile + "\r\n";
  text += "Section=" + j.section + "\r\nVers=" + j.vers + "\r\nHauptvers=" + j.hauptvers + "\r\n";
  return text;
}

int WriteJournal(const std::string& backupFolder, const Journal& j) {
  return fs::writeAtomic(markerOf(backupFolder), JournalText(j));
}

int CopySubFolders(const std::string& controllerFolder, const std::string& convertedFolder) {
  std::error_code ec;
  const std::string from = withoutSlash(controllerFolder);
  for (const auto& entry : std::filesystem::directory_iterator(fs::findExisting(from).value_or(from), ec)) {
    // Files, and links to files, go by the conversion's copy list.
    std::error_code kind;
    const std::string name = entry.path().filename().string();
    if (!std::filesystem::is_directory(entry.path(), kind) || fs::isTempName(name)) continue;
    const std::string target = fs::join(convertedFolder, name);
    if (const int err = copyEntry(entry.path().string(), target)) return err;
  }
  return ec ? fs::winErrorFromErrno(ec.value()) : fs::kOk;
}

int CreateMarkedFolder(const std::string& folder, const std::string& markerText) {
  const std::string target = withoutSlash(folder);
  if (isEntry(target)) return fs::kAlreadyExists;
  const std::string temp = fs::tempNameFor(target);
  if (const int err = fs::makeFolder(temp)) return err;
  int err = fs::writeAtomic(markerOf(temp), markerText);
  if (err == fs::kOk) err = fs::renamePath(temp, target);
  if (err != fs::kOk) removeContents(temp);
  return err;
}

bool HasMarker(const std::string& folder) {
  return !isLink(withoutSlash(folder)) && isRegularFile(markerOf(folder));
}

bool DiscardMarkedFolder(const std::string& folder) {
  const std::string target = withoutSlash(folder);
  if (!HasMarker(target)) return false;
  const std::string aside = fs::tempNameFor(target);
  if (fs::renamePath(target, aside) != fs::kOk) return false;
  return removeContents(aside) == fs::kOk;
}

ConversionLock::ConversionLock(const std::string& projectFolder) {
  x_fd = ::open(withoutSlash(projectFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  x_held = true;  // no folder, nothing another run could work on
  if (x_fd < 0) return;
  // Only another holder refuses; a file system without such locks does not.
  x_held = ::flock(x_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

ConversionLock::~ConversionLock() {
  if (x_fd >= 0) ::close(x_fd);
}

int SwapInConverted(const std::string& projectFolder, const std::string& controller) {
  const std::string work = in(projectFolder, kNewWorkFolder);
  const std::string target = controllerIn(projectFolder, controller);
  // The converted folder takes the old one's mode with its name.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::chmod(work.c_str(), st.st_mode & 07777);
  int err = fs::exchangePaths(work, target);
  if (err == fs::kNotSupported) {
    // In two steps; the old folder is whole under the aside name between them.
    const std::string aside = in(projectFolder, kAsideFolder);
    err = fs::renamePath(target, aside);
    if (err == fs::kOk) {
      err = fs::renamePath(work, target);
      if (err != fs::kOk) fs::renamePath(aside, target);
    }
  }
  fs::syncFolder(withoutSlash(projectFolder));
  return err;
}

int PutOldFolderBack(const std::string& projectFolder, const std::string& controller) {
  const std::string target = controllerIn(projectFolder, controller);
  const std::string old = oldFolderBeside(projectFolder);
  int err = fs::kOk;
  if (!isEntry(target)) {
    // Cut between the two steps of a swap.
    err = old.empty() ? fs::kPathNotFound : fs::renamePath(old, target);
  } else if (HasMarker(target)) {
    if (old.empty()) return fs::kPathNotFound;
    err = fs::exchangePaths(old, target);
    if (err == fs::kNotSupported) {
      const std::string work = in(projectFolder, kNewWorkFolder);
      err = fs::renamePath(target, work);
      if (err == fs::kOk) err = fs::renamePath(old, target);
    }
  }
  fs::syncFolder(withoutSlash(projectFolder));
  return err;
}

void ClearRun(const std::string& projectFolder, const std::string& controller, bool completed) {
  if (completed) {
    removeOldFolder(oldFolderBeside(projectFolder));
    removeMarkerFrom(controllerIn(projectFolder, controller));
  }
  // After a swap back in one step the converted copy is under the aside name.
  DiscardMarkedFolder(in(projectFolder, kAsideFolder));
  DiscardMarkedFolder(in(projectFolder, kNewWorkFolder));
  DiscardMarkedFolder(in(projectFolder, kOldWorkFolder));
  DiscardMarkedFolder(in(projectFolder, kBackupFolder));
}

Recovery RecoverConversionLocked(const std::string& projectFolder, Journal* journal) {
  fs::removeStaleTemps(withoutSlash(projectFolder));  // folders a kill left half made or half removed
  const std::string backup = in(projectFolder, kBackupFolder);
  const std::optional<Journal> j = HasMarker(backup) ? ReadJournal(backup) : std::nullopt;
  if (!j) {
    // Without a journal only work copies can be ours; a backup stays.
    if (HasMarker(backup)) return Recovery::kFailed;
    const bool newWork = DiscardMarkedFolder(in(projectFolder, kNewWorkFolder));
    const bool oldWork = DiscardMarkedFolder(in(projectFolder, kOldWorkFolder));
    return newWork || oldWork ? Recovery::kCleared : Recovery::kNothing;
  }
  if (journal) *journal = *j;
  const std::string target = controllerIn(projectFolder, j->controller);
  const bool present = isEntry(target);
  const bool swapped = present && HasMarker(target);
  // Completed: the converted folder and the new versions are both in place.
  const bool completed = j->stage == Stage::kDone || (swapped && versionsWritten(projectFolder, *j));
  if (present && j->stage != Stage::kWorking && completed) {
    ClearRun(projectFolder, j->controller, true);
    return Recovery::kCompleted;
  }
  const bool restore = j->stage != Stage::kWorking && (!present || swapped);
  if (restore && PutOldFolderBack(projectFolder, j->controller) != fs::kOk) return Recovery::kFailed;
  ClearRun(projectFolder, j->controller, false);
  return restore ? Recovery::kRestored : Recovery::kCleared;
}

Recovery RecoverConversion(const std::string& projectFolder, Journal* journal) {
  const ConversionLock lock(projectFolder);
  if (!lock.Held()) return Recovery::kBusy;
  return RecoverConversionLocked(projectFolder, journal);
}

}  // namespace project::model::conversion
