#pragma once
// Parsed INI files kept per path for the free functions of Profile.h, so that
// reading a project file key by key does not parse it again for every key. A
// file counts as changed when its inode, size, modification time or
// status-change time (with nanoseconds) differ from what was read; copy tools
// and "touch -r" set the modification time back, never the status-change
// time. Many kernels stamp files from a coarse clock, so a same-size rewrite
// within one tick keeps both times: a file read less than the settle time
// after its last change is read again on the next call, until a read finds it
// settled. Writes hold the file's advisory lock (platform/fs/FileLock.h) and
// re-read the file under it, so other processes' updates are kept. Inside a
// ReadBurst a file is checked once per burst instead of once per read.
// Thread-safe.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

#include "platform/profile/ProfileDocument.h"

namespace platform::profile {

class ProfileCache {
 public:
  static ProfileCache& instance();

  // Runs read on the file's current document (empty when the file is
  // missing or unreadable); a cached document is never changed, so read runs
  // outside the cache's lock.
  void read(std::string_view file, const std::function<void(const ProfileDocument&)>& read);
  // Locks the file, reads it afresh and runs change on it; when change
  // returns true the document is saved atomically and cached. 0 or a
  // platform::fs::WinError; an existing file that cannot be read is never
  // overwritten.
  int modify(std::string_view file, const std::function<bool(ProfileDocument&)>& change);
  void clear();
  // Tests shorten the settle time to see the stamp compared on its own.
  void setSettleNs(long long ns);

 private:
  struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long mtimeSec = 0;
    long mtimeNsec = 0;
    long ctimeSec = 0;
    long ctimeNsec = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    // Shared with the bursts that read it, and never changed while shared.
    std::shared_ptr<ProfileDocument> doc;
    Stamp stamp;
    bool settled = false;  // read long enough after its last change to trust the stamp
    std::string written;   // the bytes this process wrote the document as; empty when read
  };

  // Longer than a kernel clock tick (10 ms at 100 Hz).
  static constexpr long long kSettleNs = 20'000'000;

  static Stamp stampOf(const struct stat& st);
  bool settledAt(const Stamp& stamp, long long nowNs) const;
  static long long nowNs();
  // The file as it exists (any letter case) and its status; a WinError when missing.
  static int locate(std::string_view file, std::string& path, struct stat& st);
  // The up-to-date parse of the file; an empty document when it is missing
  // or unreadable.
  std::shared_ptr<const ProfileDocument> current(std::string_view file);
  // The file read afresh under its lock: parsed, or the document this
  // process last wrote it from while the file still holds those bytes.
  int loadLocked(const std::string& path, ProfileDocument& doc);

  std::mutex mutex_;
  long long settleNs_ = kSettleNs;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace platform::profile
