// Sets of files replaced as one: every new file is written beside its old one
// first; a journal in their folder then names the renames (and the files the
// set removes), and only then are they carried out. A process killed before
// the journal is whole leaves the old files; one killed after it is completed
// by completeInterruptedWrites or by the next change of the folder, before
// that change is made and under the folder's lock, so that a later write
// always wins over the set.
//
// Journal layout: the line "suite-write-set 1", then fields ended by a zero
// byte: "R", temporary name, target name for each rename; "D", name for each
// removal; "E" last. Names are plain names inside the journal's folder.
//
// Two syncs make a set durable, whatever its size: the journal's, once every
// new file's bytes are written out, and the folder's after the renames. They
// rely on what journalling file systems (ext4, xfs) keep: metadata reaches
// the disk in the order it changed, and one sync commits every change before
// it (the new files with the journal, the journal's name with its file).

#include <sys/stat.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <filesystem>
#include <set>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"
#include "platform/fs/TempFiles.h"

namespace platform::fs {
using detail::entryExists;
namespace {

constexpr std::string_view kJournalMagic = "suite-write-set 1\n";

std::mutex g_hookLock;
WriteStepHook g_hook;

int runHook(const std::string& folder, const std::string& step) {
  WriteStepHook hook;
  {
    std::lock_guard lock(g_hookLock);
    hook = g_hook;
  }
  return hook ? hook(folder, step) : kOk;
}

// Journals this process is carrying out now; recovery leaves them alone.
std::mutex g_activeLock;
std::set<std::string> g_active;

class ActiveJournal {
 public:
  explicit ActiveJournal(std::string path) : x_path(std::move(path)) {
    std::lock_guard lock(g_activeLock);
    x_mine = g_active.insert(x_path).second;
  }
  ~ActiveJournal() {
    std::lock_guard lock(g_activeLock);
    if (x_mine) g_active.erase(x_path);
  }
  ActiveJournal(const ActiveJournal&) = delete;
  ActiveJournal& operator=(const ActiveJournal&) = delete;
  bool mine() const { return x_mine; }

 private:
  std::string x_path;
  bool x_mine = false;
};

struct Journal {
  std::vector<std::pair<std::string, std::string>> renames;  // temporary name, target name
  std::vector<std::string> removals;
};

std::string journalBytes(const Journal& j) {
  std::string out(kJournalMagic);
  const auto field = [&out](std::string_view f) { out.append(f).push_back('\0'); };
  for (const auto& [temp, target] : j.renames) field("R"), field(temp), field(target);
  for (const std::string& name : j.removals) field("D"), field(name);
  field("E");
  return out;
}

// False for a journal cut short or not ours; only plain names are taken.
bool parseJournal(std::string_view bytes, Journal& j) {
  if (!bytes.starts_with(kJournalMagic)) return false;
  bytes.remove_prefix(kJournalMagic.size());
  const auto next = [&bytes](std::string& field) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return false;
    field.assign(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    return true;
  };
  std::string kind, a, b;
  while (next(kind)) {
    if (kind == "E") return bytes.empty();
    if (kind == "R" && next(a) && next(b) && isPlainName(a) && isPlainName(b)) {
      j.renames.emplace_back(a, b);
    } else if (kind == "D" && next(a) && isPlainName(a)) {
      j.removals.push_back(a);
    } else {
      return false;
    }
  }
  return false;
}

// Carries out a whole journal; it is removed once every step is done.
int rollForward(const std::string& folder, const std::string& journalName) {
  const std::string journalPath = join(folder, journalName);
  std::string bytes;
  Journal j;
  if (readFile(journalPath, bytes) != kOk || !parseJournal(bytes, j)) return kGeneralFailure;
  for (const auto& [temp, target] : j.renames) {
    const std::string from = join(folder, temp);
    if (!entryExists(from)) continue;  // renamed before the process ended
    if (const int err = runHook(folder, "rename " + target)) return err;
    if (::rename(from.c_str(), join(folder, target).c_str()) != 0) return winErrorFromErrno(errno);
  }
  for (const std::string& name : j.removals) {
    if (const int err = runHook(folder, "remove " + name)) return err;
    if (::unlink(join(folder, name).c_str()) != 0 && errno != ENOENT) return winErrorFromErrno(errno);
  }
  if (!DeferredSync::recordFolder(folder)) detail::syncFolder(folder);
  ::unlink(journalPath.c_str());
  return kOk;
}

// The journals of a folder that no running write of this or another process
// owns, and the temporary files that those still need.
struct Leftovers {
  std::vector<std::string> journals;
  std::vector<std::string> ended;  // temporary files whose process has ended
};

Leftovers findLeftovers(const std::string& folder) {
  Leftovers l;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return l;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (!isTempName(name)) continue;
    if (const long owner = detail::nameOwner(name, detail::kJournalSuffix)) {
      if (owner == ::getpid() || detail::ownerEnded(owner)) l.journals.emplace_back(name);
    } else if (detail::ownerEnded(detail::nameOwner(name, detail::kTempSuffix))) {
      l.ended.emplace_back(name);
    }
  }
  ::closedir(dir);
  return l;
}

// Completes the journals that nobody carries out; the temporary files named
// by journals that could not be completed are kept for the next attempt.
int completeJournals(const std::string& folder, const Leftovers& l, std::set<std::string>& needed) {
  int result = kOk;
  for (const std::string& name : l.journals) {
    const ActiveJournal active(join(folder, name));
    if (!active.mine()) continue;
    const int err = rollForward(folder, name);
    if (err == kOk) continue;
    std::string bytes;
    Journal j;
    if (readFile(join(folder, name), bytes) == kOk && parseJournal(bytes, j)) {
      for (const auto& r : j.renames) needed.insert(r.first);
      result = err;
    } else if (detail::ownerEnded(detail::nameOwner(name, detail::kJournalSuffix))) {
      ::unlink(join(folder, name).c_str());  // cut short before its set was committed
    }
  }
  return result;
}

// Resolves every target of a set the way resolveForWrite does, reading each
// folder at most once.
class SetResolver {
 public:
  int resolve(std::string_view stored, std::string& target) {
    const std::string path = fromStored(stored);
    if (path.empty() || path.back() == '/') return kPathNotFound;
    if (entryExists(path)) {
      target = path;
      return kOk;
    }
    const std::string parent = detail::parentOf(path);
    auto folder = x_folders.find(parent);
    if (folder == x_folders.end()) {
      std::string found;
      if (const int err = findFolder(parent, found)) return err;
      folder = x_folders.emplace(parent, std::move(found)).first;
    }
    auto index = x_indexes.find(folder->second);
    if (index == x_indexes.end())
      index = x_indexes.emplace(folder->second, FolderNames(folder->second)).first;
    target = join(folder->second, index->second.spelling(detail::nameOf(path)));
    return kOk;
  }

 private:
  static int findFolder(const std::string& parent, std::string& found) {
    if (parent.empty()) return kOk;
    const auto dir = findExisting(parent);
    struct stat st {};
    if (!dir || ::stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    found = *dir;
    return kOk;
  }
  std::map<std::string, std::string> x_folders;
  std::map<std::string, FolderNames> x_indexes;
};

struct Prepared {
  std::vector<std::string> targets, temps, removals;
  std::vector<std::string> asked;  // the removals as the caller named them
};

void discardTemps(const Prepared& p) {
  for (const std::string& t : p.temps) ::unlink(t.c_str());
}

// The files the set removes as they exist now; a read-only one refuses the
// set (refused gets its index).
int findRemovals(Prepared& p, std::size_t& refused) {
  p.removals.clear();
  for (std::size_t k = 0; k < p.asked.size(); ++k) {
    const auto found = findExisting(p.asked[k]);
    if (!found) continue;
    int mode = -1;
    refused = k;
    if (const int err = detail::checkTarget(*found, mode)) return err;
    p.removals.push_back(*found);
  }
  return kOk;
}

int prepareFiles(const std::vector<FileProducer>& files, const std::vector<std::string>& removals,
                 Prepared& p, std::size_t* failed) {
  SetResolver resolver;
  const auto fail = [&](std::size_t i, int err) {
    discardTemps(p);
    if (failed) *failed = i;
    return err;
  };
  p.asked = removals;
  std::size_t refused = 0;
  if (const int err = findRemovals(p, refused)) return fail(files.size() + refused, err);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string target, temp;
    int mode = -1;
    if (const int err = resolver.resolve(files[i].path, target)) return fail(i, err);
    if (const int err = detail::checkTarget(target, mode)) return fail(i, err);
    if (const int err = runHook(detail::parentOf(target), "temp " + detail::nameOf(target)))
      return fail(i, err);
    try {
      if (const int err =
              detail::prepareTemp(target, files[i].produce, mode, detail::TempSync::kStarted, temp))
        return fail(i, err);
    } catch (...) {
      fail(i, kGeneralFailure);
      throw;
    }
    p.targets.push_back(std::move(target));
    p.temps.push_back(std::move(temp));
    if (files[i].mtime > 0) {
      const auto seconds = static_cast<time_t>(files[i].mtime);
      const timespec times[2] = {{seconds, 0}, {seconds, 0}};
      ::utimensat(AT_FDCWD, p.temps.back().c_str(), times, 0);
    }
  }
  return kOk;
}

// The new files' bytes must be on the disk before any takes its name. A set
// with a journal only waits for each file's bytes to be written: the
// journal's own sync then commits the whole set's metadata and empties the
// disk's cache once, where a sync per file would do both for every file.
int syncPrepared(const Prepared& p, bool journalled, std::size_t* failed) {
  // A deferred scope may leave single files to its end, never a set's
  // journal: the journal stands for files that must be whole before it.
  if (!journalled && detail::syncDeferred()) return kOk;
  for (std::size_t i = 0; i < p.temps.size(); ++i) {
    const int err = journalled ? detail::writeOut(p.temps[i]) : detail::syncFile(p.temps[i]);
    if (err == kOk) continue;
    discardTemps(p);
    if (failed) *failed = i;
    return err;
  }
  return kOk;
}

// The folder every file of the set lies in; empty when they lie in several.
std::string commonFolder(const Prepared& p) {
  std::string folder = detail::parentOf(p.targets.empty() ? p.removals.front() : p.targets.front());
  for (const auto* list : {&p.targets, &p.removals})
    for (const std::string& path : *list)
      if (detail::parentOf(path) != folder) return {};
  return folder.empty() ? std::string(".") : folder;
}

// Without a common folder the files are renamed one by one, each under its
// folder's lock after that folder's interrupted sets are completed.
int commitEach(Prepared& p, std::size_t* failed) {
  for (std::size_t i = 0; i < p.temps.size(); ++i) {
    const std::string folder = detail::parentOf(p.targets[i]);
    const detail::FolderLock lock(folder);
    bool changed = false;
    int err = detail::settleFolder(folder, &changed);
    if (changed) p.targets[i] = detail::currentSpelling(p.targets[i]);
    if (err == kOk && ::rename(p.temps[i].c_str(), p.targets[i].c_str()) != 0) err = winErrorFromErrno(errno);
    if (err != kOk) {
      for (std::size_t k = i; k < p.temps.size(); ++k) ::unlink(p.temps[k].c_str());
      if (failed) *failed = i;
      return err;
    }
    if (!detail::syncDeferred()) detail::syncFolder(folder);
  }
  for (const std::string& path : p.removals) {
    const std::string folder = detail::parentOf(path);
    const detail::FolderLock lock(folder);
    detail::settleFolder(folder);
    ::unlink(path.c_str());
  }
  return kOk;
}

// The journal is marked as this process's own work before it exists, so
// that recovery in another thread of this process leaves it alone.
int writeJournal(const std::string& folder, const Prepared& p, std::optional<ActiveJournal>& active,
                 std::string& journalName) {
  Journal j;
  for (std::size_t i = 0; i < p.temps.size(); ++i)
    j.renames.emplace_back(detail::nameOf(p.temps[i]), detail::nameOf(p.targets[i]));
  for (const std::string& path : p.removals) j.removals.push_back(detail::nameOf(path));
  const std::string first = p.targets.empty() ? p.removals.front() : p.targets.front();
  std::string path;
  int fd = -1;
  if (const int err = detail::openTemp(join(folder, detail::nameOf(first)), detail::kJournalSuffix, path, fd))
    return err;
  active.emplace(path);
  const std::string bytes = journalBytes(j);
  errno = 0;
  bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (written) written = detail::syncOpenFile(fd) == kOk;
  const int err = written ? kOk : (errno != 0 ? winErrorFromErrno(errno) : kDiskFull);
  ::close(fd);
  if (err != kOk) {
    ::unlink(path.c_str());
    return err;
  }
  journalName = detail::nameOf(path);
  return kOk;
}

int commitJournalled(const std::string& folder, Prepared& p, std::size_t* failed) {
  const auto fail = [&](int err) {
    discardTemps(p);
    if (failed) *failed = 0;
    return err;
  };
  // A set that a crash cut short comes before this one: it is completed
  // first, so that none of its renames or removals lands over this set.
  const detail::FolderLock lock(folder);
  bool changed = false;
  if (const int err = detail::settleFolder(folder, &changed)) return fail(err);
  if (changed) {
    for (std::string& target : p.targets) target = detail::currentSpelling(target);
    std::size_t refused = 0;
    if (const int err = findRemovals(p, refused)) {
      discardTemps(p);
      if (failed) *failed = p.targets.size() + refused;
      return err;
    }
  }
  if (const int err = runHook(folder, "journal")) return fail(err);
  std::optional<ActiveJournal> active;
  std::string journal;
  if (const int err = writeJournal(folder, p, active, journal)) return fail(err);
  // From here on the set is committed: what is not done now, recovery does.
  const int err = rollForward(folder, journal);
  if (err != kOk && failed) *failed = 0;
  return err;
}

}  // namespace

void setWriteStepHook(WriteStepHook hook) {
  std::lock_guard lock(g_hookLock);
  g_hook = std::move(hook);
}

int completeInterruptedWrites(std::string_view stored) {
  const auto found = findExisting(stored);
  if (!found) return kOk;
  const detail::FolderLock lock(*found);
  std::set<std::string> needed;
  return completeJournals(*found, findLeftovers(*found), needed);
}

namespace detail {

int settleFolder(const std::string& folder, bool* changed, Settle what) {
  if (DeferredSync::settled(folder)) return kOk;
  const Leftovers l = findLeftovers(folder);
  std::set<std::string> needed;
  const int result = l.journals.empty() ? kOk : completeJournals(folder, l, needed);
  if (changed) *changed = !l.journals.empty();
  if (what == Settle::kJournalsOnly) return result;
  for (const std::string& name : l.ended) {
    if (needed.count(name)) continue;
    const std::string path = join(folder, name);
    if (::unlink(path.c_str()) != 0 && errno == EISDIR) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);  // a folder made whole before its rename
    }
  }
  if (result == kOk) DeferredSync::recordSettled(folder);
  return result;
}

}  // namespace detail

int writeAtomicAll(const std::vector<FileContent>& files, std::size_t* failed,
                   const std::vector<std::string>& removals) {
  std::vector<FileProducer> producers;
  producers.reserve(files.size());
  for (const FileContent& f : files) {
    const std::string_view bytes = f.bytes;
    producers.push_back({f.path, [bytes](const ByteSink& sink) { return sink(bytes); }, f.mtime});
  }
  return writeAtomicStreamed(producers, failed, removals);
}

int writeAtomicStreamed(const std::vector<FileProducer>& files, std::size_t* failed,
                        const std::vector<std::string>& removals) {
  Prepared p;
  if (const int err = prepareFiles(files, removals, p, failed)) return err;
  if (p.targets.empty() && p.removals.empty()) return kOk;
  const std::string folder = commonFolder(p);
  const bool journalled = !folder.empty() && p.targets.size() + p.removals.size() > 1;
  if (const int err = syncPrepared(p, journalled, failed)) return err;
  const int err = journalled ? commitJournalled(folder, p, failed) : commitEach(p, failed);
  if (err != kOk) return err;
  if (detail::syncDeferred()) {
    for (const std::string& t : p.targets) DeferredSync::record(t, detail::parentOf(t));
  }
  return kOk;
}

}  // namespace platform::fs
