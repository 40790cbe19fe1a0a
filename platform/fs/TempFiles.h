#pragma once
// The temporary files of the atomic writes and the journals of the file sets
// (not part of the interface; FileOps.cpp and WriteSet.cpp share them).

#include <string>
#include <string_view>

#include "platform/fs/Fs.h"

namespace platform::fs::detail {

inline constexpr std::string_view kTempSuffix = ".~tmp";
inline constexpr std::string_view kJournalSuffix = ".~set";

// A fresh hidden file beside target, ".<name>.<pid>-<n>" + suffix.
int openTemp(const std::string& target, std::string_view suffix, std::string& tempPath, int& fd);
// How a prepared temporary file reaches the disk: synced on its own, only
// started (a set syncs its files together), or left to a deferred scope.
enum class TempSync { kNow, kStarted };
// Writes the produced bytes to a fresh temporary file beside target; mode < 0
// keeps the creation mode. On failure nothing is left behind.
int prepareTemp(const std::string& target, const std::function<int(const ByteSink&)>& produce, int mode,
                TempSync sync, std::string& tempPath);
// An existing target: refused when it is a folder or read-only; its
// permission bits (else -1) go to the replacement.
int checkTarget(const std::string& target, int& mode);
// Waits until the open file's bytes and metadata are on the disk; counted,
// as every sync of this layer is (syncsMade).
int syncOpenFile(int fd);
// The rename itself reaches the disk only with its folder.
void syncFolder(const std::string& folder);
// Waits until the file's bytes are on the disk.
int syncFile(const std::string& path);
// Writes the file's bytes out and waits for them, without committing its
// metadata or emptying the disk's cache (a later sync in the same file
// system does that for every file written out before it).
int writeOut(const std::string& path);
// True while a DeferredSync scope lives on this thread.
bool syncDeferred();
// Leftovers of writes whose process has ended: sets that were committed are
// completed first, then temporary files no journal needs are removed. Runs
// under the folder's lock, before a write changes the folder, so that a set
// a crash cut short never completes over a write that came after it. 0 or
// the error of a set that cannot be completed (the write then fails, as it
// would lose to that set later); changed tells whether a set was completed.
// Once per folder in a deferred-sync scope. A removal or rename leaves the
// temporary files alone: its caller may be going through a listing of them.
enum class Settle { kJournalsAndTemps, kJournalsOnly };
int settleFolder(const std::string& folder, bool* changed = nullptr, Settle what = Settle::kJournalsAndTemps);
// The folder's advisory lock while it lives: settling a folder and the
// change that follows hold it, so no other process completes an old set
// between the two. It is a lock file named after the folder's device and
// inode in a folder of the user's own (the runtime folder), not the folder
// itself: a conversion holds a project folder's own lock for its whole run
// and writes into it meanwhile. Without such a folder the write goes on
// unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int x_fd = -1;
  std::string x_path;
};
// The path as the folder spells it now: path itself when it exists, else the
// entry of another letter case a completed set made, else path.
std::string currentSpelling(const std::string& path);
// The process id in a temporary file's or journal's name, 0 when it has none.
long nameOwner(std::string_view name, std::string_view suffix);
// Whether the process that owns a name has ended.
bool ownerEnded(long owner);

}  // namespace platform::fs::detail
