#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "platform/fs/Fs.h"
#include "platform/fs/Resolve.h"

namespace platform::fs {

namespace {

// One worker removes the folders handed to it, one after the other; the
// process waits for it at its end.
class Remover {
 public:
  ~Remover() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void add(std::string path) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(path));
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

  void finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const std::string path = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
      lock.lock();
      busy_ = false;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::string> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

Remover& remover() {
  static Remover instance;
  return instance;
}

// Only a tree that a removal entry by entry would take whole: writable
// regular files and folders, no links, no hidden names.
bool plainTree(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool plain = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name(entry->d_name);
    if (name == "." || name == "..") continue;
    const std::string path = join(folder, name);
    if (name.front() == '.' || ::lstat(path.c_str(), &st) != 0) {
      plain = false;
    } else if (S_ISDIR(st.st_mode)) {
      plain = plainTree(path);
    } else {
      plain = S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
    }
    if (!plain) break;
  }
  ::closedir(dir);
  return plain;
}

}  // namespace

int removeTreeInBackground(std::string_view path) {
  const auto found = findExisting(path);
  if (!found) return detail::missingError(fromStored(path));
  std::string folder = *found;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!plainTree(folder)) return kAccessDenied;
  const std::string hidden = tempNameFor(folder);
  // The rename is what the caller sees: the folder is gone from its name.
  if (const int err = renamePath(folder, hidden)) return err;
  remover().add(hidden);
  return kOk;
}

void finishBackgroundRemovals() { remover().finish(); }

}  // namespace platform::fs
