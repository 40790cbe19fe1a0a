#pragma once
// File and folder access with the path rules that projects brought from
// Windows need. No Qt.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// Windows error codes that messages show.
enum WinError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kSharingViolation = 32,
  kFileExists = 80,
  kDiskFull = 112,
  kNotSupported = 50,
  kDirNotEmpty = 145,
  kAlreadyExists = 183,
  kGeneralFailure = 31,
};
int winErrorFromErrno(int err);

// Stored paths use '\\'; on read they become '/'. A trailing separator stays.
std::string fromStored(std::string_view path);
// Joins a folder and a name with exactly one '/'.
std::string join(std::string_view folder, std::string_view name);

// The path as it exists: exact first, then each component looked up without
// regard to letter case. nullopt when nothing matches.
std::optional<std::string> findExisting(std::string_view path);
bool exists(std::string_view path);       // through findExisting
bool isDirectory(std::string_view path);  // through findExisting

// The names of one folder, read once and looked up without regard to case
// as findExisting does (the first in byte order where several match): for
// many lookups in a folder that only the caller changes meanwhile.
class FolderNames {
 public:
  explicit FolderNames(std::string_view folder);
  // The name as the folder holds it; name itself when it holds none.
  std::string spelling(std::string_view name) const;

 private:
  std::map<std::string, std::string> x_names;  // lower-case name -> name
};

// Windows wildcard match ('*', '?'), case-insensitive; "*.*" matches names
// without a dot, "*." matches only names without a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name);
// Names (not paths) in folder that match pattern, sorted; files and folders.
// Temporary files of the atomic write are left out.
std::vector<std::string> list(std::string_view folder, std::string_view pattern, bool files = true,
                              bool folders = true);

// Whole-file read and atomic write (temporary file in the same folder,
// flushed, renamed over the old one). Return 0 or a WinError; on failure the
// old file is whole. The new file keeps the old one's permission bits; a
// read-only file (see below) is not replaced (kAccessDenied).
// Before the rename, sets that a crash cut short in that folder are
// completed and temporary files that writes cut short left there (their
// process has ended) are removed; after it the folder is synced.
int readFile(std::string_view path, std::string& bytes);
int writeAtomic(std::string_view path, std::string_view bytes);
// Several files that belong together (a recording and its description, a
// program with its definitions and texts), replaced as one: every new file is
// written to a temporary file beside its old one before any is renamed, so a
// failure while writing leaves every old file whole. Files in one folder are
// then committed through a journal there: a process killed at any later
// point leaves a set that the next write into that folder (or
// completeInterruptedWrites) completes before it writes anything, so the
// folder never holds part of the old set and part of the new one, and a
// later write is never undone by the earlier set. removals are removed with the renames
// (files made from the old contents); a read-only one refuses the set.
// failed gets the index of the file that failed, files.size() + k for
// removal k. mtime (seconds since the epoch, 0: the time of the write) is the
// new file's modification time.
struct FileContent {
  std::string_view path;
  std::string_view bytes;
  long long mtime = 0;
};
int writeAtomicAll(const std::vector<FileContent>& files, std::size_t* failed = nullptr,
                   const std::vector<std::string>& removals = {});
// The same for files too large to hold whole: each producer hands its bytes
// piece by piece to the sink (which returns 0 or a WinError) and returns 0
// or the first error; writes to the temporary file are buffered.
using ByteSink = std::function<int(std::string_view)>;
struct FileProducer {
  std::string_view path;
  std::function<int(const ByteSink&)> produce;
  long long mtime = 0;
};
int writeAtomicStreamed(const std::vector<FileProducer>& files, std::size_t* failed = nullptr,
                        const std::vector<std::string>& removals = {});
// Completes the sets of folder that a process ended in the middle of
// committing (this one's own when it is no longer at work on them); 0 or the
// error of a step that still fails (the journal then stays for later). Every
// write into a folder does this first; a program that reads or copies a
// folder calls it before it reads, so that it never sees half of a set.
int completeInterruptedWrites(std::string_view folder);
// For tests: called before each step of a set ("temp <name>", "journal",
// "rename <name>", "remove <name>") with the set's folder. A test copies the
// folder there to see what a process killed at that step leaves, or returns a
// WinError to make the step fail.
using WriteStepHook = std::function<int(const std::string& folder, const std::string& step)>;
void setWriteStepHook(WriteStepHook hook);
// The temporary files of the atomic write are named ".<name>.<pid>-<n>.~tmp",
// the journals of the sets ".<name>.<pid>-<n>.~set"; listings and copies skip them.
bool isTempName(std::string_view name);

// A file whose name alone tells something (that a step has begun): made or
// rewritten in place with bytes for a reader's eyes, its name on the disk
// when this returns. Its bytes are not synced; after a crash it may be empty.
int writeMarker(std::string_view path, std::string_view bytes);
int makeFolder(std::string_view path);  // with parents; existing is fine
// Atomic like writeAtomic; an existing target without overwrite gives
// kFileExists, a read-only target kAccessDenied.
int copyFile(std::string_view from, std::string_view to, bool overwrite);
// A new folder to holding copies of the named files of folder from, made
// whole before it takes its name: filled under a hidden name beside it
// (tempNameFor), every file's bytes and the folder synced, then renamed. A
// failure or a kill leaves no folder to (the next atomic write into its
// parent removes a fill cut short). kAlreadyExists when to exists in any
// letter case; failed gets the index of the file that failed, names.size()
// for the folder. Its name reaches the disk with its parent's next sync, as a
// new folder's does.
int copyIntoNewFolder(std::string_view from, const std::vector<std::string>& names, std::string_view to,
                      std::size_t* failed = nullptr);
int removeFile(std::string_view path);  // a read-only file gives kAccessDenied
// Removes a read-only file too, without touching its permission bits, which
// another name of the same file (a hard link) keeps.
int removeFileForced(std::string_view path);
// A second name to of the regular file from (a hard link), for a backup of
// files that are only ever replaced by rename, never changed in place: the
// backup's name keeps the old contents. Both paths are taken as they are
// spelt (a listing's names into a fresh folder), without the lookup by letter
// case. Where the file system allows no link (another file system, a file of
// another user, no links at all) and for anything but a regular file, a copy
// as copyFile makes it. An existing target gives kFileExists. The new name
// reaches the disk with its folder's sync.
int linkOrCopy(std::string_view from, std::string_view to);
int removeTree(std::string_view path);
// Removes a folder with everything in it where the caller need not wait for
// the disk: the folder is renamed at once to a temporary name beside it
// (isTempName), and a worker thread removes that (on a disk that discards
// what it frees, each file takes milliseconds). The process waits for the
// worker at its end; a folder left by a process that ended is removed by the
// next atomic write into its parent. A tree that a removal entry by entry
// would not take whole (a read-only file, a folder its owner may not write,
// a link, a hidden name) is refused with kAccessDenied and left as it is.
int removeTreeInBackground(std::string_view path);
// Waits until the worker has removed every folder handed to it.
void finishBackgroundRemovals();
// Removes one empty folder; kDirNotEmpty when it holds anything.
int removeFolder(std::string_view path);
// Does not replace an existing target (kAlreadyExists), except the same entry
// under another letter case.
int renamePath(std::string_view from, std::string_view to);
// Swaps two existing entries (folders) in one step, so that each name
// always names one whole folder; kNotSupported where the file system cannot.
int exchangePaths(std::string_view first, std::string_view second);
// Makes the folder's entries (names made, renamed or removed) durable.
void syncFolder(std::string_view folder);
// A fresh name beside path, hidden and named as isTempName recognises, for a
// file or folder made whole before it is renamed to path; one whose process
// has ended is removed by the next atomic write into the folder.
std::string tempNameFor(std::string_view path);
// Removes the temporary files and folders in folder whose process has ended
// (a write or a folder cut short by a kill); atomic writes do it themselves.
void removeStaleTemps(std::string_view folder);

// While one lives on this thread, atomic writes and copies skip their own
// fsyncs; when it ends, every file and folder written meanwhile is synced
// once. For filling a folder with many files (a controller folder from its
// template): the whole is durable when the scope ends, each file need not be
// on its own. Scopes nest; the outermost one syncs.
class DeferredSync {
 public:
  DeferredSync();
  ~DeferredSync();
  DeferredSync(const DeferredSync&) = delete;
  DeferredSync& operator=(const DeferredSync&) = delete;

  // The written target and its folder, synced when the outermost scope ends.
  static bool record(const std::string& target, const std::string& folder);
  // A folder whose entries changed (a new name of an existing file).
  static bool recordFolder(const std::string& folder);
  // The folder's interrupted sets were completed in this scope, before its
  // first write: later writes in the scope need not look again.
  static bool settled(const std::string& folder);
  static void recordSettled(const std::string& folder);

 private:
  DeferredSync* x_outer;
  std::vector<std::string> x_files;
  std::vector<std::string> x_folders;
  std::vector<std::string> x_settled;
};

// Tests stop a writer at a chosen change, or make that change fail: the hook
// runs before every change that this layer makes visible (a write's rename,
// a copy, link, removal, rename, exchange, new folder or mode change) with
// its kind and path, and returns 0 to go on or the WinError the change then
// fails with. Empty removes it. Not for use while other threads write.
using ChangeHook = std::function<int(std::string_view op, std::string_view path)>;
void setChangeHook(ChangeHook hook);

// The Windows read-only attribute: a file without its owner's write bit.
// Setting it clears every write bit; clearing it gives the owner write access.
bool isReadOnly(std::string_view path);
int setReadOnly(std::string_view path, bool readOnly);
// Gives to the permission bits of from (a backup's folders keep the modes of
// the folders they stand for). Links are followed; 0 or a WinError.
int copyPermissions(std::string_view from, std::string_view to);

// Last modification in seconds since the epoch; nullopt when unreadable.
std::optional<long long> modificationTime(std::string_view path);
// The entry itself is a symbolic link (the link is not followed).
bool isSymbolicLink(std::string_view path);

// A single plain name from a file, a command line, a dialog or a controller:
// not empty, at most maxLen bytes, no '/', '\\', ':', '*', '?', '"', '<', '>',
// '|' or control character, not "." or "..".
bool isPlainName(std::string_view name, std::size_t maxLen = 255);
// Texts in the suite's files (a controller's folder name, a program's name)
// are Windows-1252; names on disk are UTF-8, as every other program on the
// system expects. diskName is the one conversion of such a text into a file
// or folder name, textName the way back (a name typed or chosen here that a
// file stores); hasTextName says whether that way back loses nothing.
std::string diskName(std::string_view text);
std::string textName(std::string_view name);
bool hasTextName(std::string_view name);
// The name under which text exists in folder, letter case as found: its
// UTF-8 form, else the Windows-1252 bytes an earlier build wrote; the UTF-8
// form when neither exists.
std::string existingDiskName(std::string_view folder, std::string_view text);
// An entry that an earlier build made under the Windows-1252 bytes of text
// gets its UTF-8 name. 0 when it was renamed or nothing needed doing, else
// the WinError of the rename.
int renameToDiskName(std::string_view folder, std::string_view text);

// A relative path named inside a file, resolved inside folder (case-insensitive
// lookup as findExisting); nullopt when it would leave folder, by its text or
// by a symbolic link on the way (the real path of its deepest existing part
// is checked against the real path of folder).
std::optional<std::string> confine(std::string_view folder, std::string_view relative);

}  // namespace platform::fs
