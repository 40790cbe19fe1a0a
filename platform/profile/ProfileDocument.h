#pragma once
// An INI file held in memory for many reads and writes and one atomic save:
// the way to write a whole project file without rewriting it per key. Same
// matching rules as the free functions of Profile.h, which are built on it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/Profile.h"

namespace platform::profile {

class ProfileDocument {
public:
  ProfileDocument() = default;
  // Parses bytes as an INI file (CR LF or LF).
  static ProfileDocument parse(std::string_view bytes);
  // Loads a file; a missing file gives an empty document and returns 2.
  int load(std::string_view path);
  // Writes the document atomically with CR LF; 0 or a WinError.
  int save(std::string_view path) const;
  std::string serialize() const;

  bool find(std::string_view section, std::string_view key, std::string& value) const;
  std::string get(std::string_view section, std::string_view key, std::string_view def,
                  std::size_t bufSize = 256) const;
  int getInt(std::string_view section, std::string_view key, int def) const;
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keys(std::string_view section) const;
  std::vector<Entry> section(std::string_view section) const;
  bool hasSection(std::string_view section) const;

  void set(std::string_view section, std::string_view key, std::string_view value);
  void removeKey(std::string_view section, std::string_view key);
  void removeSection(std::string_view section);
  void setSection(std::string_view section, const std::vector<Entry>& entries);

private:
  struct Line {
    std::string raw;    // as read (comments, blank lines) or as written
    std::string key;    // trimmed key; empty for non-key lines
    std::string value;  // trimmed value
    bool isKey = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  std::vector<Line> preamble_;   // lines before the first section
  std::vector<Section> sections_;
};

}  // namespace platform::profile
