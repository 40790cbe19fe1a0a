#include "platform/profile/ProfileCache.h"

#include <ctime>

#include "platform/fs/Fs.h"

namespace platform::profile {

ProfileCache& ProfileCache::instance() {
  static ProfileCache cache;
  return cache;
}

ProfileCache::Stamp ProfileCache::stampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, static_cast<long>(st.st_mtim.tv_sec),
          static_cast<long>(st.st_mtim.tv_nsec)};
}

long long ProfileCache::nowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

bool ProfileCache::settledAt(const Stamp& stamp, long long now) {
  const long long mtime = static_cast<long long>(stamp.mtimeSec) * 1'000'000'000LL + stamp.mtimeNsec;
  return now - mtime >= kSettleNs;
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

const ProfileCache::Entry* ProfileCache::current(std::string_view file, int& err) {
  std::string path;
  struct stat st {};
  err = locate(file, path, st);
  if (err != fs::kOk) return nullptr;
  const Stamp stamp = stampOf(st);
  const auto it = entries_.find(path);
  if (it != entries_.end() && it->second.stamp == stamp && it->second.settled) return &it->second;

  // Stamp and clock are taken before reading: a change during the read shows
  // as a new stamp, or keeps the entry unsettled.
  Entry entry;
  entry.settled = settledAt(stamp, nowNs());
  err = entry.doc.load(path);
  if (err != fs::kOk) {
    entries_.erase(path);
    return nullptr;
  }
  entry.stamp = stamp;
  return &(entries_[path] = std::move(entry));
}

void ProfileCache::read(std::string_view file, const std::function<void(const ProfileDocument&)>& read) {
  static const ProfileDocument empty;
  std::lock_guard lock(mutex_);
  int err = 0;
  const Entry* entry = current(file, err);
  read(entry ? entry->doc : empty);
}

int ProfileCache::modify(std::string_view file, const std::function<bool(ProfileDocument&)>& change) {
  std::lock_guard lock(mutex_);
  int err = 0;
  const Entry* entry = current(file, err);
  if (entry == nullptr && err != fs::kFileNotFound) return err;
  ProfileDocument doc = entry ? entry->doc : ProfileDocument();
  if (!change(doc)) return fs::kOk;
  if ((err = doc.save(file)) != fs::kOk) return err;

  std::string path;
  struct stat st {};
  const long long now = nowNs();
  if (locate(file, path, st) != fs::kOk) return fs::kOk;
  const Stamp stamp = stampOf(st);
  entries_[path] = Entry{std::move(doc), stamp, settledAt(stamp, now)};
  return fs::kOk;
}

void ProfileCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace platform::profile
