#include "platform/profile/ProfileCache.h"

#include <ctime>

#include "platform/fs/FileLock.h"
#include "platform/fs/Fs.h"
#include "platform/profile/ReadBurst.h"

namespace platform::profile {

ProfileCache& ProfileCache::instance() {
  static ProfileCache cache;
  return cache;
}

ProfileCache::Stamp ProfileCache::stampOf(const struct stat& st) {
  return {st.st_dev,
          st.st_ino,
          st.st_size,
          static_cast<long>(st.st_mtim.tv_sec),
          static_cast<long>(st.st_mtim.tv_nsec),
          static_cast<long>(st.st_ctim.tv_sec),
          static_cast<long>(st.st_ctim.tv_nsec)};
}

long long ProfileCache::nowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Every change of content or times moves the status-change time, and it
// cannot be set back: the last change is never later than it.
bool ProfileCache::settledAt(const Stamp& stamp, long long now) const {
  const long long ctime = static_cast<long long>(stamp.ctimeSec) * 1'000'000'000LL + stamp.ctimeNsec;
  return now - ctime >= settleNs_;
}

int ProfileCache::locate(std::string_view file, std::string& path, struct stat& st) {
  path = fs::fromStored(file);
  if (::stat(path.c_str(), &st) != 0) {  // one stat when the name is exact
    const auto found = fs::findExisting(path);
    if (!found || ::stat(found->c_str(), &st) != 0) return fs::kFileNotFound;
    path = *found;
  }
  return S_ISDIR(st.st_mode) ? fs::kAccessDenied : fs::kOk;
}

std::shared_ptr<const ProfileDocument> ProfileCache::current(std::string_view file) {
  static const auto empty = std::make_shared<const ProfileDocument>();
  std::string path;
  struct stat st {};
  if (locate(file, path, st) != fs::kOk) return empty;
  const Stamp stamp = stampOf(st);
  const auto it = entries_.find(path);
  if (it != entries_.end() && it->second.stamp == stamp && it->second.settled) return it->second.doc;

  // Stamp and clock are taken before reading: a change during the read shows
  // as a new stamp, or keeps the entry unsettled.
  Entry entry;
  entry.settled = settledAt(stamp, nowNs());
  auto doc = std::make_shared<ProfileDocument>();
  if (doc->load(path) != fs::kOk) {
    entries_.erase(path);
    return empty;
  }
  entry.doc = std::move(doc);
  entry.stamp = stamp;
  return (entries_[path] = std::move(entry)).doc;
}

void ProfileCache::read(std::string_view file, const std::function<void(const ProfileDocument&)>& read) {
  ReadBurst* burst = ReadBurst::current();
  if (burst != nullptr) {
    if (const ProfileDocument* held = burst->find(file)) {
      read(*held);
      return;
    }
  }
  std::shared_ptr<const ProfileDocument> doc;
  {
    std::lock_guard lock(mutex_);
    doc = current(file);
  }
  if (burst != nullptr) burst->keep(file, doc);
  read(*doc);
}

int ProfileCache::modify(std::string_view file, const std::function<bool(ProfileDocument&)>& change) {
  std::lock_guard lock(mutex_);
  {
    // Nothing to change in a missing file (a delete): no lock, no file.
    std::string path;
    struct stat st {};
    ProfileDocument empty;
    if (locate(file, path, st) == fs::kFileNotFound && !change(empty)) return fs::kOk;
  }
  fs::FileLock fileLock(file);
  if (const int err = fileLock.error()) return err;
  // Read afresh under the lock: another process may have written since our
  // cached read, within a tick that left the stamp alone.
  ProfileDocument doc;
  if (const int err = loadLocked(fileLock.path(), doc)) return err;
  const long long readAt = nowNs();
  if (!change(doc)) {
    fileLock.discardCreated();
    return fs::kOk;
  }
  std::string bytes = doc.serialize();
  if (const int err = fs::writeAtomic(fileLock.path(), bytes)) {
    fileLock.discardCreated();
    return err;
  }
  // This thread's burst sees its own write at its next read.
  if (ReadBurst* burst = ReadBurst::current()) burst->forget();
  struct stat st {};
  if (::stat(fileLock.path().c_str(), &st) != 0) return fs::kOk;
  const Stamp stamp = stampOf(st);
  entries_[fileLock.path()] = Entry{std::make_shared<ProfileDocument>(std::move(doc)), stamp,
                                    settledAt(stamp, readAt), std::move(bytes)};
  return fs::kOk;
}

void ProfileCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  if (ReadBurst* burst = ReadBurst::current()) burst->forget();
}

void ProfileCache::setSettleNs(long long ns) {
  std::lock_guard lock(mutex_);
  settleNs_ = ns;
  entries_.clear();
}

int ProfileCache::loadLocked(const std::string& path, ProfileDocument& doc) {
  std::string bytes;
  if (const int err = fs::readFile(path, bytes)) return err;
  // Unchanged since this process wrote it, and nobody reads that document
  // now: it is taken as it is. Its entry goes; the write that follows makes
  // a new one.
  const auto it = entries_.find(path);
  if (it != entries_.end() && !it->second.written.empty() && it->second.written == bytes &&
      it->second.doc.use_count() == 1) {
    doc = std::move(*it->second.doc);
    entries_.erase(it);
    return fs::kOk;
  }
  doc = ProfileDocument::parse(bytes);
  return fs::kOk;
}

}  // namespace platform::profile
