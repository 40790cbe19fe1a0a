#pragma once
// Many keys read in a row, as a reader walking a file key by key does. While
// a burst lives on a thread, each file that thread reads is checked on disk
// once, at its first read, and every later read of it in the burst comes from
// that parse without asking the file system. The reads of one burst see one
// state of each file, never a mix of an old and a new version; a change by
// another program shows at the first read after the burst. A write through
// this library during the burst is seen by the reads that follow it. Bursts
// nest; the outermost one holds the files. No Qt.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::profile {

class ProfileDocument;

class ReadBurst {
 public:
  ReadBurst();
  ~ReadBurst();
  ReadBurst(const ReadBurst&) = delete;
  ReadBurst& operator=(const ReadBurst&) = delete;

  // The outermost burst of this thread; null outside one.
  static ReadBurst* current();
  // The parse this burst holds for file as the caller spelt it; null when
  // the burst has not read it yet.
  const ProfileDocument* find(std::string_view file) const;
  void keep(std::string_view file, std::shared_ptr<const ProfileDocument> doc);
  // After a write: every file is checked again at its next read.
  void forget();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  bool outermost_;
  std::unordered_map<std::string, std::shared_ptr<const ProfileDocument>, NameHash, std::equal_to<>> docs_;
};

}  // namespace platform::profile
