#pragma once
// An INI file held in memory for many reads and writes and one atomic save:
// the way to write a whole project file without rewriting it per key. Same
// matching rules as the free functions of Profile.h, which are built on it.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // The value as the private-profile reader gives it: trimmed, and without a
  // pair of quotes ('"' or '\'') around it; not cut.
  bool find(std::string_view section, std::string_view key, std::string& value) const;
  // The value, or def without its trailing blanks when the key is missing;
  // cut to bufSize - 1 bytes.
  std::string get(std::string_view section, std::string_view key, std::string_view def,
                  std::size_t bufSize = 256) const;
  int getInt(std::string_view section, std::string_view key, int def) const;
  // Every section name and every key in file order, repeated names included.
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keys(std::string_view section) const;
  // The key lines of the first section of that name, values trimmed only.
  std::vector<Entry> section(std::string_view section) const;
  // Whether section here holds the key lines that otherSection holds in other
  // (as section() gives them), without copying either.
  bool sameSection(std::string_view section, const ProfileDocument& other,
                   std::string_view otherSection) const;
  bool hasSection(std::string_view section) const;

  void set(std::string_view section, std::string_view key, std::string_view value);
  // removeKey removes the first matching key of the first matching section;
  // removeSection removes every section of that name.
  void removeKey(std::string_view section, std::string_view key);
  void removeSection(std::string_view section);
  void setSection(std::string_view section, const std::vector<Entry>& entries);

 private:
  struct Line {
    std::string raw;    // as read (comments, blank lines) or as written, without line end
    std::string key;    // trimmed key; empty for non-key lines
    std::string fold;   // key in lower case, for matching
    std::string value;  // trimmed value
    bool isKey = false;
  };
  struct Section {
    std::string header;  // the "[name]" line as read or written
    std::string name;    // trimmed name
    std::vector<Line> lines;
  };

  static Line parseLine(std::string_view raw);
  static Line keyLine(std::string_view key, std::string_view value);
  std::size_t byteCountHint() const;
  Section& appendSection(std::string_view name);
  void reindex();
  const Section* findSection(std::string_view name) const;
  Section* findSection(std::string_view name);
  static const Line* findKey(const Section& section, std::string_view key);

  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
  // Lower-case section name -> index of its first section: a project file
  // has over a hundred sections and is read key by key.
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace platform::profile
