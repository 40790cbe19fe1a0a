/*
 * File and folder operations on paths and wildcard patterns, with failures told to the user. A
 * pattern is split into a folder as spelled on disk and a mask, listed, and the bare names are
 * joined to the folder again for each delete. Errors pass through ShowFileError, which gives them
 * to the innermost FileErrorCapture of the thread or, without one, shows them at once. Results are
 * int codes whose meaning differs from method to method, so a caller must check the one it uses.
 */
#include "project/model/DateiHilfe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/fs/Fs.h"
#include "platform/progdir/ProgramFolder.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace fs = platform::fs;

namespace project::model {
namespace {

// folder keeps its trailing slash so that a listed name can be appended directly.
struct Pattern {
  std::string folder;  // existing spelling, ends in '/'
  std::string mask;
};

Pattern splitPattern(const std::string& pattern) {
  const std::string native = nativePath(pattern);
  const auto slash = native.rfind('/');
  if (slash == std::string::npos) return {"./", native};
  return {withSlash(resolvedPath(native.substr(0, slash + 1))), native.substr(slash + 1)};
}

// The names come back without their folder, so a caller that needs paths splits the pattern again.
// "." and ".." are dropped so that no caller takes the folder itself or its parent for an entry.
std::vector<std::string> listMatching(const std::string& pattern, bool files, bool folders) {
  const Pattern p = splitPattern(pattern);
  std::vector<std::string> names = fs::list(p.folder, p.mask, files, folders);
  std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
  return names;
}

// Names that start with a dot do not count: a folder that holds just ".conversion-work" passes as
// empty, and CreateFolderEx accepts it.
bool folderHasVisibleEntry(const std::string& folder) {
  for (const auto& name : fs::list(folder, "*", true, true))
    if (!name.empty() && name.front() != '.') return true;
  return false;
}

// Copies one file over another the way the system's copy does: a read-only
// target or a folder of that name refuses with access denied (copyFile checks
// both).
// Both names are looked up without regard to case there.
int copyOne(const std::string& from, const std::string& to) { return fs::copyFile(from, to, true); }

}  // namespace

// Gives a text id, or 0 for an error without a text of its own; FileErrorMessage then leaves out
// the cause line.
int FileErrorCause(int error) {
  switch (error) {
    case fs::kAccessDenied:
      return txt::kAccessDenied;
    case fs::kFileNotFound:
    case fs::kPathNotFound:
      return txt::kCauseNotFound;
    case fs::kSharingViolation:
      return txt::kCauseInUse;
    case fs::kFileExists:
    case fs::kAlreadyExists:
      return txt::kCauseExists;
    case fs::kDiskFull:
      return txt::kCauseDiskFull;
    case fs::kDirNotEmpty:
      return txt::kCauseNotEmpty;
    default:
      return 0;
  }
}

Message FileErrorMessage(const std::string& path, int error) {
  Message m;
  m.text(txt::kFileError).literal(std::to_string(error)).text(txt::kFileErrorTail);
  m.icon = MessageIcon::Stop;
  if (!path.empty()) m.literal("\n\n" + pathText(path));
  if (const int cause = FileErrorCause(error)) m.literal("\n").text(cause);
  return m;
}

namespace {
// Head of a chain of nested captures, linked through x_outer. Being per thread, it leaves errors
// raised on other threads alone.
thread_local FileErrorCapture* t_capture = nullptr;
}  // namespace

FileErrorCapture::FileErrorCapture() : x_outer(t_capture) { t_capture = this; }

// Restoring the outer capture is right only when captures end in the reverse order of their
// creation and on the same thread, as local objects do.
FileErrorCapture::~FileErrorCapture() { t_capture = x_outer; }

// Takes over the parts alone; the icon and buttons of the receiving message stay as they are.
void FileErrorCapture::AppendTo(Message& message) const {
  if (!x_captured) return;
  message.literal("\n\n");
  message.parts.insert(message.parts.end(), x_error.parts.begin(), x_error.parts.end());
}

// True means the error must not be shown. The first error is kept and later ones are dropped, yet
// they too return true, so a run of failures under one capture opens no message box.
bool FileErrorCapture::Keep(const Message& error) {
  if (t_capture == nullptr) return false;
  if (!t_capture->x_captured) {
    t_capture->x_error = error;
    t_capture->x_captured = true;
  }
  return true;
}

void CDateiHilfe::ShowFileError(const std::string& path, int error) const {
  const Message m = FileErrorMessage(path, error);
  if (!FileErrorCapture::Keep(m)) showMessage(m);
}

// Cuts after the last separator of either kind: "a/b\c.txt" returns "a/b\" and leaves "c.txt" in
// path. Without a separator the result is empty and path is unchanged.
std::string CDateiHilfe::SplitPath(std::string& path) const {
  const auto pos = path.find_last_of("/\\");
  if (pos == std::string::npos) return {};
  std::string folder = path.substr(0, pos + 1);
  path.erase(0, pos + 1);
  return folder;
}

// Appends without clearing names, so that several patterns can be collected into one list.
void CDateiHilfe::ListFiles(const std::string& pattern, std::vector<std::string>& names) const {
  for (auto& n : listMatching(pattern, true, false)) names.push_back(std::move(n));
}

void CDateiHilfe::ListFolders(const std::string& pattern, std::vector<std::string>& names) const {
  for (auto& n : listMatching(pattern, false, true)) names.push_back(std::move(n));
}

// 1 for a file, 0 for a folder or no match. With a wildcard the first listed name decides alone.
int CDateiHilfe::FileExists(const std::string& pathOrPattern) const {
  if (!hasWildcard(pathOrPattern)) {
    const std::string path = nativePath(pathOrPattern);
    return fs::exists(path) && !fs::isDirectory(path) ? 1 : 0;
  }
  const auto names = listMatching(pathOrPattern, true, true);
  if (names.empty()) return 0;
  return fs::isDirectory(splitPattern(pathOrPattern).folder + names.front()) ? 0 : 1;
}

int CDateiHilfe::FolderExists(const std::string& path) const {
  return fs::isDirectory(withoutSlash(path)) ? 1 : 0;
}

// Stops at the first failure with -2, and the files deleted before it stay deleted: if the second
// of three fails, the first is gone and the third untouched. No match is a success with 0.
int CDateiHilfe::deleteMatching(const std::string& pattern, bool forced) const {
  const Pattern p = splitPattern(pattern);
  const auto names = listMatching(pattern, true, false);
  for (const auto& name : names) {
    const std::string path = p.folder + name;
    // A forced delete leaves the permission bits alone: another name of the
    // same file (a backup's hard link) keeps them.
    const int err = forced ? fs::removeFileForced(path) : fs::removeFile(path);
    if (err != 0) {
      ShowFileError(path, err);
      return -2;
    }
  }
  return static_cast<int>(names.size());
}

int CDateiHilfe::DeleteFiles(const std::string& pattern) const { return deleteMatching(pattern, false); }

int CDateiHilfe::DeleteFilesForced(const std::string& pattern) const { return deleteMatching(pattern, true); }

// Returns 1 for success and 0 for failure, unlike the counts of the pattern deletes. A read-only
// file is refused before any removal is tried and reported as access denied.
int CDateiHilfe::DeleteSingleFile(const std::string& path) const {
  const std::string native = resolvedPath(path);
  const int err = fs::isReadOnly(native) ? fs::kAccessDenied : fs::removeFile(native);
  if (err == 0) return 1;
  ShowFileError(native, err);
  return 0;
}

// Applies one mask at each level, to files and sub-folders alike, and gives the number of files
// deleted; folders and links are not counted.
int CDateiHilfe::deleteTree(const std::string& pattern, bool forced) const {
  const Pattern p = splitPattern(pattern);
  // Nothing is deleted through a link, whatever it points to.
  if (fs::isSymbolicLink(withoutSlash(p.folder))) return 0;
  // A folder its owner may not write keeps its entries: a forced removal
  // opens it before it deletes them.
  if (forced) fs::setReadOnly(p.folder, false);
  // Files go before the sub-folders; if one of them cannot be deleted, no sub-folder is touched.
  const int deleted = deleteMatching(pattern, forced);
  if (deleted < 0) return deleted;
  int total = deleted;
  for (const auto& name : listMatching(pattern, false, true)) {
    // Folders whose name starts with a dot are kept with their content.
    if (name.front() == '.') continue;
    const std::string sub = p.folder + name;
    // A link is removed as a link; what it points to is not ours to delete.
    const bool link = fs::isSymbolicLink(sub);
    if (!link) total += deleteTree(sub + "/" + p.mask, forced);
    const int err = link ? fs::removeFile(sub) : fs::removeFolder(sub);
    if (err != 0) ShowFileError(sub, err);
  }
  return total;
}

int CDateiHilfe::DeleteTree(const std::string& pattern) const { return deleteTree(pattern, false); }

int CDateiHilfe::RemoveFolderTree(const std::string& pattern) const { return deleteTree(pattern, true); }

// 0 when the folder was created or exists without visible entries, -5 when it has some, -3 for an
// empty path, -1 for a root or when no existing ancestor is found, -4 when a level cannot be made.
// Messages appear only with report 1.
int CDateiHilfe::CreateFolderEx(const std::string& path, int report) const {
  if (path.empty()) return -3;
  // Length alone decides: a path of up to three characters, such as "C:\", is taken as a root.
  if (path.size() <= 3) {
    if (report == 1)
      showMessage(
          Message().text(txt::kFolderIsRoot).literal(" \"" + path + "\" ").text(txt::kFolderIsRootTail));
    return -1;
  }
  std::string native = nativePath(path);
  if (native.back() == '/') native.pop_back();
  if (auto existing = fs::findExisting(native)) {
    if (!fs::isDirectory(*existing) || !folderHasVisibleEntry(*existing)) return 0;
    if (report == 1)
      showMessage(
          Message().text(txt::kFolderNotEmpty).literal(" \"" + path + "\" ").text(txt::kFolderNotEmptyTail));
    return -5;
  }
  return createMissingLevels(native, report);
}

int CDateiHilfe::createMissingLevels(const std::string& path, int report) const {
  // Nearest existing ancestor, then the missing levels from there downwards.
  std::vector<std::string> missing;
  // Walks upwards and collects names deepest first: for "/data/a/b" with only "/data" present,
  // missing becomes "b", "a", and the reverse loop below makes "a" and then "b".
  std::string ancestor = path;
  std::optional<std::string> found;
  while (!(found = fs::findExisting(ancestor))) {
    const auto slash = ancestor.rfind('/');
    if (slash == std::string::npos || ancestor.size() <= 2) return -1;
    missing.push_back(ancestor.substr(slash + 1));
    // The parent of "/abc" is "/"; substr(0, 0) would give an empty path.
    ancestor = slash == 0 ? "/" : ancestor.substr(0, slash);
  }
  std::string level = withoutSlash(*found);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    level = fs::join(level, *it);
    // A level that is already a folder is accepted. After a failure the levels made so far remain.
    const int err = fs::isDirectory(level) ? 0 : fs::makeFolder(level);
    if (err != 0) {
      if (report == 1) ShowFileError(level, err);
      return -4;
    }
  }
  return 0;
}

// Deletes only files directly in the folder and does not enter sub-folders, so a tree has to be
// cleared with DeleteTree beforehand. A folder that does not exist counts as removed.
int CDateiHilfe::RemoveFolder(const std::string& path) const {
  const std::string folder = resolvedPath(withoutSlash(path));
  DeleteFiles(folder + "/*.*");
  if (!fs::isDirectory(folder)) return 0;
  const int err = fs::removeFolder(folder);
  if (err == 0) return 0;
  ShowFileError(folder, err);
  return -1;
}

// The first failure ends the copy with -1 and leaves the earlier copies in the target. An empty
// list gives 0, which CopyFolder turns into its own code for nothing to copy.
int CDateiHilfe::CopyListedFiles(const std::string& source, const std::string& target,
                                 const std::vector<std::string>& names) const {
  const fs::DeferredSync batch;  // the folder is synced once, when all is copied
  const std::string from = withSlash(source);
  const std::string to = withSlash(target);
  for (const auto& name : names) {
    const int err = copyOne(from + name, to + name);
    if (err != 0) {
      ShowFileError(to + name, err);
      return -1;
    }
  }
  return static_cast<int>(names.size());
}

int CDateiHilfe::CopyAllFiles(const std::string& source, const std::string& target) const {
  std::vector<std::string> names;
  ListFiles(withSlash(source) + "*.*", names);
  return CopyListedFiles(source, target, names);
}

// 0 when copied, -1 when the target could not be made, -2 when a file failed, -3 when the source
// has no files, -4 when the target already has visible entries. The first parameter is not used.
int CDateiHilfe::CopyFolder(const std::string&, const std::string& source, const std::string& target) const {
  // A new folder in an existing one is filled aside and appears whole.
  const std::string native = withoutSlash(nativePath(target));
  const auto slash = native.rfind('/');
  if (native.size() > 3 && slash != std::string::npos && slash > 0 && !fs::findExisting(native) &&
      fs::isDirectory(native.substr(0, slash)))
    return copyToNewFolder(source, native);
  const int created = CreateFolderEx(target, 0);
  // Must return before the cleanup below: RemoveFolder would delete the files that were in the
  // target already.
  if (created == -5) return -4;
  int result = 0;
  if (created != 0) {
    result = -1;
  } else {
    const int copied = CopyAllFiles(source, target);
    result = copied < 0 ? -2 : (copied == 0 ? -3 : 0);
  }
  if (result != 0) RemoveFolder(target);
  return result;
}

int CDateiHilfe::copyToNewFolder(const std::string& source, const std::string& target) const {
  std::vector<std::string> names;
  ListFiles(withSlash(source) + "*.*", names);
  if (names.empty()) return -3;
  std::size_t failed = 0;
  const int err = fs::copyIntoNewFolder(resolvedPath(withoutSlash(source)), names, target, &failed);
  if (err == 0) return 0;
  // An index within names tells which file failed; any other value means the failure concerns the
  // target folder itself.
  if (failed < names.size()) {
    ShowFileError(withSlash(target) + names[failed], err);
    return -2;
  }
  ShowFileError(target, err);
  return -1;
}

// Copies sourceNames[i] to targetNames[i], so both lists need the same length; otherwise, or when
// they are empty, the result is -2. On success it returns the number of pairs given, including
// those skipped or failed without ending the run.
int CDateiHilfe::CopyFiles(const std::string& source, const std::string& target,
                           const std::vector<std::string>& sourceNames,
                           const std::vector<std::string>& targetNames, int report, int ask) const {
  if (sourceNames.size() != targetNames.size() || sourceNames.empty()) return -2;
  const fs::DeferredSync batch;  // synced once, when all is copied
  const std::string s = withSlash(source);
  const std::string t = withSlash(target);
  for (std::size_t i = 0; i < sourceNames.size(); ++i) {
    const std::string from = s + sourceNames[i];
    const std::string to = t + targetNames[i];
    const int err = copyOne(from, to);
    if (err == 0) continue;
    if (err == fs::kAccessDenied) {
      if (ask == 1) {
        Message q;
        q.text(txt::kAskOverwriteReadOnly, {to});
        q.buttons = MessageButtons::YesNo;
        q.icon = MessageIcon::Question;
        if (showMessage(q) != kAnswerYes) continue;
      }
      // copyOne refuses a read-only target, so the flag has to go before the second try. With ask
      // other than 1 this happens without a question.
      fs::setReadOnly(resolvedPath(to), false);
      const int again = copyOne(from, to);
      if (again != 0) ShowFileError(from + "    " + to, again);
      continue;
    }
    // Without report, an error other than access denied is passed over silently and the next pair
    // follows.
    if (report == 1) {
      ShowFileError(from + "    " + to, err);
      return -1;
    }
  }
  return static_cast<int>(sourceNames.size());
}

void SortStringArray(std::vector<std::string>& texts) {
  // Stable, like the repeated neighbour swaps it replaces.
  std::stable_sort(texts.begin(), texts.end(), platform::text::lessNoCase);
}

namespace {

bool isProtectedFolder(const std::string& folder) {
  if (folder == "/" || folder.empty()) return true;
  const auto sameFolder = [&folder](const std::string& other) {
    if (other.empty()) return false;
    std::error_code ec;
    // equivalent compares the entries on disk, not the text, so another spelling of the home
    // folder or a link to it matches too. An error, such as a folder that does not exist, counts
    // as not the same.
    return std::filesystem::equivalent(resolvedPath(folder), other, ec) && !ec;
  };
  const char* home = std::getenv("HOME");
  if (home != nullptr && sameFolder(home)) return true;
  return sameFolder(platform::programFolder());
}

}  // namespace

int DeleteProjectFolder(const std::string& folder) {
  const std::string native = withoutSlash(folder);
  // Comes before the link check, so a link that leads to a protected folder is refused as well.
  if (isProtectedFolder(native)) return kRefusedProjectFolder;
  CDateiHilfe helper;
  // A project folder that is a link goes as a link, never what it points to.
  if (const auto found = fs::findExisting(native); found && fs::isSymbolicLink(*found)) {
    const int err = fs::removeFile(*found);
    if (err != 0) helper.ShowFileError(*found, err);
    return err == 0 ? 0 : -1;
  }
  // The tree goes first because RemoveFolder clears just the top level; a negative result is
  // returned without trying to remove the folder.
  const int deleted = helper.DeleteTree(native + "/*.*");
  if (deleted > 0) return helper.RemoveFolder(native);
  return deleted;
}

}  // namespace project::model
